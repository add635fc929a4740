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
