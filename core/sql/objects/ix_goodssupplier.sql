-- Purchase receipt and return lines (journal kinds 2 and 3) summed per day, goods item
-- and supplier (name and code as the lines carry them, a missing one as '') in
-- kv_SupplierGoodsDay, so that the supplier goods footer reads the period's goods and
-- suppliers from one row per day each instead of from every purchase line. Per key:
-- n lines, q Σ Unit_SL (base units), v Σ kv_LineAmount(Dj, Sl, dzl), the figures the
-- supplier goods list sums from the lines.
-- Kept as the day summary is kept: inserts through the journal's insert trigger and
-- the fold (ix_summarytriggers.sql), deletes per statement (only the rows already
-- folded, kv_QueueFoldedLinesSql), changes of the summed or keyed columns per row; a
-- key whose lines are all gone leaves the figure, so a key held means the goods item
-- has purchase lines of that supplier on that day.

-- The statement that adds (sign 1) or takes away (sign -1) the kind 2 and 3 rows of
-- `source` (a table or subquery with the journal's columns, alias c).
create or replace function kv_SupplierGoodsSql(source text, sign int)
returns text
language sql immutable as $kv$
  select 'insert into kv_SupplierGoodsDay as s (Day, P_ID, DW_Name, DW_ID, n, q, v)'
    ' select x.Day, x.P_ID, x.DW_Name, x.DW_ID, ' || sign || ' * count(*), ' || sign || ' * sum(x.q), ' || sign || ' * sum(x.v)'
    ' from (select coalesce(left(c.Date_Time, 10), '''') as Day, coalesce(c.P_ID, '''') as P_ID,'
    ' coalesce(c.DW_Name, '''') as DW_Name, coalesce(c.DW_ID, '''') as DW_ID, coalesce(c.Unit_SL, 0) as q,'
    ' coalesce(kv_LineAmount(c.Dj, c.Sl, c.dzl), 0) as v'
    ' from ' || source || ' c where c.Zt in (2, 3)) x'
    ' group by x.Day, x.P_ID, x.DW_Name, x.DW_ID order by x.Day, x.P_ID, x.DW_Name, x.DW_ID'
    ' on conflict (Day, P_ID, DW_Name, DW_ID) do update set n = s.n + excluded.n, q = s.q + excluded.q, v = s.v + excluded.v'
$kv$;
GO
-- The keys the rows of `source` (alias o) fall on that came back to nothing, taken away.
create or replace function kv_SupplierGoodsEmptiedSql(source text)
returns text
language sql immutable as $kv$
  select 'delete from kv_SupplierGoodsDay s using (select distinct coalesce(left(o.Date_Time, 10), '''') as Day,'
    ' coalesce(o.P_ID, '''') as P_ID, coalesce(o.DW_Name, '''') as DW_Name, coalesce(o.DW_ID, '''') as DW_ID'
    ' from ' || source || ' o where o.Zt in (2, 3)) k'
    ' where s.Day = k.Day and s.P_ID = k.P_ID and s.DW_Name = k.DW_Name and s.DW_ID = k.DW_ID and s.n <= 0'
$kv$;
GO
do $kv$
begin
  execute format($f$
create or replace function kv_SupplierGoods_statement()
returns trigger
language plpgsql as $body$
begin
  if TG_OP = 'DELETE' then
    if exists (select 1 from %s f where f.Zt in (2, 3)) then
      %s;
      %s;
    end if;
  elsif TG_OP = 'TRUNCATE' then
    truncate kv_SupplierGoodsDay;
  end if;
  return null;
end
$body$$f$, kv_QueueFoldedLinesSql('kv_old_rows'), kv_SupplierGoodsSql(kv_QueueFoldedLinesSql('kv_old_rows'), -1), kv_SupplierGoodsEmptiedSql('kv_old_rows'));
end
$kv$;
GO
-- A changed line (another goods code, supplier, day, kind or amount) leaves its old
-- key and enters its new one.
do $kv$
begin
  execute format($f$
create or replace function kv_SupplierGoods_row()
returns trigger
language plpgsql as $body$
begin
  if old.Zt in (2, 3) then
    execute kv_SupplierGoodsSql('(select ($1::StockChange).*)', -1) using old;
  end if;
  if new.Zt in (2, 3) then
    execute kv_SupplierGoodsSql('(select ($1::StockChange).*)', 1) using new;
  end if;
  %s;
  return null;
end
$body$$f$, kv_SupplierGoodsEmptiedSql('(select old.Date_Time, old.P_ID, old.DW_Name, old.DW_ID, old.Zt)'));
end
$kv$;
GO
-- The table, filled from the journal when it is made (or made anew when its rules
-- change), and the triggers, in one step. The fill holds the journal against writers;
-- kv_LockForBuild waits for a moment between them instead of failing them. The key
-- leads with the day, so a period's rows are one range of it.
do $kv$
declare
  c_version constant text := 'supplier goods day 1';
begin
  if coalesce(obj_description(to_regclass('kv_suppliergoodsday'), 'pg_class'), '') <> c_version then
    perform kv_LockForBuild(array['lock table StockChange in share mode']);
    -- rows still queued for the kept figures are added first: the fill below counts them
    if to_regproc('kv_sumfold') is not null then
      perform kv_SumFold();
    end if;
    drop table if exists kv_SupplierGoodsDay;
    create table kv_SupplierGoodsDay (
      Day varchar(10) collate "C" not null,
      P_ID varchar(50) not null,
      DW_Name varchar(100) not null,
      DW_ID varchar(50) not null,
      n integer not null default 0,
      q numeric(19,4) not null default 0,
      v numeric(19,4) not null default 0,
      primary key (Day, P_ID, DW_Name, DW_ID)
    );
    execute kv_SupplierGoodsSql('StockChange', 1);
    analyze kv_SupplierGoodsDay;
    execute format('comment on table kv_SupplierGoodsDay is %L', c_version);
  end if;
  -- named to fire after the goods years' triggers, in the order the fold
  -- (ix_summarytriggers.sql) adds the figures
  create or replace trigger kv_unityz_supplier_delete after delete on StockChange
    referencing old table as kv_old_rows for each statement execute function kv_SupplierGoods_statement();
  create or replace trigger kv_unityz_supplier_truncate after truncate on StockChange
    for each statement execute function kv_SupplierGoods_statement();
  create or replace trigger kv_unityz_supplier_update
    after update of Zt, P_ID, DW_Name, DW_ID, Date_Time, Unit_SL, Dj, Sl, dzl
    on StockChange
    for each row
    when ((old.Zt in (2, 3) or new.Zt in (2, 3))
          and (old.Zt, old.P_ID, old.DW_Name, old.DW_ID, left(old.Date_Time, 10), old.Unit_SL, old.Dj, old.Sl, old.dzl)
          is distinct from
              (new.Zt, new.P_ID, new.DW_Name, new.DW_ID, left(new.Date_Time, 10), new.Unit_SL, new.Dj, new.Sl, new.dzl))
    execute function kv_SupplierGoods_row();
end
$kv$;
GO
