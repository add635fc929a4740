-- Takes the locks of `a_locks` (LOCK TABLE statements, run in their order) for a
-- one-time change of a table that postings write. A posting in progress holds them:
-- the locks are then let go after a short wait and taken again a moment later, so the
-- posting finishes instead of failing on a deadlock or on a long wait behind this
-- change. Gives up (raising the lock error) after about ten minutes. The session's
-- lock timeout is as before afterwards; the locks are held to the transaction's end.
create or replace function kv_LockPatiently(a_locks text[])
returns void
language plpgsql as $kv$
declare
  v_lock text;
  v_tries int := 0;
  v_timeout text := current_setting('lock_timeout');
begin
  loop
    begin
      perform set_config('lock_timeout', '500ms', true);
      foreach v_lock in array a_locks loop
        execute v_lock;
      end loop;
      exit;
    exception when lock_not_available or deadlock_detected then
      v_tries := v_tries + 1;
      if v_tries >= 1200 then
        raise;
      end if;
      perform pg_sleep(0.25);
    end;
  end loop;
  perform set_config('lock_timeout', v_timeout, true);
end
$kv$;
GO
