-- Partner totals over all dates for the ledgers' page of every account: per key of the
-- heads that name a partner, the sums the page shows, so that it reads one row per key
-- instead of grouping every head. Two tables, one per side, written by the same code:
--   kv_SupplierLedger  PJ_RK per supplier code and name (the payables drop the handler
--                      for all accounts)
--   kv_CustomerLedger  PJ_CK per customer code, name and handler (the receivables keep
--                      the handler filter: a where on these rows; the page sums a
--                      customer's handlers and joins the customer table for the
--                      customer-type filter, as the grouping of the heads does)
-- Per key (the code and the handler may be missing):
--   n                      the heads summed (a key left with none is removed)
--   due, paid, yh, yfk     Σ of the head's due, paid, discount and prepayment (yf, sf /
--                          ys, ss, yh, yfk)
--   n<due>, n<paid>, ...   the heads that have that amount: where none has, the page
--                          shows no sum, as sum() over the heads does
--   qk, tyf                Σ the debt due−paid−discount−prepayment where above 0, Σ its
--                          opposite where below 0 (a head missing an amount counts 0)
--   je, nje                Σ due−paid−discount of the heads that have all three, and
--                          their count
-- Kept by row triggers on the heads: a strike, a payment, an edit, a removal, a renamed
-- partner, a head moved to another partner or handler all move the totals by the
-- head's own figures inside the transaction that changes the head; a renumbered head
-- (only its number changes) moves nothing; a truncate empties them. A head that names
-- no partner (the counter's walk-in sale) is left out by the triggers' conditions:
-- their function is not even called.
-- A new head is added on each side as its postings need:
--   suppliers  by the heads' insert trigger, inside the posting's transaction (the
--              posting already holds its supplier's row, so one row per key adds no
--              wait between writers that did not wait on each other before)
--   customers  by the fold of the kept figures (kv_SumFold, ix_summarytriggers.sql):
--              a sales head's insert only queues it (kv_SumQueue), as it does for the
--              other figures of the heads, so a sale at the counter to a member pays
--              nothing here; the fold adds the queued heads as they then stand, and
--              the ledger's reader folds first (TMyADOQuery, as every kept figure's
--              reader does). A head changed while it waits is not in the totals yet:
--              a change of the columns they watch folds the queue first (the heads'
--              kv_sumfold_first), so the update trigger always moves a head that was
--              added; a head removed while it waits is skipped by the delete trigger
--              (it was never added) and leaves the queue with its entry; a truncate
--              takes the queued heads with it (kv_SumQueueTruncated).

-- One head's part of its key's totals, in the columns' order from n on.
create or replace function kv_PartnerLedgerPart(a_due numeric, a_paid numeric, a_discount numeric, a_prepay numeric)
returns numeric[]
language sql immutable as $kv$
  select array[1, coalesce(a_due, 0), (a_due is not null)::int, coalesce(a_paid, 0), (a_paid is not null)::int,
               coalesce(a_discount, 0), (a_discount is not null)::int, coalesce(a_prepay, 0), (a_prepay is not null)::int,
               greatest(a_due - a_paid - a_discount - a_prepay, 0), greatest(a_paid + a_discount + a_prepay - a_due, 0),
               coalesce(a_due - a_paid - a_discount, 0), (a_due - a_paid - a_discount is not null)::int]::numeric[]
