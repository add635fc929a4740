-- Removes the lines of the document being edited (or posted), looked up by number in
-- the work table's index whatever the table's size, on its generic plan (see
-- kv_WorkLines).
create or replace function p_Delete_T_Table(in_id text)
returns void
language plpgsql set enable_seqscan = off set plan_cache_mode = force_generic_plan as $kv$
begin
  delete from T_Table t where t.id = $1;
end
$kv$;
GO
