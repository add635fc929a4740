-- The stock journal summed per day, goods, warehouse and movement kind, for the
-- period stock summary (p_S_Stock3): a year of movements is read from here instead
-- of row by row from StockChange. The triggers below keep it inside the transaction
-- that writes the journal (inserts and deletes per statement, updates of the summed
-- columns per row), so it is exact whenever the journal is. Repair labour rows
-- (wx_zt = 1) are not summed. Per journal row, every amount is a line amount
-- (kv_LineAmount) or the line's exact cost (CB_JE; Cb x Sl for rows without it):
--   q    the quantity the summary shows for the kind (Unit_SL with its sign for
--        kinds 2, 4, 8, 10; Sl for 11 to 14; |Unit_SL| otherwise)
--   v    the amount it shows (Sl x Dj; a sale Dj x Sl x dzl; repair use at cost;
--        |Sl| x Dj otherwise)
--   w    the cost of a sale, 0 for other kinds
--   dsl  the change of stock in base units (in +, out -)
--   dje  the change of stock value (in at price, out at cost)
--   n    the number of journal rows summed (a row that drops to 0 is removed)
--   sq   the quantity in base units as the line stores it (Unit_SL, signed)
--   sv   the line amount as the line stores it (Dj x Sl x dzl, signed)
--   sw   the line's cost as it stores it (CB_JE, else Cb x Sl; signed)
--   sa   the line amount at full price with the stored sign (Dj x Sl)
--   sd   the line amount with its discount, unsigned (Dj x |Sl| x dzl)
-- The signed columns serve the sales and purchase reports, which add returns with
-- their own sign; sa and sd the business report's in and out values of every kind.

