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
