-- Locks table `a_table` in `a_mode` ("share", "share row exclusive", "exclusive" or
-- "access exclusive") for the one-time fill of a kept summary while postings may be
-- running, until the calling transaction ends. A posting in progress holds the table:
-- the request is let go after a short wait and made again a moment later, so the
-- posting finishes instead of queueing every later posting behind the fill (or
-- failing on a deadlock). Gives up after about five minutes.
create or replace function kv_LockForFill(a_table regclass, a_mode text)
returns void
language plpgsql as $kv$
declare
  v_tries int := 0;
  v_timeout text := current_setting('lock_timeout');
begin
  if a_mode not in ('share', 'share row exclusive', 'exclusive', 'access exclusive') then
    raise exception 'kv_LockForFill: unknown lock mode %', a_mode;
  end if;
  loop
    begin
      perform set_config('lock_timeout', '500ms', true);
      execute format('lock table %s in %s mode', a_table, a_mode);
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
