-- The writes of the money forms: expense and income items and records, deposits,
-- withdrawals and transfers. Each is one call inside the caller's transaction, so a
-- save or a delete is whole or not at all. A movement's stored balance (dqje) is read
-- from the account's running balance after the movement's own write: the balance row
-- stays locked by that write until the transaction ends, so the value is the
-- account's balance including the movement even while other workstations record.
-- Refusals: KV060 a name its kind already has (message: the kind's word), KV061 an
-- item that records name, KV062 a record or movement no longer there, KV063 a
-- transfer within one account.

-- Records (a_id 0) or changes an expense (zt 0) or other income (zt 1). A change keeps
-- the record's kind and operator and logs "修改费用支出" / "修改其它收入".
create or replace function p_MoneyRecordSave(a_id int, a_zt int, a_mc varchar, a_je numeric, a_rq varchar,
                                             a_person varchar, a_settlement varchar, a_bz varchar,
                                             a_uname varchar, a_logtime varchar,
                                             out r_id int, out r_dqje numeric)
language plpgsql as $$
begin
  if coalesce(a_id, 0) = 0 then
    insert into Fy_Sr_jl (mc, je, rq, Personnel_Name, Settlement, bz, zt, U_Name)
    values (a_mc, a_je, a_rq, a_person, a_settlement, a_bz, a_zt, a_uname)
    returning id into r_id;
  else
    update Fy_Sr_jl set mc = a_mc, je = a_je, rq = a_rq, Personnel_Name = a_person, Settlement = a_settlement, bz = a_bz
     where id = a_id and zt = a_zt
    returning id into r_id;
    if r_id is null then
      raise exception using errcode = 'KV062', message = a_id::text;
    end if;
  end if;
  r_dqje := (select je from p_Getdqje(a_settlement));
  update Fy_Sr_jl set dqje = r_dqje where id = r_id;
  if coalesce(a_id, 0) <> 0 then
    perform kv_MoneyLog(a_logtime, a_uname, case when a_zt = 1 then '修改其它收入' else '修改费用支出' end);
  end if;
end $$;
