-- The stock journal summed per warehouse and movement kind, for each day (Lvl 0,
-- Day "yyyy-mm-dd") and each month (Lvl 1, Day "yyyy-mm"): the footers of the
-- period stock summary (p_S_Stock3 over every goods item) add a few hundred of these
-- rows instead of every goods item's day rows. Same figures as StockDaySum (one rule,
-- kv_StockMoveSql), kept by triggers on StockChange inside the transaction that
-- writes the journal, so it is exact whenever the journal is.
-- A posting adds to the rows of a slot no other open transaction writes (the first
-- slot whose transaction-level advisory lock it can take, see kv_StockPeriodSlot):
-- counters posting at the same time in one warehouse write different rows instead of
-- waiting for one another on a single row of the day. There are as many slots as
-- transactions ever wrote the journal at once; readers add the slots up. Rows are
-- never removed (a day has at most one per warehouse, kind and slot).
-- Per row, beside the day summary's n, q, v, w, dsl and dje: sl, the lines' quantity
-- as they store it (Σ Sl, signed), for the receipt footers of the purchase price
-- analysis (a receipt's v is Σ Dj × Sl).

-- The statement that adds (sign 1) or takes away (sign -1) the rows of `source`
-- (StockChange's columns, alias c) in slot `slot` (an SQL expression).
create or replace function kv_StockPeriodSumSql(source text, sign int, slot text)
returns text
language sql immutable as $kv$
  select 'insert into StockPeriodSum as d (Lvl, Day, W_Name, Zt, Slot, n, q, v, w, dsl, dje, sl)'
    ' select k.Lvl, k.Day, x.W_Name, x.Zt, ' || slot || ', ' || sign || ' * count(*), ' || sign || ' * sum(x.q), '
    || sign || ' * sum(x.v), ' || sign || ' * sum(x.w), ' || sign || ' * sum(x.dsl), ' || sign || ' * sum(x.dje), '
    || sign || ' * sum(x.sl)'
    ' from (' || kv_StockMoveSql(source) || ') x'
    ' cross join lateral (select 0 as Lvl, x.Day union all select 1, left(x.Day, 7) where char_length(x.Day) = 10) k'
    ' group by k.Lvl, k.Day, x.W_Name, x.Zt order by k.Lvl, k.Day, x.W_Name, x.Zt'
    ' on conflict (Lvl, Day, W_Name, Zt, Slot) do update set n = d.n + excluded.n, q = d.q + excluded.q,'
    ' v = d.v + excluded.v, w = d.w + excluded.w, dsl = d.dsl + excluded.dsl, dje = d.dje + excluded.dje,'
    ' sl = d.sl + excluded.sl'
$kv$;
GO
-- The slot of the calling transaction: the lowest one whose lock is free or already
-- its own, held until the transaction ends.
create or replace function kv_StockPeriodSlot()
returns smallint
language plpgsql volatile as $kv$
declare
  v_slot int := 0;
begin
  while not pg_try_advisory_xact_lock(1263944530, v_slot) loop
    v_slot := v_slot + 1;
  end loop;
  return v_slot;
end
$kv$;
GO
-- A summary made before it kept sl gets the column (zeros) and loses its version mark,
-- before the statements below that write the column replace the ones in place: the
-- step that makes the table then makes it anew from the journal, once.
do $kv$
begin
  if to_regclass('stockperiodsum') is not null
     and not exists (select 1 from information_schema.columns
                      where table_name = 'stockperiodsum' and column_name = 'sl' and table_schema = current_schema()) then
    alter table StockPeriodSum add column if not exists sl numeric(19,4) not null default 0;
    comment on table StockPeriodSum is null;
  end if;
end
$kv$
GO
-- Inserted and deleted journal rows, per statement (inserts through the journal's one
-- insert trigger, ix_summarytriggers.sql, as for the day summary); static statements
-- (planned once per session).
do $kv$
begin
  execute format($f$
create or replace function kv_StockPeriodSum_statement()
returns trigger
language plpgsql as $body$
declare
  v_slot smallint;
begin
  if TG_OP = 'INSERT' then
    v_slot := kv_StockPeriodSlot();
    %s;
  elsif TG_OP = 'DELETE' then
    if exists (select 1 from %s f) then
      v_slot := kv_StockPeriodSlot();
      %s;
    end if;
  elsif TG_OP = 'TRUNCATE' then
    truncate StockPeriodSum;
  end if;
  return null;
end
$body$$f$, kv_StockPeriodSumSql('kv_new_rows', 1, 'v_slot'), kv_QueueFoldedLinesSql('kv_old_rows'),
           kv_StockPeriodSumSql(kv_QueueFoldedLinesSql('kv_old_rows'), -1, 'v_slot'));
end
$kv$;
GO
-- A journal row whose summed columns change leaves its old place and enters its new one.
create or replace function kv_StockPeriodSum_row()
returns trigger
language plpgsql as $kv$
declare
  v_slot smallint := kv_StockPeriodSlot();
begin
  execute kv_StockPeriodSumSql('(select ($1::StockChange).*)', -1, '$2') using old, v_slot;
  execute kv_StockPeriodSumSql('(select ($1::StockChange).*)', 1, '$2') using new, v_slot;
  return null;
end
$kv$;
GO
-- The table, filled when it is made, and its triggers, in one step.
do $kv$
declare
  c_version constant text := 'stock period summary 1';
begin
  if coalesce(obj_description(to_regclass('stockperiodsum'), 'pg_class'), '') <> c_version then
    lock table StockChange in share mode;
    -- rows still queued for the kept figures are added first: the fill below counts them
    if to_regproc('kv_sumfold') is not null then
      perform kv_SumFold();
    end if;
    drop table if exists StockPeriodSum;
    create table StockPeriodSum (
      Lvl smallint not null,
      Day varchar(10) collate "C" not null,
      W_Name varchar(100) not null,
      Zt int not null,
      Slot smallint not null,
      n integer not null default 0,
      q numeric(19,4) not null default 0,
      v numeric(19,4) not null default 0,
      w numeric(19,4) not null default 0,
      dsl numeric(19,4) not null default 0,
      dje numeric(19,4) not null default 0,
      sl numeric(19,4) not null default 0,
      primary key (Lvl, Day, W_Name, Zt, Slot)
    );
    -- the days from the journal by the one rule of its figures (the day summary keeps
    -- no sl), then the months from the days: one pass of the journal, grouped in memory
    perform set_config('work_mem', '256MB', true);
    execute 'insert into StockPeriodSum (Lvl, Day, W_Name, Zt, Slot, n, q, v, w, dsl, dje, sl)'
      ' select 0, x.Day, x.W_Name, x.Zt, 0, count(*), sum(x.q), sum(x.v), sum(x.w), sum(x.dsl), sum(x.dje), sum(x.sl)'
      ' from (' || kv_StockMoveSql('StockChange') || ') x group by x.Day, x.W_Name, x.Zt';
    insert into StockPeriodSum (Lvl, Day, W_Name, Zt, Slot, n, q, v, w, dsl, dje, sl)
    select 1, left(d.Day, 7), d.W_Name, d.Zt, 0, sum(d.n), sum(d.q), sum(d.v), sum(d.w), sum(d.dsl), sum(d.dje), sum(d.sl)
      from StockPeriodSum d
     where d.Lvl = 0 and char_length(d.Day) = 10
     group by 2, 3, 4;
    analyze StockPeriodSum;
    execute format('comment on table StockPeriodSum is %L', c_version);
  end if;
  create or replace trigger kv_stockperiodsum_delete after delete on StockChange
    referencing old table as kv_old_rows for each statement execute function kv_StockPeriodSum_statement();
  create or replace trigger kv_stockperiodsum_truncate after truncate on StockChange
    for each statement execute function kv_StockPeriodSum_statement();
  create or replace trigger kv_stockperiodsum_update
    after update of Zt, W_Name, Date_Time, Sl, Unit_SL, Dj, Cb, CB_JE, dzl, wx_zt on StockChange
    for each row
    when ((old.Zt, old.W_Name, left(old.Date_Time, 10), old.Sl, old.Unit_SL, old.Dj, old.Cb, old.CB_JE, old.dzl, old.wx_zt)
          is distinct from
          (new.Zt, new.W_Name, left(new.Date_Time, 10), new.Sl, new.Unit_SL, new.Dj, new.Cb, new.CB_JE, new.dzl, new.wx_zt))
    execute function kv_StockPeriodSum_row();
end
$kv$;
GO
-- The rows that together hold the days d with lo <= d (lo < d when not lo_included)
-- and d <= hi, in the warehouses `wares` (null: all): the month rows of the whole
-- months, the day rows of the days at either end. Each slot's row as it lies; the
-- readers add them up.
create or replace function kv_StockPeriodSumRows(lo text, lo_included boolean, hi text, wares varchar[])
returns table (Lvl smallint, Day varchar, W_Name varchar, Zt int, n integer, q numeric, v numeric, w numeric,
               dsl numeric, dje numeric, sl numeric)
language plpgsql stable as $kv$
declare
  v_m1 text := 'z';   -- the first and last whole month; none when m1 > m2
  v_m2 text := '';
  v_lo date;
  v_hi date;
begin
  begin
    v_lo := to_date(lo, 'YYYY-MM-DD');
    v_hi := to_date(hi, 'YYYY-MM-DD');
    if to_char(v_lo, 'YYYY-MM-DD') = lo and to_char(v_hi, 'YYYY-MM-DD') = hi then
      v_m1 := to_char(case when lo_included and extract(day from v_lo) = 1 then v_lo
                           else date_trunc('month', v_lo) + interval '1 month' end, 'YYYY-MM');
      v_m2 := to_char(case when extract(day from v_hi + 1) = 1 then v_hi
                           else date_trunc('month', v_hi) - interval '1 day' end, 'YYYY-MM');
    end if;
  exception when others then
    v_m1 := 'z';
    v_m2 := '';
  end;
  if v_m1 > v_m2 then -- no whole month: every day from the day rows
    v_m1 := 'z';
    v_m2 := '';
  end if;
  return query
  select m.Lvl, m.Day, m.W_Name, m.Zt, m.n, m.q, m.v, m.w, m.dsl, m.dje, m.sl from StockPeriodSum m
   where m.Lvl = 1 and m.Day between v_m1 and v_m2 and (wares is null or m.W_Name = any(wares))
  union all
  -- the days before the first whole month ("yyyy-mm-dd" < "yyyy-mm" of it) ...
  select d.Lvl, d.Day, d.W_Name, d.Zt, d.n, d.q, d.v, d.w, d.dsl, d.dje, d.sl from StockPeriodSum d
   where d.Lvl = 0 and d.Day >= lo and d.Day <= hi and d.Day < v_m1 and (lo_included or d.Day > lo)
     and (wares is null or d.W_Name = any(wares))
  union all
  -- ... and after the last one
  select d.Lvl, d.Day, d.W_Name, d.Zt, d.n, d.q, d.v, d.w, d.dsl, d.dje, d.sl from StockPeriodSum d
   where v_m1 <= v_m2 and d.Lvl = 0 and d.Day >= lo and d.Day <= hi and d.Day > v_m2 || '-99'
     and (lo_included or d.Day > lo) and (wares is null or d.W_Name = any(wares));
end
$kv$;
GO
