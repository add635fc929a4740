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
