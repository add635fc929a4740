-- The operation log row of a posted document: a_head, the number of its work lines,
-- a_qty_word, their quantity, a_tail. A failure to log never stops the posting: it is
-- caught here, inside the posting's statement, and the call returns 0 (1 when logged).
-- On its generic plan: the look-up by number is the same index step for every number,
-- and planned for each one it was planned again at every posting.
create or replace function kv_LogDocument(a_Date_Time varchar, a_U_Name varchar, a_head varchar, a_qty_word varchar,
                                          a_tail varchar, a_id varchar)
returns int
language plpgsql set plan_cache_mode = force_generic_plan as $$
begin
  insert into UseLog (Date_Time, U_Name, Content)
  select a_Date_Time, a_U_Name, a_head || count(*) || a_qty_word || coalesce(trim_scale(sum(SL)), 0) || a_tail
    from T_Table where id = a_id;
  return 1;
exception when others then
  return 0;
end $$;