$kv$;
GO
-- Writes one side's totals: the statement that adds the heads of `source` to them
-- (<table>Sql(source), alias h: the first fill, the fold of queued heads and the books
-- check's fresh sum) and the heads' trigger function (<table>_head, which adds to the
-- keys in statements of its own, without a helper function's call per head); then
-- the table, made and filled from the heads when its mark is not `a_version` (in one
-- step with the triggers: the figure never exists without them), and the triggers. A
-- trigger's condition is compiled at every statement that writes heads, the counter's
-- walk-in sale too, so it is kept to one comparison: a missing name fails it as a blank
-- one does.
--   a_keys     the key columns with their types, the partner's name among them
--   a_name     the partner's name column: heads where it is blank are left out
--   a_amounts  the heads' due, paid, discount and prepayment columns
--   a_sums     the names of their sums
--   a_queued   new heads are queued and added by the fold: no insert trigger, and the
--              delete trigger leaves out a head that still waits
-- (the form before a_queued goes)
drop function if exists kv_PartnerLedgerMake(text, text, text[], text, text[], text[], text)
GO
create or replace function kv_PartnerLedgerMake(a_table text, a_heads text, a_keys text[], a_name text,
                                                a_amounts text[], a_sums text[], a_version text, a_queued boolean)
returns void
language plpgsql as $kv$
declare
  t constant text := lower(a_table);
  keys text[];      -- the key columns' names
  cols text;        -- the kept columns from n on
  defs text;        -- and their definitions
  sums text;        -- the fill's sums, in that order
  debt constant text := format('h.%s - h.%s - h.%s - h.%s', a_amounts[1], a_amounts[2], a_amounts[3], a_amounts[4]);
  je constant text := format('h.%s - h.%s - h.%s', a_amounts[1], a_amounts[2], a_amounts[3]);
  params text;      -- varchar, varchar, ... (the key parameters of the build before's adder)
  upsert text;      -- the trigger's statement that adds to a key
  same text;        -- old and new head on one key
  olds text;        -- old.<key>, ...
  news text;        -- new.<key>, ...
  watched text;     -- the columns whose change moves the totals
  sets text;
  waits text := ''; -- the delete trigger's way out for a head that waits to be folded
  v_fill text;
begin
  select array_agg(split_part(k, ' ', 1) order by i) into keys from unnest(a_keys) with ordinality as x(k, i);
  select string_agg(format('%1$s, n%1$s', s), ', ' order by i),
         string_agg(format('%1$s numeric(19,4) not null default 0, n%1$s integer not null default 0', s), ', ' order by i),
         string_agg(format('coalesce(sum(h.%1$s), 0), count(h.%1$s)', a_amounts[i]), ', ' order by i)
    into cols, defs, sums from unnest(a_sums) with ordinality as x(s, i);
  cols := 'n, ' || cols || ', qk, tyf, je, nje';
  defs := 'n integer not null default 0, ' || defs || ', qk numeric(19,4) not null default 0,'
          ' tyf numeric(19,4) not null default 0, je numeric(19,4) not null default 0, nje integer not null default 0';
  sums := 'count(*), ' || sums || format(', sum(case when %1$s > 0 then %1$s else 0 end),'
                                         ' sum(case when %1$s < 0 then -(%1$s) else 0 end),'
                                         ' coalesce(sum(%2$s), 0), count(%2$s)', debt, je);
  select string_agg('varchar', ', '), string_agg(format('old.%1$s is not distinct from new.%1$s', k), ' and '),
         string_agg('old.' || k, ', '), string_agg('new.' || k, ', ')
    into params, same, olds, news from unnest(keys) with ordinality as x(k, i);
  select string_agg(format('%1$s = d.%1$s + excluded.%1$s', c), ', ')
    into sets from unnest(string_to_array(cols, ', ')) c;
  watched := array_to_string(keys || a_amounts, ', ');

  -- (adds to the keys there are: the fold's heads join totals already kept)
  execute format($f$create or replace function %sSql(source text) returns text language sql immutable as %L$f$, a_table,
                 format('select %L || source || %L',
                        format('insert into %s as d (%s, %s) select h.%s, %s from ', a_table, array_to_string(keys, ', '),
                               cols, array_to_string(keys, ', h.'), sums),
                        format(' h where coalesce(h.%1$s, '''') <> '''' group by h.%2$s order by h.%2$s'
                               ' on conflict (%3$s) do update set %4$s', a_name, array_to_string(keys, ', h.'),
                               array_to_string(keys, ', '), sets)));
  -- (the adder of the build before: the trigger adds in its own statements now)
  execute format('drop function if exists %s_add(%s, numeric[])', a_table, params);
  -- adds a part to the key of the old or new head (the key's columns and the part's
  -- variable given); a key left with no head goes
  upsert := format($f$insert into %1$s as d (%2$s, %3$s)
    values (%%1$s, %4$s)
    on conflict (%2$s) do update set %5$s
    returning d.n, d.ctid into v_n, v_row;
    if v_n <= 0 then
      delete from %1$s where ctid = v_row;
    end if;$f$, a_table, array_to_string(keys, ', '), cols,
                   (select string_agg(format('%%2$s[%s]', i), ', ') from generate_series(1, 13) i), sets);
  if a_queued then
    -- a head removed while it waits was never added (the removal holds the fold's lock,
    -- kv_sumlock_delete, so no fold adds it meanwhile); a changed head was folded first
    -- (kv_sumfold_first)
    waits := format($f$
  if TG_OP = 'DELETE' and %s then
    return null;
  end if;$f$, kv_QueueHeadWaitsSql('old'));
  end if;
  execute format($f$
create or replace function %1$s_head()
returns trigger
language plpgsql as $body$
declare
  v_old numeric[];
  v_new numeric[];
  v_n int;
  v_row tid;
begin
  if TG_OP = 'TRUNCATE' then
    truncate %1$s;
    return null;
  end if;%10$s
  if TG_OP <> 'INSERT' and coalesce(old.%2$s, '') <> '' then
    v_old := kv_PartnerLedgerPart(old.%3$s, old.%4$s, old.%5$s, old.%6$s);
  end if;
  if TG_OP <> 'DELETE' and coalesce(new.%2$s, '') <> '' then
    v_new := kv_PartnerLedgerPart(new.%3$s, new.%4$s, new.%5$s, new.%6$s);
  end if;
  -- a head that keeps its key moves it by the difference, in one step
  if v_old is not null and v_new is not null and %7$s then
    v_new := array(select n - o from unnest(v_new, v_old) as x(n, o));
    v_old := null;
  end if;
  if v_old is not null then
    v_old := array(select -o from unnest(v_old) as x(o));
    %8$s
  end if;
  if v_new is not null then
    %9$s
  end if;
  return null;
end
$body$$f$, a_table, a_name, a_amounts[1], a_amounts[2], a_amounts[3], a_amounts[4], same,
                 format(upsert, olds, 'v_old'), format(upsert, news, 'v_new'), waits);

  if coalesce(obj_description(to_regclass(t), 'pg_class'), '') <> a_version then
    perform kv_LockForBuild(array[format('lock table %s in share row exclusive mode', a_heads)]);
    execute format('drop table if exists %s', a_table);
    execute format('create table %s (%s, %s, constraint %s_key unique nulls not distinct (%s))', a_table,
                   array_to_string(a_keys, ', '), defs, t, array_to_string(keys, ', '));
    -- the queued heads are folded first, whichever build's fold is in place: the fill
    -- below counts them (it starts from an empty table, whatever the fold added to it)
    if a_queued and to_regproc('kv_sumfold') is not null then
      perform kv_SumFold();
      execute format('delete from %s', a_table);
    end if;
    execute format('select %sSql(%L)', a_table, a_heads) into v_fill;
    execute v_fill;
    execute format('analyze %s', a_table);
    execute format('comment on table %s is %L', a_table, a_version);
  end if;
  if not a_queued then
    execute format('create or replace trigger %s_insert after insert on %s'
                   ' for each row when (new.%s <> '''') execute function %s_head()', t, a_heads, a_name, a_table);
  elsif exists (select 1 from pg_trigger where tgrelid = to_regclass(a_heads) and tgname = t || '_insert') then
    -- (the insert trigger of the build before, which added every head inside its posting)
    execute format('drop trigger %s_insert on %s', t, a_heads);
  end if;
  execute format('create or replace trigger %s_delete after delete on %s'
                 ' for each row when (old.%s <> '''') execute function %s_head()', t, a_heads, a_name, a_table);
  execute format('create or replace trigger %1$s_update after update of %3$s on %2$s for each row'
                 ' when ((%4$s) is distinct from (%5$s)'
                 ' and (old.%6$s <> '''' or new.%6$s <> ''''))'
                 ' execute function %7$s_head()', t, a_heads, watched,
                 (select string_agg('old.' || c, ', ') from unnest(keys || a_amounts) c),
                 (select string_agg('new.' || c, ', ') from unnest(keys || a_amounts) c), a_name, a_table);
  execute format('create or replace trigger %s_truncate after truncate on %s for each statement execute function %s_head()',
                 t, a_heads, a_table);
end
$kv$;
GO
select kv_PartnerLedgerMake('kv_SupplierLedger', 'PJ_RK', array['Provide_id varchar(50)', 'Provide_Name varchar(100) not null'],
                            'Provide_Name', array['YF_je', 'SF_je', 'YH_je', 'yfk_je'], array['yf', 'sf', 'yh', 'yfk'],
                            'supplier ledger 1', false)
GO
-- (made anew once from the heads: the build before added each head inside its posting,
-- so the heads still queued there are in its totals already)
select kv_PartnerLedgerMake('kv_CustomerLedger', 'PJ_CK',
                            array['C_id varchar(50)', 'C_Name varchar(100) not null', 'Personnel_Name varchar(100)'],
                            'C_Name', array['YS_je', 'SS_je', 'YH_je', 'yfk_je'], array['ys', 'ss', 'yh', 'yfk'],
                            'customer ledger 2', true)
GO
-- (the part's name of the build before)
drop function if exists kv_SupplierLedgerPart(numeric, numeric, numeric, numeric)
GO
