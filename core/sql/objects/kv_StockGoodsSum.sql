-- The stock of each goods item over every warehouse, for the stock alarms and the
-- reports' stock figures: per goods n (its Stock rows), sl (Σ Part_SL) and the stock
-- value both ways a goods item's costing reads its rows (kv_StockValue): fv (Σ the
-- row's exact value Part_ZJE, else quantity × unit cost; first in, first out) and av
-- (Σ quantity × unit cost; average and manual), so the alarm lists and the reports
-- read a hundred thousand totals instead of summing every Stock row per request.
-- Statement triggers on Stock queue the rows each statement changed
-- (kv_StockGoodsQueue, one row a statement), inside the transaction that writes Stock;
-- the fold of the kept figures (kv_SumFold, ix_summarytriggers.sql) adds the queue to
-- the totals, and whatever reads them folds first, so they are exact whenever Stock is
-- for every reader. A posting then pays one small insert instead of an upsert per
-- goods item. Each queued change is added once (the fold removes what it adds); the
-- fold adds to the rows of its own slot (kv_StockPeriodSlot). Readers add the slots
-- up; a goods item is in the summary while n > 0.

-- A Stock row's value as first-in first-out goods read it (its exact value, else
-- quantity × unit cost) and as average and manual goods read it (quantity × unit cost),
-- as kv_StockValue does.
create or replace function kv_StockGoodsFv(a_sl numeric, a_cb numeric, a_zje numeric)
returns numeric
language sql immutable parallel safe as $kv$
  select coalesce(a_zje, round(coalesce(a_sl, 0) * coalesce(a_cb, 0), 4))
$kv$;
GO
create or replace function kv_StockGoodsAv(a_sl numeric, a_cb numeric)
returns numeric
language sql immutable parallel safe as $kv$
  select round(coalesce(a_sl, 0) * coalesce(a_cb, 0), 4)
