-- The goods-month summary's sums (ix_goodsmonth.sql: opening stock, purchase, purchase
-- return, sale and sale return lines, per goods item, line unit and kind) kept per
-- calendar year ("yyyy") as well, in kv_GoodsUnitYear, so that a period of a year or
-- more reads one row per key and year instead of twelve: the document queries'
-- summary, line footers and class tabs read a year whole, or a year less the months
-- and days outside the period when that reads fewer rows (SaleSums::unitLines).
-- Kept as the goods years are kept: inserts through the journal's insert trigger and
-- the fold (ix_summarytriggers.sql), deletes per statement (only the rows already
-- folded, kv_QueueFoldedLinesSql), changes of the summed or keyed columns per row;
-- every such writer holds the fold lock, so no two write these rows at once.

-- The statement that adds (sign 1) or takes away (sign -1) the kind 1 to 5 rows of
-- `source` (a table or subquery with the journal's columns, alias c).
create or replace function kv_GoodsUnitYearSql(source text, sign int)
returns text
language sql immutable as $kv$
  select kv_GoodsUnitSumSql(source, sign, 'kv_GoodsUnitYear', 'Yr', 4)
$kv$;
GO
-- The keys the rows of `source` (alias o) move, for taking away rows that came back
-- to nothing.
create or replace function kv_GoodsUnitYearEmptiedSql(source text)
returns text
language sql immutable as $kv$
  select 'delete from kv_GoodsUnitYear y using (select distinct coalesce(left(o.Date_Time, 4), '''') as Yr,'
    ' coalesce(o.P_ID, '''') as P_ID, coalesce(o.T_P_Unit, '''') as Unit, o.Zt from ' || source || ' o'
    ' where o.Zt in (1, 2, 3, 4, 5)) k'
    ' where y.Yr = k.Yr and y.P_ID = k.P_ID and y.Unit = k.Unit and y.Zt = k.Zt and y.n <= 0'
$kv$;
GO
do $kv$
begin
  execute format($f$
create or replace function kv_GoodsUnitYear_statement()
returns trigger
language plpgsql as $body$
begin
  if TG_OP = 'DELETE' then
    if exists (select 1 from %s f where f.Zt in (1, 2, 3, 4, 5)) then
      %s;
      %s;
    end if;
  elsif TG_OP = 'TRUNCATE' then
    truncate kv_GoodsUnitYear;
  end if;
  return null;
end
$body$$f$, kv_QueueFoldedLinesSql('kv_old_rows'), kv_GoodsUnitYearSql(kv_QueueFoldedLinesSql('kv_old_rows'), -1), kv_GoodsUnitYearEmptiedSql('kv_old_rows'));
end
$kv$;
GO
-- A changed line (another goods code, unit, year or figure) leaves its old key and
-- enters its new one.
do $kv$
begin
  execute format($f$
create or replace function kv_GoodsUnitYear_row()
returns trigger
language plpgsql as $body$
begin
  if old.Zt in (1, 2, 3, 4, 5) then
    execute kv_GoodsUnitYearSql('(select ($1::StockChange).*)', -1) using old;
  end if;
  if new.Zt in (1, 2, 3, 4, 5) then
    execute kv_GoodsUnitYearSql('(select ($1::StockChange).*)', 1) using new;
  end if;
  %s;
  return null;
end
$body$$f$, kv_GoodsUnitYearEmptiedSql('(select old.Date_Time, old.P_ID, old.T_P_Unit, old.Zt)'));
end
$kv$;
GO
-- The table, filled from the journal when it is made (or made anew when its rules
-- change), and the triggers, in one step. The fill holds the journal against writers;
-- kv_LockForBuild waits for a moment between them instead of failing them.
do $kv$
declare
  c_version constant text := 'goods unit year 1';
begin
  if coalesce(obj_description(to_regclass('kv_goodsunityear'), 'pg_class'), '') <> c_version then
    perform kv_LockForBuild(array['lock table StockChange in share mode']);
    -- rows still queued for the kept figures are added first: the fill below counts them
    if to_regproc('kv_sumfold') is not null then
      perform kv_SumFold();
    end if;
    drop table if exists kv_GoodsUnitYear;
    execute 'create table kv_GoodsUnitYear (Yr varchar(4) collate "C" not null, ' || kv_GoodsUnitSumColumns()
      || ', primary key (Yr, P_ID, Unit, Zt))';
    execute kv_GoodsUnitYearSql('StockChange', 1);
    analyze kv_GoodsUnitYear;
    execute format('comment on table kv_GoodsUnitYear is %L', c_version);
  end if;
  -- named to fire after the goods months' triggers and before the goods years', in
  -- the order the fold (ix_summarytriggers.sql) adds the figures
  create or replace trigger kv_unitsyear_delete after delete on StockChange
    referencing old table as kv_old_rows for each statement execute function kv_GoodsUnitYear_statement();
  create or replace trigger kv_unitsyear_truncate after truncate on StockChange
    for each statement execute function kv_GoodsUnitYear_statement();
  create or replace trigger kv_unitsyear_update
    after update of Zt, P_ID, T_P_Unit, Date_Time, Sl, Unit_SL, Dj, Cb, CB_JE, dzl
    on StockChange
    for each row
    when ((old.Zt in (1, 2, 3, 4, 5) or new.Zt in (1, 2, 3, 4, 5))
          and (old.Zt, old.P_ID, old.T_P_Unit, left(old.Date_Time, 4), old.Sl, old.Unit_SL, old.Dj, old.Cb, old.CB_JE, old.dzl)
          is distinct from
              (new.Zt, new.P_ID, new.T_P_Unit, left(new.Date_Time, 4), new.Sl, new.Unit_SL, new.Dj, new.Cb, new.CB_JE, new.dzl))
    execute function kv_GoodsUnitYear_row();
end
$kv$;
GO
