-- The stock of each goods item over every warehouse, for the stock alarms: per goods
-- n (its Stock rows) and sl (Σ Part_SL), so the alarm lists compare a hundred
-- thousand totals with the limits instead of summing every Stock row per request.
-- Kept by statement triggers on Stock inside the transaction that writes it, so it is
-- exact whenever Stock is. A transaction adds to the rows of its own slot (the slot
-- of kv_StockPeriodSlot, which no other open transaction writes): postings of the same
-- goods in different warehouses neither wait for one another nor deadlock on a shared
-- row. Readers add the slots up; a goods item is in the summary while n > 0.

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
    insert into StockGoodsSum as g (P_ID, Slot, n, sl)
    select coalesce(s.P_ID, ''), v_slot, count(*), sum(coalesce(s.Part_SL, 0)) from kv_new_stock s group by 1 order by 1
    on conflict (P_ID, Slot) do update set n = g.n + excluded.n, sl = g.sl + excluded.sl;
  elsif TG_OP = 'DELETE' then
    insert into StockGoodsSum as g (P_ID, Slot, n, sl)
    select coalesce(s.P_ID, ''), v_slot, -count(*), -sum(coalesce(s.Part_SL, 0)) from kv_old_stock s group by 1 order by 1
    on conflict (P_ID, Slot) do update set n = g.n + excluded.n, sl = g.sl + excluded.sl;
  else
    -- an update that changes neither the goods nor the quantity writes nothing
    insert into StockGoodsSum as g (P_ID, Slot, n, sl)
    select x.P_ID, v_slot, sum(x.n), sum(x.sl)
      from (select coalesce(s.P_ID, '') as P_ID, 1 as n, coalesce(s.Part_SL, 0) as sl from kv_new_stock s
            union all
            select coalesce(s.P_ID, ''), -1, -coalesce(s.Part_SL, 0) from kv_old_stock s) x
     group by x.P_ID having sum(x.n) <> 0 or sum(x.sl) <> 0 order by 1
    on conflict (P_ID, Slot) do update set n = g.n + excluded.n, sl = g.sl + excluded.sl;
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
  if coalesce(obj_description(to_regclass('stockgoodssum'), 'pg_class'), '') = 'stock goods summary 2'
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
    primary key (P_ID, Slot)
  );
  insert into StockGoodsSum (P_ID, Slot, n, sl)
  select coalesce(P_ID, ''), 0, count(*), sum(coalesce(Part_SL, 0)) from Stock group by 1;
  analyze StockGoodsSum;
  comment on table StockGoodsSum is 'stock goods summary 2';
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
