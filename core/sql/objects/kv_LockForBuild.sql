-- Takes the locks a one-time build of kept figures or indexes needs, each statement of
-- `a_locks` in turn ("lock table ... in ... mode"), without making writers fail: a
-- writer in progress holds a table, so the locks are let go after a short wait and
-- asked for again a moment later, and the writer finishes instead of meeting a
-- deadlock or a lock timeout. The locks last until the caller's transaction ends.
create or replace function kv_LockForBuild(a_locks text[])
returns void
language plpgsql as $kv$
declare
  s text;
  v_tries int := 0;
  v_timeout text := current_setting('lock_timeout');
begin
  loop
    begin
      perform set_config('lock_timeout', '500ms', true);
      foreach s in array a_locks loop
        execute s;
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