$kv$;
GO
-- What a statement changed, as the fold adds it: per row inserted (+) or removed (-),
-- and per row an update rewrote (its new version + and its old one -), the goods, 1,
-- the quantity and both values, one array each, element by element (the fold sums
-- them per goods item; a posting's trigger only lists them). Made before the triggers
-- that fill it.
create table if not exists kv_StockGoodsQueue (
  goods varchar[] not null,
  n integer[] not null,
  sl numeric[] not null,
  fv numeric[] not null,
  av numeric[] not null
)
GO
-- Inserted, deleted and updated Stock rows, per statement, queued. A truncation empties
-- the queue and the totals: every queued change was one of the rows now gone (no other
-- transaction writes Stock while it is truncated).
create or replace function kv_StockGoodsSum()
returns trigger
language plpgsql as $kv$
begin
  if TG_OP = 'TRUNCATE' then
    delete from kv_StockGoodsQueue;
    truncate StockGoodsSum;
    return null;
  end if;
  if TG_OP = 'INSERT' then
    insert into kv_StockGoodsQueue (goods, n, sl, fv, av)
    select array_agg(coalesce(s.P_ID, '')), array_agg(1), array_agg(coalesce(s.Part_SL, 0)),
           array_agg(kv_StockGoodsFv(s.Part_SL, s.Part_CB, s.Part_ZJE)), array_agg(kv_StockGoodsAv(s.Part_SL, s.Part_CB))
      from kv_new_stock s having count(*) > 0;
  elsif TG_OP = 'DELETE' then
    insert into kv_StockGoodsQueue (goods, n, sl, fv, av)
    select array_agg(coalesce(s.P_ID, '')), array_agg(-1), array_agg(-coalesce(s.Part_SL, 0)),
           array_agg(-kv_StockGoodsFv(s.Part_SL, s.Part_CB, s.Part_ZJE)), array_agg(-kv_StockGoodsAv(s.Part_SL, s.Part_CB))
      from kv_old_stock s having count(*) > 0;
  else
    -- (what an update leaves as it was adds up to nothing in the fold)
    insert into kv_StockGoodsQueue (goods, n, sl, fv, av)
    select array_agg(x.P_ID), array_agg(x.n), array_agg(x.sl), array_agg(x.fv), array_agg(x.av)
      from (select coalesce(s.P_ID, '') as P_ID, 1 as n, coalesce(s.Part_SL, 0) as sl,
                   kv_StockGoodsFv(s.Part_SL, s.Part_CB, s.Part_ZJE) as fv, kv_StockGoodsAv(s.Part_SL, s.Part_CB) as av
              from kv_new_stock s
            union all
            select coalesce(s.P_ID, ''), -1, -coalesce(s.Part_SL, 0), -kv_StockGoodsFv(s.Part_SL, s.Part_CB, s.Part_ZJE),
                   -kv_StockGoodsAv(s.Part_SL, s.Part_CB)
              from kv_old_stock s) x
    having count(*) > 0;
  end if;
  return null;
end
$kv$;
GO
-- Adds every queued change to the totals' rows of slot `a_slot`, summed per goods item
-- (goods whose changes add up to nothing write nothing), in goods order, and removes
-- it from the queue; called by kv_SumFold under its lock (changes queued by
-- transactions still open wait for a later fold).
create or replace function kv_StockGoodsFold(a_slot smallint)
returns void
language plpgsql as $kv$
begin
  with q as (delete from kv_StockGoodsQueue returning goods, n, sl, fv, av)
  insert into StockGoodsSum as g (P_ID, Slot, n, sl, fv, av)
  select d.P_ID, a_slot, sum(d.n), sum(d.sl), sum(d.fv), sum(d.av)
    from q cross join lateral unnest(q.goods, q.n, q.sl, q.fv, q.av) as d(P_ID, n, sl, fv, av)
   group by d.P_ID having sum(d.n) <> 0 or sum(d.sl) <> 0 or sum(d.fv) <> 0 or sum(d.av) <> 0 order by 1
  on conflict (P_ID, Slot) do update set n = g.n + excluded.n, sl = g.sl + excluded.sl, fv = g.fv + excluded.fv, av = g.av + excluded.av;
end
$kv$;
GO
-- The table, filled from Stock, and its triggers, made in one step while Stock is
-- locked against writes (when the summary is missing, its rules changed or a trigger
-- is missing): the summary never exists without its triggers and misses no row; the
-- changes still queued are in the fill and leave the queue first (a fold that holds
-- some of them finishes before the queue is emptied, and one that starts meanwhile
-- waits for the build and finds them gone).
do $kv$
begin
  if coalesce(obj_description(to_regclass('stockgoodssum'), 'pg_class'), '') = 'stock goods summary 4'
     and (select count(*) from pg_trigger where tgrelid = 'stock'::regclass and tgname like 'kv_stockgoodssum_%') = 4 then
    return;
  end if;
  -- (share mode keeps writers out; the triggers then take their own stronger lock,
  -- which no writer can hold meanwhile)
  perform kv_LockForBuild(array['lock table Stock in share mode']);
  delete from kv_StockGoodsQueue;
  drop table if exists StockGoodsSum;
  create table StockGoodsSum (
    P_ID varchar(50) not null,
    Slot smallint not null,
    n integer not null default 0,
    sl numeric(19,4) not null default 0,
    fv numeric(19,4) not null default 0,
    av numeric(19,4) not null default 0,
    primary key (P_ID, Slot)
  );
  insert into StockGoodsSum (P_ID, Slot, n, sl, fv, av)
  select coalesce(P_ID, ''), 0, count(*), sum(coalesce(Part_SL, 0)), sum(kv_StockGoodsFv(Part_SL, Part_CB, Part_ZJE)),
         sum(kv_StockGoodsAv(Part_SL, Part_CB))
    from Stock group by 1;
  analyze StockGoodsSum;
  comment on table StockGoodsSum is 'stock goods summary 4';
  create or replace trigger kv_stockgoodssum_insert after insert on Stock
    referencing new table as kv_new_stock for each statement execute function kv_StockGoodsSum();
  create or replace trigger kv_stockgoodssum_update after update on Stock
    referencing old table as kv_old_stock new table as kv_new_stock for each statement execute function kv_StockGoodsSum();
  create or replace trigger kv_stockgoodssum_delete after delete on Stock
    referencing old table as kv_old_stock for each statement execute function kv_StockGoodsSum();
  create or replace trigger kv_stockgoodssum_truncate after truncate on Stock
    for each statement execute function kv_StockGoodsSum();
end
$kv$;
GO
