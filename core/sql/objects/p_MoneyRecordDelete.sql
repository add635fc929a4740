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
