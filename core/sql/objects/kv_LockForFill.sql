-- Locks for a one-time fill of a kept summary from the tables it sums: `a_exclusive`
-- in access exclusive mode (the summaries refilled), then `a_share` in share mode
-- (the tables read, held still meanwhile), all until the transaction ends. A posting
-- in progress holds one of them: the locks are then let go after half a second and
-- taken again a moment later, so the posting finishes instead of failing on a
-- deadlock; after five minutes of that the fill gives up with the lock error.
create or replace function kv_LockForFill(a_exclusive regclass[], a_share regclass[])
returns void
language plpgsql as $kv$
declare
  t regclass;
  v_tries int := 0;
  v_timeout text := current_setting('lock_timeout');
begin
  loop
    begin
      perform set_config('lock_timeout', '500ms', true);
      foreach t in array a_exclusive loop
        execute format('lock table %s in access exclusive mode', t);
      end loop;
      foreach t in array a_share loop
        execute format('lock table %s in share mode', t);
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
