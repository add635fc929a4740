-- Opening stock, purchase, purchase return, sale and sale return lines (journal kinds
-- 1 to 5) summed per month ("yyyy-mm"), goods item, line unit (T_P_Unit, '' when none)
-- and kind in kv_GoodsUnitMonth, so that the document queries' summary, line footers
-- and class tabs and the monthly analyses' footers read a year or all time from the
-- kept months plus the days at the edges instead of every line. Sums per key:
--   n   lines               q   Σ Sl                  uq  Σ Unit_SL (base units)
--   aq  Σ |Sl|              v   Σ kv_LineAmount(Dj, Sl, dzl)
--   av  Σ kv_LineAmount(Dj, |Sl|, dzl)                a   Σ kv_LineAmount(Dj, Sl)
--   dq  Σ Dj × |Sl| (exact, for the quantity-weighted average price)
--   w   Σ line cost (CB_JE, else Cb × Sl)             c   Σ round(Sl × Cb, 4)
--   r   Σ round((Dj × dzl − Cb) × Sl, 4) (the sales lines' profit)
-- Triggers on the journal keep it inside the transaction that writes the lines:
-- inserts (the journal's one insert trigger, ix_summarytriggers.sql) and deletes per
-- statement, changes of the summed or keyed columns per row, each behind the guards
-- of its keys (kv_GoodsMonthGuardSql).
-- The readers (backoffice/reports/engine/salesums) use the same expressions on the
-- journal's edge days, so both ways give the same figures.

-- The statement that adds (sign 1) or takes away (sign -1) the kind 1 to 5 rows of
-- `source` (a table or subquery with the journal's columns, alias c) to `tbl`, a table
-- of these sums keyed by `keycol` (the first `keylen` characters of the line's date: 7
-- a month, 4 a year), goods item, line unit and kind.
create or replace function kv_GoodsUnitSumSql(source text, sign int, tbl text, keycol text, keylen int)
returns text
language sql immutable as $kv$
  select 'insert into ' || tbl || ' as g (' || keycol || ', P_ID, Unit, Zt, n, q, uq, aq, v, av, a, dq, w, c, r)'
    ' select coalesce(left(c.Date_Time, ' || keylen || '), ''''), coalesce(c.P_ID, ''''), coalesce(c.T_P_Unit, ''''), c.Zt, '
    || sign || ' * count(*), '
    || sign || ' * coalesce(sum(c.Sl), 0), '
    || sign || ' * coalesce(sum(c.Unit_SL), 0), '
    || sign || ' * coalesce(sum(abs(c.Sl)), 0), '
    || sign || ' * coalesce(sum(kv_LineAmount(c.Dj, c.Sl, c.dzl)), 0), '
    || sign || ' * coalesce(sum(kv_LineAmount(c.Dj, abs(c.Sl), c.dzl)), 0), '
    || sign || ' * coalesce(sum(kv_LineAmount(c.Dj, c.Sl)), 0), '
    || sign || ' * coalesce(sum(c.Dj * abs(c.Sl)), 0), '
    || sign || ' * coalesce(sum(coalesce(c.CB_JE, round(c.Cb * c.Sl, 4))), 0), '
    || sign || ' * coalesce(sum(round(c.Sl * coalesce(c.Cb, 0), 4)), 0), '
    || sign || ' * coalesce(sum(round((c.Dj * coalesce(c.dzl, 1) - coalesce(c.Cb, 0)) * c.Sl, 4)), 0)'
    ' from ' || source || ' c where c.Zt in (1, 2, 3, 4, 5)'
    ' group by 1, 2, 3, 4 order by 1, 2, 3, 4'
    ' on conflict (' || keycol || ', P_ID, Unit, Zt) do update set n = g.n + excluded.n, q = g.q + excluded.q,'
    ' uq = g.uq + excluded.uq, aq = g.aq + excluded.aq, v = g.v + excluded.v, av = g.av + excluded.av,'
    ' a = g.a + excluded.a, dq = g.dq + excluded.dq, w = g.w + excluded.w, c = g.c + excluded.c, r = g.r + excluded.r'
$kv$;
GO
-- The columns of such a table after its date key, as a create table lists them.
create or replace function kv_GoodsUnitSumColumns()
returns text
language sql immutable as $kv$
  select 'P_ID varchar(50) collate "C" not null, Unit varchar(50) collate "C" not null, Zt int not null,'
    ' n integer not null default 0, q numeric(19,4) not null default 0, uq numeric(19,4) not null default 0,'
    ' aq numeric(19,4) not null default 0, v numeric(19,4) not null default 0, av numeric(19,4) not null default 0,'
    ' a numeric(19,4) not null default 0, dq numeric not null default 0, w numeric(19,4) not null default 0,'
    ' c numeric(19,4) not null default 0, r numeric(19,4) not null default 0'
$kv$;
GO
-- The same for the goods-month summary.
create or replace function kv_GoodsMonthSql(source text, sign int)
returns text
language sql immutable as $kv$
  select kv_GoodsUnitSumSql(source, sign, 'kv_GoodsUnitMonth', 'Mon', 7)
$kv$;
GO
-- The guards of the rows that lines of `source` (alias c) move, taken in one ordered
-- pass (a PL/pgSQL statement): a transaction-level advisory lock per month, goods item
-- and kind, whatever the unit. Every writer takes them before it touches the rows, so
-- two writers never hold rows each other wants.
create or replace function kv_GoodsMonthGuardSql(source text)
returns text
language sql immutable as $kv$
  select 'perform count(*) from (select pg_advisory_xact_lock(1263944517, g.k) from (select distinct'
    ' hashtext(coalesce(left(c.Date_Time, 7), '''') || chr(9) || coalesce(c.P_ID, '''') || chr(9) || c.Zt) as k'
    ' from ' || source || ' c where c.Zt in (1, 2, 3, 4, 5) order by 1) g) z'
$kv$;
GO
do $kv$
begin
  execute format($f$
create or replace function kv_GoodsMonth_statement()
returns trigger
language plpgsql as $body$
begin
  if TG_OP = 'INSERT' then
    if exists (select 1 from kv_new_rows where Zt in (1, 2, 3, 4, 5)) then
      %s;
      %s;
    end if;
  elsif TG_OP = 'DELETE' then
    if exists (select 1 from %s f where f.Zt in (1, 2, 3, 4, 5)) then
      %s;
      %s;
      delete from kv_GoodsUnitMonth g
       using (select distinct coalesce(left(o.Date_Time, 7), '') as Mon from kv_old_rows o where o.Zt in (1, 2, 3, 4, 5)) k
       where g.Mon = k.Mon and g.n <= 0;
    end if;
  elsif TG_OP = 'TRUNCATE' then
    truncate kv_GoodsUnitMonth;
  end if;
  return null;
end
$body$$f$, kv_GoodsMonthGuardSql('kv_new_rows'), kv_GoodsMonthSql('kv_new_rows', 1), kv_QueueFoldedLinesSql('kv_old_rows'),
           kv_GoodsMonthGuardSql(kv_QueueFoldedLinesSql('kv_old_rows')), kv_GoodsMonthSql(kv_QueueFoldedLinesSql('kv_old_rows'), -1));
end
$kv$;
GO
-- A changed line (another goods code, unit, date or price) leaves its old key and
-- enters its new one.
do $kv$
begin
  execute format($f$
create or replace function kv_GoodsMonth_row()
returns trigger
language plpgsql as $body$
begin
  %s;
  if old.Zt in (1, 2, 3, 4, 5) then
    execute kv_GoodsMonthSql('(select ($1::StockChange).*)', -1) using old;
  end if;
  if new.Zt in (1, 2, 3, 4, 5) then
    execute kv_GoodsMonthSql('(select ($1::StockChange).*)', 1) using new;
  end if;
  delete from kv_GoodsUnitMonth where Mon = coalesce(left(old.Date_Time, 7), '') and n <= 0;
  return null;
end
$body$$f$, kv_GoodsMonthGuardSql('(select * from (values (old.Date_Time, old.P_ID, old.Zt), (new.Date_Time, new.P_ID, new.Zt))'
                                 ' v (Date_Time, P_ID, Zt))'));
end
$kv$;
GO
-- The table, filled from the journal when it is made (or made anew when its rules
-- change), and the triggers, in one step. The fill holds the journal against writers;
-- kv_LockForBuild waits for a moment between them instead of failing them.
-- A table of the same version made before it held opening stock (no kinds mark on its
-- Zt column) gets the kind 1 rows summed from the journal once instead, under the same
-- lock: they are removed and added anew, so rows that triggers of this script kept in
-- the meantime are not counted twice.
do $kv$
declare
  c_version constant text := 'goods unit month 1';
  c_kinds constant text := 'kinds 1 to 5';
begin
  if coalesce(obj_description(to_regclass('kv_goodsunitmonth'), 'pg_class'), '') = c_version
     and coalesce(col_description(to_regclass('kv_goodsunitmonth'),
                                  (select attnum from pg_attribute
                                    where attrelid = to_regclass('kv_goodsunitmonth') and attname = 'zt')), '') <> c_kinds then
    perform kv_LockForBuild(array['lock table StockChange in share mode']);
    delete from kv_GoodsUnitMonth where Zt = 1;
    execute kv_GoodsMonthSql('(select * from StockChange where Zt = 1)', 1);
    execute format('comment on column kv_GoodsUnitMonth.Zt is %L', c_kinds);
  end if;
  if coalesce(obj_description(to_regclass('kv_goodsunitmonth'), 'pg_class'), '') <> c_version then
    perform kv_LockForBuild(array['lock table StockChange in share mode']);
    -- rows still queued for the kept figures are added first: the fill below counts them
    if to_regproc('kv_sumfold') is not null then
      perform kv_SumFold();
    end if;
    drop table if exists kv_GoodsUnitMonth;
    execute 'create table kv_GoodsUnitMonth (Mon varchar(7) collate "C" not null, ' || kv_GoodsUnitSumColumns()
      || ', primary key (Mon, P_ID, Unit, Zt))';
    execute kv_GoodsMonthSql('StockChange', 1);
    analyze kv_GoodsUnitMonth;
    execute format('comment on table kv_GoodsUnitMonth is %L', c_version);
    execute format('comment on column kv_GoodsUnitMonth.Zt is %L', c_kinds);
  end if;
  -- named to fire after the other summaries' triggers, in the order the fold
  -- (ix_summarytriggers.sql) takes their rows and these guards
  create or replace trigger kv_unitmonth_delete after delete on StockChange
    referencing old table as kv_old_rows for each statement execute function kv_GoodsMonth_statement();
  create or replace trigger kv_unitmonth_truncate after truncate on StockChange
    for each statement execute function kv_GoodsMonth_statement();
  create or replace trigger kv_unitmonth_update
    after update of Zt, P_ID, T_P_Unit, Date_Time, Sl, Unit_SL, Dj, Cb, CB_JE, dzl
    on StockChange
    for each row
    when ((old.Zt in (1, 2, 3, 4, 5) or new.Zt in (1, 2, 3, 4, 5))
          and (old.Zt, old.P_ID, old.T_P_Unit, left(old.Date_Time, 7), old.Sl, old.Unit_SL, old.Dj, old.Cb, old.CB_JE, old.dzl)
          is distinct from
              (new.Zt, new.P_ID, new.T_P_Unit, left(new.Date_Time, 7), new.Sl, new.Unit_SL, new.Dj, new.Cb, new.CB_JE, new.dzl))
    execute function kv_GoodsMonth_row();
end
$kv$;
GO
