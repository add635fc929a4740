-- Removes the lines of the document being edited.
create or replace function p_Delete_T_Table(in_id text)
returns void
language plpgsql as $kv$
begin
  delete from T_Table t where t.id = $1;
end
$kv$;
GO
