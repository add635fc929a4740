-- Single-login marker: a session-level advisory lock keyed by the login key; 0 when
-- this call took it, 1 when another connection holds it. The lock ends with the
-- connection that took it. Same definition as in the catalogue database.
create or replace function p_LineData(p_name text) returns table(LineData int)
language sql volatile as $kv$
  select case when pg_try_advisory_lock(1263944515, hashtext(p_name)) then 0 else 1 end
$kv$;
GO
