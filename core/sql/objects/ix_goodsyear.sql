-- Opening stock, purchase, purchase return, sale and sale return lines (journal kinds
-- 1 to 5) of a calendar year ("yyyy") summed per goods item and kind in
-- kv_GoodsYearSum, each month in a column of its own, once over every warehouse
-- (Wh 0, W_Name '') and once per warehouse (Wh 1), so that the monthly analyses'
-- footers read a goods item's year as one or two rows instead of a row per month and
-- warehouse. Per key: n lines, q1 … q12 Σ Unit_SL (base units) and v1 … v12
-- Σ kv_LineAmount(Dj, Sl, dzl) of the line's month. Repair labour (wx_zt = 1) is
-- left out, as the day summary the analyses' pages read leaves it out.
-- Kept as the day summary is kept: inserts through the journal's insert trigger and
-- the fold (ix_summarytriggers.sql), deletes per statement (only the rows already
-- folded, kv_QueueFoldedLinesSql), changes of the summed or keyed columns per row.

-- The statement that adds (sign 1) or takes away (sign -1) the kind 1 to 5 rows of
-- `source` (a table or subquery with the journal's columns, alias c).
create or replace function kv_GoodsYearSql(source text, sign int)
returns text
language sql immutable as $kv$
  select 'insert into kv_GoodsYearSum as y (Yr, Wh, W_Name, Zt, P_ID, n, '
    || (select string_agg('q' || m, ', ' order by m) from generate_series(1, 12) m) || ', '
    || (select string_agg('v' || m, ', ' order by m) from generate_series(1, 12) m) || ')'
    ' select x.Yr, 1 - grouping(x.W_Name), case when grouping(x.W_Name) = 1 then '''' else x.W_Name end, x.Zt, x.P_ID, '
    || sign || ' * count(*), '
    || (select string_agg(sign || ' * coalesce(sum(x.q) filter (where x.m = ''' || lpad(m::text, 2, '0') || '''), 0)', ', ' order by m)
          from generate_series(1, 12) m) || ', '
    || (select string_agg(sign || ' * coalesce(sum(x.v) filter (where x.m = ''' || lpad(m::text, 2, '0') || '''), 0)', ', ' order by m)
          from generate_series(1, 12) m)
    || ' from (select coalesce(left(c.Date_Time, 4), '''') as Yr, substr(c.Date_Time, 6, 2) as m,'
    ' coalesce(c.W_Name, '''') as W_Name, c.Zt, coalesce(c.P_ID, '''') as P_ID, coalesce(c.Unit_SL, 0) as q,'
    ' coalesce(kv_LineAmount(c.Dj, c.Sl, c.dzl), 0) as v'
    ' from ' || source || ' c where c.Zt in (1, 2, 3, 4, 5) and coalesce(c.wx_zt, 0) <> 1) x'
    ' group by grouping sets ((x.Yr, x.Zt, x.P_ID), (x.Yr, x.W_Name, x.Zt, x.P_ID)) order by 1, 2, 3, 4, 5'
    ' on conflict (Yr, Wh, W_Name, Zt, P_ID) do update set n = y.n + excluded.n, '
    || (select string_agg(c || m || ' = y.' || c || m || ' + excluded.' || c || m, ', ' order by c, m)
          from generate_series(1, 12) m cross join (values ('q'), ('v')) k(c))
$kv$;
GO
-- The keys the rows of `source` (alias o) move, for taking away rows that came back
-- to nothing.
create or replace function kv_GoodsYearEmptiedSql(source text)
returns text
language sql immutable as $kv$
  select 'delete from kv_GoodsYearSum y using (select distinct coalesce(left(o.Date_Time, 4), '''') as Yr,'
    ' coalesce(o.P_ID, '''') as P_ID, o.Zt from ' || source || ' o where o.Zt in (1, 2, 3, 4, 5)) k'
    ' where y.Yr = k.Yr and y.Zt = k.Zt and y.P_ID = k.P_ID and y.n <= 0'
$kv$;
GO
do $kv$
begin
  execute format($f$
create or replace function kv_GoodsYear_statement()
returns trigger
language plpgsql as $body$
begin
  if TG_OP = 'INSERT' then
    if exists (select 1 from kv_new_rows where Zt in (1, 2, 3, 4, 5)) then
      %s;
    end if;
  elsif TG_OP = 'DELETE' then
    if exists (select 1 from %s f where f.Zt in (1, 2, 3, 4, 5)) then
      %s;
      %s;
    end if;
  elsif TG_OP = 'TRUNCATE' then
    truncate kv_GoodsYearSum;
  end if;
  return null;
end
$body$$f$, kv_GoodsYearSql('kv_new_rows', 1), kv_QueueFoldedLinesSql('kv_old_rows'), kv_GoodsYearSql(kv_QueueFoldedLinesSql('kv_old_rows'), -1),
           kv_GoodsYearEmptiedSql('kv_old_rows'));
end
$kv$;
GO
-- A changed line (another goods code, warehouse, date or amount) leaves its old key
-- and enters its new one.
do $kv$
begin
  execute format($f$
create or replace function kv_GoodsYear_row()
returns trigger
language plpgsql as $body$
begin
  if old.Zt in (1, 2, 3, 4, 5) then
    execute kv_GoodsYearSql('(select ($1::StockChange).*)', -1) using old;
  end if;
  if new.Zt in (1, 2, 3, 4, 5) then
    execute kv_GoodsYearSql('(select ($1::StockChange).*)', 1) using new;
  end if;
  %s;
  return null;
end
$body$$f$, kv_GoodsYearEmptiedSql('(select old.Date_Time, old.P_ID, old.Zt)'));
end
$kv$;
GO
-- The table, filled from the journal when it is made (or made anew when its rules
-- change), and the triggers, in one step. The fill holds the journal against writers;
-- kv_LockForBuild waits for a moment between them instead of failing them. The key
-- leads with the year, the scope and the warehouse, so a footer reads its year's rows
-- of all warehouses or of one, goods by goods.
do $kv$
declare
  c_version constant text := 'goods year 1';
begin
  if coalesce(obj_description(to_regclass('kv_goodsyearsum'), 'pg_class'), '') <> c_version then
    perform kv_LockForBuild(array['lock table StockChange in share mode']);
    -- rows still queued for the kept figures are added first: the fill below counts them
    if to_regproc('kv_sumfold') is not null then
      perform kv_SumFold();
    end if;
    drop table if exists kv_GoodsYearSum;
    execute 'create table kv_GoodsYearSum (
      Yr varchar(4) collate "C" not null,
      Wh smallint not null,
      W_Name varchar(100) collate "C" not null,
      Zt int not null,
      P_ID varchar(50) collate "C" not null,
      n integer not null default 0, '
      || (select string_agg(c || m || ' numeric(19,4) not null default 0', ', ' order by c, m)
            from generate_series(1, 12) m cross join (values ('q'), ('v')) k(c))
      || ', primary key (Yr, Wh, W_Name, Zt, P_ID))';
    execute kv_GoodsYearSql('StockChange', 1);
    analyze kv_GoodsYearSum;
    execute format('comment on table kv_GoodsYearSum is %L', c_version);
  end if;
  -- named to fire after the goods months' triggers, in the order the fold
  -- (ix_summarytriggers.sql) adds the figures
  create or replace trigger kv_unityear_delete after delete on StockChange
    referencing old table as kv_old_rows for each statement execute function kv_GoodsYear_statement();
  create or replace trigger kv_unityear_truncate after truncate on StockChange
    for each statement execute function kv_GoodsYear_statement();
  create or replace trigger kv_unityear_update
    after update of Zt, P_ID, W_Name, Date_Time, Unit_SL, Dj, Sl, dzl, wx_zt
    on StockChange
    for each row
    when ((old.Zt in (1, 2, 3, 4, 5) or new.Zt in (1, 2, 3, 4, 5))
          and (old.Zt, old.P_ID, old.W_Name, left(old.Date_Time, 7), old.Unit_SL, old.Dj, old.Sl, old.dzl, old.wx_zt)
          is distinct from
              (new.Zt, new.P_ID, new.W_Name, left(new.Date_Time, 7), new.Unit_SL, new.Dj, new.Sl, new.dzl, new.wx_zt))
    execute function kv_GoodsYear_row();
end
$kv$;
GO
