-- The stock of each goods item over every warehouse, for the stock alarms and the
-- reports' stock figures: per goods n (its Stock rows), sl (Σ Part_SL) and the stock
-- value both ways a goods item's costing reads its rows (kv_StockValue): fv (Σ the
-- row's exact value Part_ZJE, else quantity × unit cost; first in, first out) and av
-- (Σ quantity × unit cost; average and manual), so the alarm lists and the reports
-- read a hundred thousand totals instead of summing every Stock row per request.
-- Kept by statement triggers on Stock inside the transaction that writes it, so it is
-- exact whenever Stock is. A transaction adds to the rows of its own slot (the slot
-- of kv_StockPeriodSlot, which no other open transaction writes): postings of the same
-- goods in different warehouses neither wait for one another nor deadlock on a shared
-- row. Readers add the slots up; a goods item is in the summary while n > 0.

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
-- Inserted, deleted and updated Stock rows, per statement.
create or replace function kv_StockGoodsSum()
returns trigger
language plpgsql as $kv$
declare
  v_slot smallint;
begin
  if TG_OP = 'TRUNCATE' then
    truncate StockGoodsSum;
    return null;
  end if;
  v_slot := kv_StockPeriodSlot();
  if TG_OP = 'INSERT' then
    insert into StockGoodsSum as g (P_ID, Slot, n, sl, fv, av)
    select coalesce(s.P_ID, ''), v_slot, count(*), sum(coalesce(s.Part_SL, 0)), sum(kv_StockGoodsFv(s.Part_SL, s.Part_CB, s.Part_ZJE)),
           sum(kv_StockGoodsAv(s.Part_SL, s.Part_CB))
      from kv_new_stock s group by 1 order by 1
    on conflict (P_ID, Slot) do update set n = g.n + excluded.n, sl = g.sl + excluded.sl, fv = g.fv + excluded.fv, av = g.av + excluded.av;
  elsif TG_OP = 'DELETE' then
    insert into StockGoodsSum as g (P_ID, Slot, n, sl, fv, av)
    select coalesce(s.P_ID, ''), v_slot, -count(*), -sum(coalesce(s.Part_SL, 0)), -sum(kv_StockGoodsFv(s.Part_SL, s.Part_CB, s.Part_ZJE)),
           -sum(kv_StockGoodsAv(s.Part_SL, s.Part_CB))
      from kv_old_stock s group by 1 order by 1
    on conflict (P_ID, Slot) do update set n = g.n + excluded.n, sl = g.sl + excluded.sl, fv = g.fv + excluded.fv, av = g.av + excluded.av;
  else
    -- an update that changes neither the goods, the quantity nor a value writes nothing
    insert into StockGoodsSum as g (P_ID, Slot, n, sl, fv, av)
    select x.P_ID, v_slot, sum(x.n), sum(x.sl), sum(x.fv), sum(x.av)
      from (select coalesce(s.P_ID, '') as P_ID, 1 as n, coalesce(s.Part_SL, 0) as sl,
                   kv_StockGoodsFv(s.Part_SL, s.Part_CB, s.Part_ZJE) as fv, kv_StockGoodsAv(s.Part_SL, s.Part_CB) as av
              from kv_new_stock s
            union all
            select coalesce(s.P_ID, ''), -1, -coalesce(s.Part_SL, 0), -kv_StockGoodsFv(s.Part_SL, s.Part_CB, s.Part_ZJE),
                   -kv_StockGoodsAv(s.Part_SL, s.Part_CB)
              from kv_old_stock s) x
     group by x.P_ID having sum(x.n) <> 0 or sum(x.sl) <> 0 or sum(x.fv) <> 0 or sum(x.av) <> 0 order by 1
    on conflict (P_ID, Slot) do update set n = g.n + excluded.n, sl = g.sl + excluded.sl, fv = g.fv + excluded.fv, av = g.av + excluded.av;
  end if;
  return null;
end
$kv$;
GO
-- The table, filled from Stock, and its triggers, made in one step while Stock is
-- locked against writes (when the summary is missing, its rules changed or a trigger
-- is missing): the summary never exists without its triggers and misses no row.
do $kv$
begin
  if coalesce(obj_description(to_regclass('stockgoodssum'), 'pg_class'), '') = 'stock goods summary 3'
     and (select count(*) from pg_trigger where tgrelid = 'stock'::regclass and tgname like 'kv_stockgoodssum_%') = 4 then
    return;
  end if;
  -- (share mode keeps writers out; the triggers then take their own stronger lock,
  -- which no writer can hold meanwhile)
  perform kv_LockForBuild(array['lock table Stock in share mode']);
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
  comment on table StockGoodsSum is 'stock goods summary 3';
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
