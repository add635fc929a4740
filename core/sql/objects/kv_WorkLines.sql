-- The work lines of one document, read by their number through the work table's index
-- whatever the table's size. Every posting writes its lines there and removes them, so
-- between two vacuums the table's pages fill with removed lines while the planner,
-- which last saw it nearly empty, scans it whole: a posting's statements, planned
-- once per session, then read every page of those removed lines again at every
-- posting. Here (and in p_Delete_T_Table, which removes them) the number is always
-- looked up in the index, on the one generic plan: that look-up is the same index step
-- for every number, and planned for each one it was planned again at every posting.
create or replace function kv_WorkLines(a_id varchar)
returns setof T_Table
language plpgsql stable rows 10 set enable_seqscan = off set plan_cache_mode = force_generic_plan as $kv$
begin
  return query select * from T_Table where id = a_id;
end
$kv$;
GO
-- The work lines of one document read and removed in one statement, for a posting
-- that reads them once (the same index look-up on the same generic plan).
create or replace function kv_TakeWorkLines(a_id varchar)
returns setof T_Table
language plpgsql rows 10 set enable_seqscan = off set plan_cache_mode = force_generic_plan as $kv$
begin
  return query delete from T_Table where id = a_id returning *;
end
$kv$;
