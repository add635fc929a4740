-- Look-ups of the tables whose rows are keyed by a time stamp, so a claim probes an
-- index instead of reading the table.
create index if not exists xj_yh_jl_t_id on Xj_Yh_jl (T_ID)
GO
create index if not exists stockpd_pd_id on StockPD (pd_id)
GO
-- The last run of consecutive seconds claimed per key form (prefix): every second from
-- run_from to last_at carried a key of that form when the save that claimed last_at
-- committed. A claim from a second inside the run starts its walk after last_at, so it
-- costs the same however many keys the run holds. Written by one open transaction of a
-- form at a time (the one holding the form's advisory lock), so no claim waits on it.
create table if not exists kv_TimeKeyRun (
  prefix varchar primary key,
  run_from timestamp not null,
  last_at timestamp not null
)
GO
-- Claims a time-stamp key (prefix + "yyyymmddhhmmss") inside the saving transaction:
-- the first second from a_from on whose key no other open transaction has claimed and
-- no head, money transfer, stock count or warehouse row carries. A claim holds its key
-- until the claiming transaction ends; by then the row that uses it is committed (and
-- seen by the next claimer) or rolled back (and the key is free again). Claims never
-- wait for each other: a key another transaction holds is skipped.
-- Where a_from lies inside the form's last claimed run (kv_TimeKeyRun), the walk starts
-- at the second after the run; otherwise at a_from. A key freed inside the run (its row
-- deleted) is not handed out again by a claim that starts in the run.
-- The keys already carried in the day from the walk's start on are read once, in order,
-- by index range. Those keys begin with a run of consecutive seconds: its length is
-- found in one pass over the keys (the first key that is not the second its place
-- gives), and the seconds are walked from its end, each key taken stepped over.
-- The caller marks its transaction first (korvex.claim_tx, local to the transaction):
-- a claim made outside a transaction would be released at once and protect nothing.
create or replace function p_ClaimTimeKey(a_prefix varchar, a_from timestamp)
returns varchar
language plpgsql as $$
declare
  v_prefix varchar := coalesce(a_prefix, '');
  v_from timestamp := date_trunc('second', a_from);
  v_off int := 0;       -- seconds from v_from to the walk's start
  v_start timestamp;
  v_run_from timestamp;
  v_last timestamp;
  v_lo varchar;
  v_hi varchar := v_prefix || to_char(v_from + interval '86399 seconds', 'YYYYMMDDHH24MISS');
  v_taken varchar[];
  v_n int;
  v_j int := 1;
  v_run int;
  v_key varchar;
begin
  if coalesce(current_setting('korvex.claim_tx', true), '') <> '1' then
    raise exception 'a time-stamp key is claimed only inside the saving transaction';
  end if;
  select run_from, last_at into v_run_from, v_last from kv_TimeKeyRun where prefix = v_prefix;
  if found and v_run_from <= v_from and v_from <= v_last then
    v_off := extract(epoch from v_last - v_from)::int + 1;
  else
    v_run_from := v_from;
  end if;
  if v_off > 86399 then
    return '';
  end if;
  v_start := v_from + make_interval(secs => v_off);
  v_lo := v_prefix || to_char(v_start, 'YYYYMMDDHH24MISS');
  v_taken := array(select k from (select id as k from PJ_RK where id between v_lo and v_hi
                                  union select id from PJ_CK where id between v_lo and v_hi
                                  union select T_ID from Xj_Yh_jl where T_ID between v_lo and v_hi
                                  union select pd_id from StockPD where pd_id between v_lo and v_hi
                                  union select id from WareBasic where id between v_lo and v_hi) t
                    order by k);
  v_n := coalesce(cardinality(v_taken), 0);
  -- seconds 0 .. v_run - 1 from the start are all taken: the first v_run keys are
  -- exactly those seconds (a key of another form among them ends the run early, which
  -- only starts the walk sooner)
  select coalesce(min(o) - 1, v_n) into v_run
    from unnest(v_taken) with ordinality u(k, o)
   where k <> v_prefix || to_char(v_start + make_interval(secs => (o - 1)::int), 'YYYYMMDDHH24MISS');
  v_j := v_run + 1;
  for i in v_run .. 86399 - v_off loop
    v_key := v_prefix || to_char(v_start + make_interval(secs => i), 'YYYYMMDDHH24MISS');
    while v_j <= v_n and v_taken[v_j] < v_key loop
      v_j := v_j + 1;
    end loop;
    if not (v_j <= v_n and v_taken[v_j] = v_key)
       and pg_try_advisory_xact_lock(1263944517, hashtext(v_key)) then
      -- looked at again under the claim: a save that held it until its commit
      -- after the range was read is seen now
      if not exists (select 1 from PJ_RK where id = v_key)
         and not exists (select 1 from PJ_CK where id = v_key)
         and not exists (select 1 from Xj_Yh_jl where T_ID = v_key)
         and not exists (select 1 from StockPD where pd_id = v_key)
         and not exists (select 1 from WareBasic where id = v_key) then
        -- every second from the run's start to this key is taken now; the run is
        -- kept by the one open transaction of the form that holds its lock (the
        -- others leave it, and a later claim finds their keys in its range read)
        if pg_try_advisory_xact_lock(1263944518, hashtext(v_prefix)) then
          insert into kv_TimeKeyRun (prefix, run_from, last_at)
          values (v_prefix, v_run_from, v_start + make_interval(secs => i))
          on conflict (prefix) do update set run_from = excluded.run_from, last_at = excluded.last_at;
        end if;
        return v_key;
      end if;
    end if;
  end loop;
  return '';
end $$;
