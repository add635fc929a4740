-- The writes of the money forms: expense and income items and records, deposits,
-- withdrawals and transfers. Each is one call inside the caller's transaction, so a
-- save or a delete is whole or not at all. A movement's stored balance (dqje) is read
-- from the account's running balance after the movement's own write: the balance row
-- stays locked by that write until the transaction ends, so the value is the
-- account's balance including the movement even while other workstations record.
-- Refusals: KV060 a name its kind already has (message: the kind's word), KV061 an
-- item that records name, KV062 a record or movement no longer there, KV063 a
-- transfer within one account.

-- The kind word of Fy_Sr.zt / Fy_Sr_jl.zt.
create or replace function kv_MoneyKindWord(a_zt int)
returns varchar
language sql immutable as $$
  select case when a_zt = 1 then '收入' else '费用' end
$$
GO
-- One operation-log row; a failing log never undoes the operation it records.
create or replace function kv_MoneyLog(a_time varchar, a_user varchar, a_text text)
returns void
language plpgsql as $$
begin
  begin
    insert into UseLog (Date_Time, U_Name, Content) values (a_time, a_user, a_text);
  exception when others then
    null;
  end;
end $$;
GO
-- Adds (a_id 0) or changes an item; returns its id. A changed name is carried into
-- the records of the item's own kind that bear the old one.
create or replace function p_MoneyItemSave(a_id int, a_zt int, a_mc varchar, a_bz varchar)
returns int
language plpgsql as $$
declare
  v_name varchar := trim(coalesce(a_mc, ''));
  v_old varchar;
  v_id int;
begin
  if coalesce(a_id, 0) = 0 then
    -- the index decides under concurrent adds; this covers a database without it
    if exists (select 1 from Fy_Sr where zt = a_zt and upper(trim(mc)) = upper(v_name)) then
      raise exception using errcode = 'KV060', message = kv_MoneyKindWord(a_zt);
    end if;
    begin
      insert into Fy_Sr (mc, zt, bz) values (v_name, a_zt, a_bz) returning id into v_id;
    exception when unique_violation then
      raise exception using errcode = 'KV060', message = kv_MoneyKindWord(a_zt);
    end;
    return v_id;
  end if;
  select mc into v_old from Fy_Sr where id = a_id and zt = a_zt for update;
  if not found then
    raise exception using errcode = 'KV062', message = a_id::text;
  end if;
  -- a changed name may not be that of any other item, of either kind
  if exists (select 1 from Fy_Sr where id <> a_id and upper(trim(mc)) = upper(v_name)) then
    raise exception using errcode = 'KV060', message = kv_MoneyKindWord(a_zt);
  end if;
  begin
    update Fy_Sr set mc = v_name, bz = a_bz where id = a_id;
  exception when unique_violation then
    raise exception using errcode = 'KV060', message = kv_MoneyKindWord(a_zt);
  end;
  if v_old is distinct from v_name then
    update Fy_Sr_jl set mc = v_name where mc = v_old and zt = a_zt;
  end if;
  return a_id;
end $$;
GO
-- Deletes an item that no record (of either kind) names.
create or replace function p_MoneyItemDelete(a_id int)
returns void
language plpgsql as $$
declare
  v_name varchar;
  v_zt int;
begin
  select mc, zt into v_name, v_zt from Fy_Sr where id = a_id for update;
  if not found then
    return;
  end if;
  if exists (select 1 from Fy_Sr_jl where mc = v_name) then
    raise exception using errcode = 'KV061', message = kv_MoneyKindWord(v_zt);
  end if;
  delete from Fy_Sr where id = a_id;
end $$;
GO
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
GO
-- Deletes an expense or income record and logs a_log.
create or replace function p_MoneyRecordDelete(a_id int, a_zt int, a_uname varchar, a_logtime varchar, a_log text)
returns void
language plpgsql as $$
begin
  delete from Fy_Sr_jl where id = a_id and zt = a_zt;
  if not found then
    raise exception using errcode = 'KV062', message = a_id::text;
  end if;
  perform kv_MoneyLog(a_logtime, a_uname, a_log);
end $$;
GO
-- Claims a journal number: prefix and the first free second from a_now on.
create or replace function kv_MoneyClaimNumber(a_prefix varchar, a_now timestamp)
returns varchar
language plpgsql as $$
declare
  v varchar;
begin
  perform set_config('korvex.claim_tx', '1', true);
  v := p_ClaimTimeKey(a_prefix, a_now);
  if coalesce(v, '') = '' then
    raise exception '无法生成新的单据号，请稍后再试。';
  end if;
  return v;
end $$;
GO
-- A journal row stamped with its account's balance after it.
create or replace function kv_MoneyJournalRow(a_tid varchar, a_mc varchar, a_je numeric, a_rq varchar, a_person varchar,
                                              a_bz varchar, a_sm varchar, a_uname varchar)
returns numeric
language plpgsql as $$
declare
  v_id int;
  v numeric(19,4);
begin
  insert into Xj_Yh_jl (mc, je, rq, Personnel_Name, bz, U_Name, sm, T_ID)
  values (a_mc, a_je, a_rq, a_person, a_bz, a_uname, a_sm, a_tid)
  returning id into v_id;
  v := (select je from p_Getdqje(a_mc));
  update Xj_Yh_jl set dqje = v where id = v_id;
  return v;
end $$;
GO
-- Records (a_tid empty) or changes a deposit or withdrawal (a_je signed). A change
-- keeps its number and operator, and may move it to another account.
create or replace function p_MoneyCrkSave(a_tid varchar, a_mc varchar, a_je numeric, a_rq varchar, a_person varchar,
                                          a_bz varchar, a_sm varchar, a_uname varchar, a_now timestamp,
                                          out r_tid varchar, out r_dqje numeric)
language plpgsql as $$
begin
  if coalesce(a_tid, '') = '' then
    r_tid := kv_MoneyClaimNumber('CR', a_now);
    r_dqje := kv_MoneyJournalRow(r_tid, a_mc, a_je, a_rq, a_person, a_bz, a_sm, a_uname);
    return;
  end if;
  update Xj_Yh_jl set mc = a_mc, je = a_je, rq = a_rq, Personnel_Name = a_person, bz = a_bz, sm = a_sm
   where T_ID = a_tid;
  if not found then
    raise exception using errcode = 'KV062', message = a_tid;
  end if;
  r_tid := a_tid;
  r_dqje := (select je from p_Getdqje(a_mc));
  update Xj_Yh_jl set dqje = r_dqje where T_ID = a_tid;
end $$;
GO
-- Records a transfer, or replaces one (a_old_tid) by a new one under a new number:
-- the outgoing leg (-amount) on a_from, the incoming leg (+amount) on a_to.
create or replace function p_MoneyTransferSave(a_old_tid varchar, a_from varchar, a_to varchar, a_amount numeric,
                                               a_rq varchar, a_person varchar, a_bz varchar, a_uname varchar,
                                               a_now timestamp)
returns varchar
language plpgsql as $$
declare
  v_tid varchar;
begin
  if a_from = a_to then
    raise exception using errcode = 'KV063', message = a_from;
  end if;
  -- both balance rows in one order, so two transfers between the same accounts in
  -- opposite directions wait for each other instead of deadlocking
  perform 1 from Settlement_Balance where Settlement in (a_from, a_to) order by Settlement for update;
  -- the new number is claimed while the old legs still hold theirs, so it differs
  v_tid := kv_MoneyClaimNumber('ZZ', a_now);
  if coalesce(a_old_tid, '') <> '' then
    delete from Xj_Yh_jl where T_ID = a_old_tid;
    if not found then
      raise exception using errcode = 'KV062', message = a_old_tid;
    end if;
  end if;
  perform kv_MoneyJournalRow(v_tid, a_from, -a_amount, a_rq, a_person, a_bz, '转账出款', a_uname);
  perform kv_MoneyJournalRow(v_tid, a_to, a_amount, a_rq, a_person, a_bz, '转账入款', a_uname);
  return v_tid;
end $$;
GO
-- Deletes every journal row of a number (both legs of a transfer) and logs a_log.
create or replace function p_MoneyJournalDelete(a_tid varchar, a_uname varchar, a_logtime varchar, a_log text)
returns void
language plpgsql as $$
begin
  if coalesce(a_tid, '') = '' then
    raise exception using errcode = 'KV062', message = '';
  end if;
  delete from Xj_Yh_jl where T_ID = a_tid;
  if not found then
    raise exception using errcode = 'KV062', message = a_tid;
  end if;
  perform kv_MoneyLog(a_logtime, a_uname, a_log);
end $$;
GO
