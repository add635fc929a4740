-- A journal row stamped with its account's balance after it.
create or replace function kv_MoneyJournalRow(a_tid varchar, a_mc varchar, a_je numeric, a_rq varchar, a_person varchar,
                                              a_bz varchar, a_sm varchar, a_uname varchar)
returns numeric
language plpgsql as $$
declare
  v_row tid;
  v numeric(19,4);
begin
  insert into Xj_Yh_jl (mc, je, rq, Personnel_Name, bz, U_Name, sm, T_ID)
  values (a_mc, a_je, a_rq, a_person, a_bz, a_uname, a_sm, a_tid)
  returning ctid into v_row;
  v := (select je from p_Getdqje(a_mc));
  -- the new row by its address (the journal has no index on id: looked up by id, every
  -- save read the whole journal)
  update Xj_Yh_jl set dqje = v where ctid = v_row;
  return v;
end $$;
