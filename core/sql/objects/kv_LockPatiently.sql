-- Takes the locks a one-time fill needs without failing the postings in progress:
-- each statement of a_locks ("lock table ... in ... mode", texts of our own scripts)
-- waits at most half a second; when one is not granted, every lock taken so far is
-- let go and all are asked for again a moment later (for about five minutes, then the
-- error stands). The locks are held until the calling transaction ends.
create or replace function kv_LockPatiently(a_locks text[])
returns void
language plpgsql as $kv$
declare
  v_tries int := 0;
  v_timeout text := current_setting('lock_timeout');
  s text;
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
GO