-- The journal rows of `source` (a table or subquery with StockChange's columns,
-- alias c) with the figures above (Day, P_ID, W_Name, Zt, q, v, w, dsl, dje, sq,
-- sv, sw, sa, sd) and sl, the line's quantity as it stores it (Sl, signed; the period
-- summary keeps it), one per journal row, repair labour left out: the one rule every
-- summary of the journal sums.
create or replace function kv_StockMoveSql(source text)
returns text
language sql immutable as $kv$
  select 'select coalesce(left(c.Date_Time, 10), '''') as Day, coalesce(c.P_ID, '''') as P_ID,'
    ' coalesce(c.W_Name, '''') as W_Name, c.Zt,'
    ' coalesce(case when c.Zt in (2, 4, 8, 10) then c.Unit_SL when c.Zt in (11, 12, 13, 14) then c.Sl'
    '  else abs(c.Unit_SL) end, 0) as q,'
    ' coalesce(case when c.Zt in (2, 8, 10) then kv_LineAmount(c.Dj, c.Sl)'
    '  when c.Zt = 4 then kv_LineAmount(c.Dj, c.Sl, c.dzl)'
    '  when c.Zt = 6 then coalesce(abs(c.CB_JE), round(c.Cb * abs(c.Sl), 4)) else kv_LineAmount(c.Dj, abs(c.Sl)) end, 0) as v,'
    ' coalesce(case when c.Zt = 4 then coalesce(c.CB_JE, round(c.Cb * c.Sl, 4)) else 0 end, 0) as w,'
    ' coalesce(case when c.Zt in (1, 2, 5, 8, 10, 12, 13) then abs(c.Unit_SL) when c.Zt = 4 then -c.Unit_SL'
    '  when c.Zt in (3, 6, 7, 9, 11, 14) then -abs(c.Unit_SL) else 0 end, 0) as dsl,'
    ' coalesce(case when c.Zt in (1, 2, 5, 8, 10, 12, 13) then kv_LineAmount(c.Dj, abs(c.Sl))'
    '  when c.Zt = 4 then -coalesce(c.CB_JE, round(c.Cb * c.Sl, 4))'
    '  when c.Zt in (3, 6, 7, 9, 11, 14) then -coalesce(abs(c.CB_JE), round(c.Cb * abs(c.Sl), 4)) else 0 end, 0) as dje,'
    ' coalesce(c.Unit_SL, 0) as sq, coalesce(kv_LineAmount(c.Dj, c.Sl, c.dzl), 0) as sv,'
    ' coalesce(c.CB_JE, round(c.Cb * c.Sl, 4), 0) as sw,'
    ' coalesce(kv_LineAmount(c.Dj, c.Sl), 0) as sa, coalesce(kv_LineAmount(c.Dj, abs(c.Sl), c.dzl), 0) as sd,'
    ' coalesce(c.Sl, 0) as sl'
    ' from ' || source || ' c where c.Zt is not null and coalesce(c.wx_zt, 0) <> 1'
$kv$;
GO
-- The statement that adds (sign 1) or takes away (sign -1) the rows of `source`
-- (a table or subquery with StockChange's columns, alias c) to the summary.
create or replace function kv_StockDaySumSql(source text, sign int)
returns text
language sql immutable as $kv$
  select 'insert into StockDaySum as d (Day, P_ID, W_Name, Zt, n, q, v, w, dsl, dje, sq, sv, sw, sa, sd)'
    ' select x.Day, x.P_ID, x.W_Name, x.Zt, ' || sign || ' * count(*), ' || sign || ' * sum(x.q), '
    || sign || ' * sum(x.v), ' || sign || ' * sum(x.w), ' || sign || ' * sum(x.dsl), ' || sign || ' * sum(x.dje), '
    || sign || ' * sum(x.sq), ' || sign || ' * sum(x.sv), ' || sign || ' * sum(x.sw), '
    || sign || ' * sum(x.sa), ' || sign || ' * sum(x.sd)'
    ' from (' || kv_StockMoveSql(source) || ') x'
    ' group by x.Day, x.P_ID, x.W_Name, x.Zt order by x.Day, x.P_ID, x.W_Name, x.Zt'
    ' on conflict (Day, P_ID, W_Name, Zt) do update set n = d.n + excluded.n, q = d.q + excluded.q,'
    ' v = d.v + excluded.v, w = d.w + excluded.w, dsl = d.dsl + excluded.dsl, dje = d.dje + excluded.dje,'
    ' sq = d.sq + excluded.sq, sv = d.sv + excluded.sv, sw = d.sw + excluded.sw,'
    ' sa = d.sa + excluded.sa, sd = d.sd + excluded.sd'
$kv$;
GO
-- A summary made before the signed columns or sa and sd existed gets them here and
-- is summed anew from the journal once, in the same pass, so its rows never hold
-- zeros in place of figures. This comes before the triggers' functions are replaced,
-- so no posting ever runs the new statements against a table without the columns.
do $kv$
begin
  if to_regclass('stockdaysum') is not null
     and not exists (select 1 from information_schema.columns
                      where table_name = 'stockdaysum' and column_name = 'sd' and table_schema = current_schema()) then
    lock table StockChange in share mode;
    alter table StockDaySum add column if not exists sq numeric(19,4) not null default 0;
    alter table StockDaySum add column if not exists sv numeric(19,4) not null default 0;
    alter table StockDaySum add column if not exists sw numeric(19,4) not null default 0;
    alter table StockDaySum add column if not exists sa numeric(19,4) not null default 0;
    alter table StockDaySum add column if not exists sd numeric(19,4) not null default 0;
    truncate StockDaySum;
    execute kv_StockDaySumSql('StockChange', 1);
    analyze StockDaySum;
  end if;
end
$kv$
GO
-- Inserted and deleted journal rows, per statement (a document's lines are one insert;
-- inserts reach the summary through the journal's one insert trigger,
-- ix_summarytriggers.sql, with the same statement: the insert branch serves a database
-- whose single trigger is still in place until then). The function is written out from
-- kv_StockDaySumSql, so its statements are static: planned once per session instead
-- of at every posting.
do $kv$
begin
  execute format($f$
create or replace function kv_StockDaySum_statement()
returns trigger
language plpgsql as $body$
begin
  if TG_OP = 'INSERT' then
    %s;
  elsif TG_OP = 'DELETE' then
    if exists (select 1 from %s f) then
      %s;
      delete from StockDaySum d
       using (select distinct coalesce(left(o.Date_Time, 10), '') as Day, coalesce(o.P_ID, '') as P_ID,
                     coalesce(o.W_Name, '') as W_Name, o.Zt from kv_old_rows o) k
       where d.Day = k.Day and d.P_ID = k.P_ID and d.W_Name = k.W_Name and d.Zt = k.Zt and d.n <= 0;
    end if;
  elsif TG_OP = 'TRUNCATE' then
    truncate StockDaySum;
  end if;
  return null;
end
$body$$f$, kv_StockDaySumSql('kv_new_rows', 1), kv_QueueFoldedLinesSql('kv_old_rows'), kv_StockDaySumSql(kv_QueueFoldedLinesSql('kv_old_rows'), -1));
end
$kv$;
GO
-- A journal row whose summed columns change (a renamed goods code or warehouse, a
-- corrected line) leaves its old place and enters its new one.
create or replace function kv_StockDaySum_row()
returns trigger
language plpgsql as $kv$
begin
  execute kv_StockDaySumSql('(select ($1::StockChange).*)', -1) using old;
  execute kv_StockDaySumSql('(select ($1::StockChange).*)', 1) using new;
  delete from StockDaySum d
   where d.n <= 0 and d.Day = coalesce(left(old.Date_Time, 10), '') and d.P_ID = coalesce(old.P_ID, '')
     and d.W_Name = coalesce(old.W_Name, '') and d.Zt = old.Zt;
  return null;
end
$kv$;
GO
-- The table, filled from the journal when it is made (or made anew when its rules
-- changed), and the triggers, in one step: the summary never exists without them (the
-- insert trigger, on the journal, stays in place while the table is made anew).
-- Days are compared byte by byte ("yyyy-mm-dd"). The key serves short periods by
-- day; a second index leads with the goods and holds the sums, so a long period of
-- all goods is summed in goods order straight from it (no sort, no table visits).
do $kv$
declare
  c_version constant text := 'stock day summary 3';
begin
  if coalesce(obj_description(to_regclass('stockdaysum'), 'pg_class'), '') <> c_version then
    lock table StockChange in share mode;
    -- rows still queued for the kept figures are added first: the fill below counts them
    if to_regproc('kv_sumfold') is not null then
      perform kv_SumFold();
    end if;
    drop table if exists StockDaySum;
    create table StockDaySum (
      Day varchar(10) collate "C" not null,
      P_ID varchar(50) not null,
      W_Name varchar(100) not null,
      Zt int not null,
      n integer not null default 0,
      q numeric(19,4) not null default 0,
      v numeric(19,4) not null default 0,
      w numeric(19,4) not null default 0,
      dsl numeric(19,4) not null default 0,
      dje numeric(19,4) not null default 0,
      sq numeric(19,4) not null default 0,
      sv numeric(19,4) not null default 0,
      sw numeric(19,4) not null default 0,
      sa numeric(19,4) not null default 0,
      sd numeric(19,4) not null default 0,
      primary key (Day, P_ID, W_Name, Zt)
    );
    create index stockdaysum_goods on StockDaySum (P_ID, Day) include (W_Name, Zt, q, v, w, dsl, dje);
    execute kv_StockDaySumSql('StockChange', 1);
    analyze StockDaySum;
    execute format('comment on table StockDaySum is %L', c_version);
  end if;
  create or replace trigger kv_stockdaysum_delete after delete on StockChange
    referencing old table as kv_old_rows for each statement execute function kv_StockDaySum_statement();
  create or replace trigger kv_stockdaysum_truncate after truncate on StockChange
    for each statement execute function kv_StockDaySum_statement();
  create or replace trigger kv_stockdaysum_update
    after update of Zt, P_ID, W_Name, Date_Time, Sl, Unit_SL, Dj, Cb, CB_JE, dzl, wx_zt on StockChange
    for each row
    when ((old.Zt, old.P_ID, old.W_Name, left(old.Date_Time, 10), old.Sl, old.Unit_SL, old.Dj, old.Cb, old.CB_JE, old.dzl,
           old.wx_zt)
          is distinct from
          (new.Zt, new.P_ID, new.W_Name, left(new.Date_Time, 10), new.Sl, new.Unit_SL, new.Dj, new.Cb, new.CB_JE, new.dzl,
           new.wx_zt))
    execute function kv_StockDaySum_row();
end
$kv$;
GO
