-- Sale and return lines (journal kinds 4 and 5) summed for the rankings and the staff
-- reports, so that a year or all time is read from a few hundred thousand rows instead
-- of millions of lines: kv_SalePartyDay per day, kind, counter flag and either handler
-- (Dim 'E', Code the handler's name) or partner (Dim 'C', Code DW_ID, Name DW_Name); the
-- partner rows also of the purchase lines (kinds 2 and 3), for the purchase summary's
-- supplier tab. The goods' monthly figures are kv_GoodsUnitMonth's (ix_goodsmonth.sql).
-- Sums per key: n lines, q Σ Sl, uq Σ Unit_SL (base units), v Σ line amount
-- (kv_LineAmount with the discount rate), w Σ line cost (CB_JE, else Cb × Sl),
-- t Σ tcje (commission). Pos is 1 for counter receipts (numbers beginning "LS").
-- Triggers on the journal keep it inside the transaction that writes the lines:
-- inserts (the journal's one insert trigger, ix_summarytriggers.sql) and deletes per
-- statement, changes of the summed or keyed columns per row.
-- The readers (backoffice/reports/engine/salesums) use the same expressions on the
-- journal for what the summary does not hold, so both ways give the same figures.
-- Counter receipts without handler or customer all fall on one key of the day, so
-- kv_SalePartyDay rows also carry a Slot: a posting adds to the rows of the slot its
-- transaction holds (kv_StockPeriodSlot, as the period stock summary does), and
-- counters selling at the same time write different rows instead of waiting for one
-- another. Readers add the slots up (they sum every key anyway). A key whose lines are
-- all gone (its count over the slots falls to 0) leaves the summary with all its slots.

-- The keys of kv_SalePartyDay that the rows of `source` (alias c) fall on: the partner
-- keys of kinds 2 to 5, the handler keys of kinds 4 and 5.
create or replace function kv_SalePartyKeysSql(source text)
returns text
language sql immutable as $kv$
  select 'select distinct k.Day, k.Dim, k.Code, k.Name, k.Zt, k.Pos'
    ' from (select coalesce(left(c.Date_Time, 10), '''') as Day, c.Zt,'
    ' case when c.id like ''LS%'' then 1 else 0 end as Pos, coalesce(c.Personnel_Name, '''') as Handler,'
    ' coalesce(c.DW_ID, '''') as DwId, coalesce(c.DW_Name, '''') as DwName from ' || source || ' c where c.Zt in (2, 3, 4, 5)) x'
    ' cross join lateral (select x.Day, ''E'', x.Handler, '''', x.Zt, x.Pos where x.Zt in (4, 5)'
    ' union all select x.Day, ''C'', x.DwId, x.DwName, x.Zt, x.Pos) k(Day, Dim, Code, Name, Zt, Pos)'
$kv$;
GO
-- Before lines leave the summary: every slot's row of their keys, locked in key and
-- slot order in one pass (a removal may empty a key, whose rows in other slots then
-- go too; taking them first and in order keeps two removals from waiting on each other).
create or replace function kv_SalePartyLockSql(source text)
returns text
language sql immutable as $kv$
  select 'select 1 from kv_SalePartyDay d join (' || kv_SalePartyKeysSql(source) || ') k'
    ' on d.Day = k.Day and d.Dim = k.Dim and d.Code = k.Code and d.Name = k.Name and d.Zt = k.Zt and d.Pos = k.Pos'
    ' order by d.Day, d.Dim, d.Code, d.Name, d.Zt, d.Pos, d.Slot for update of d'
$kv$;
GO
-- After lines left it: the keys among theirs that no line falls on any more, every slot.
create or replace function kv_SalePartyEmptiedSql(source text)
returns text
language sql immutable as $kv$
  select 'delete from kv_SalePartyDay d using (select s.Day, s.Dim, s.Code, s.Name, s.Zt, s.Pos from kv_SalePartyDay s'
    ' join (' || kv_SalePartyKeysSql(source) || ') k'
    ' on s.Day = k.Day and s.Dim = k.Dim and s.Code = k.Code and s.Name = k.Name and s.Zt = k.Zt and s.Pos = k.Pos'
    ' group by s.Day, s.Dim, s.Code, s.Name, s.Zt, s.Pos having sum(s.n) <= 0) e'
    ' where d.Day = e.Day and d.Dim = e.Dim and d.Code = e.Code and d.Name = e.Name and d.Zt = e.Zt and d.Pos = e.Pos'
$kv$;
GO
-- The statement that adds (sign 1) or takes away (sign -1) the kind 4 and 5 rows of
-- `source` (a table or subquery with the journal's columns, alias c), kv_SalePartyDay's
-- share in slot `slot` (an SQL expression). The form without the slot goes.
drop function if exists kv_SaleSumSql(text, int)
GO
create or replace function kv_SaleSumSql(source text, sign int, slot text)
returns text
language sql immutable as $kv$
  select 'with x as (select coalesce(left(c.Date_Time, 10), '''') as Day, c.Zt,'
    ' case when c.id like ''LS%'' then 1 else 0 end as Pos,'
    ' coalesce(c.Personnel_Name, '''') as Handler, coalesce(c.DW_ID, '''') as DwId, coalesce(c.DW_Name, '''') as DwName,'
    ' coalesce(c.P_ID, '''') as P_ID, coalesce(c.Sl, 0) as q, coalesce(c.Unit_SL, 0) as uq,'
    ' coalesce(kv_LineAmount(c.Dj, c.Sl, c.dzl), 0) as v, coalesce(c.CB_JE, round(c.Cb * c.Sl, 4), 0) as w,'
    ' coalesce(c.tcje, 0) as t'
    ' from ' || source || ' c where c.Zt in (2, 3, 4, 5))'
    ' insert into kv_SalePartyDay as d (Day, Dim, Code, Name, Zt, Pos, Slot, n, q, uq, v, w, t)'
    ' select Day, Dim, Code, Name, Zt, Pos, ' || slot || ', ' || sign || ' * count(*), ' || sign || ' * sum(q), '
    || sign || ' * sum(uq), ' || sign || ' * sum(v), ' || sign || ' * sum(w), ' || sign || ' * sum(t)'
    ' from (select Day, ''E'' as Dim, Handler as Code, '''' as Name, Zt, Pos, q, uq, v, w, t from x where Zt in (4, 5)'
    ' union all select Day, ''C'', DwId, DwName, Zt, Pos, q, uq, v, w, t from x) y'
    ' group by Day, Dim, Code, Name, Zt, Pos order by Day, Dim, Code, Name, Zt, Pos'
    ' on conflict (Day, Dim, Code, Name, Zt, Pos, Slot) do update set n = d.n + excluded.n, q = d.q + excluded.q,'
    ' uq = d.uq + excluded.uq, v = d.v + excluded.v, w = d.w + excluded.w, t = d.t + excluded.t'
$kv$;
GO
-- A summary made before the slots gets them here, before the triggers' functions are
-- replaced, so no posting runs the slotted statements on the old key.
select kv_AddSlot('kv_SalePartyDay', 'Day, Dim, Code, Name, Zt, Pos')
GO
do $kv$
begin
  execute format($f$
create or replace function kv_SaleSum_statement()
returns trigger
language plpgsql as $body$
declare
  v_slot smallint;
begin
  if TG_OP = 'INSERT' then
    if exists (select 1 from kv_new_rows where Zt in (2, 3, 4, 5)) then
      v_slot := kv_StockPeriodSlot();
      %s;
    end if;
  elsif TG_OP = 'DELETE' then
    if exists (select 1 from %s f where f.Zt in (2, 3, 4, 5)) then
      perform %s;
      v_slot := kv_StockPeriodSlot();
      %s;
      %s;
    end if;
  elsif TG_OP = 'TRUNCATE' then
    truncate kv_SalePartyDay;
  end if;
  return null;
end
$body$$f$, kv_SaleSumSql('kv_new_rows', 1, 'v_slot'), kv_QueueFoldedLinesSql('kv_old_rows'), substr(kv_SalePartyLockSql(kv_QueueFoldedLinesSql('kv_old_rows')), 8),
           kv_SaleSumSql(kv_QueueFoldedLinesSql('kv_old_rows'), -1, 'v_slot'),
           kv_SalePartyEmptiedSql(kv_QueueFoldedLinesSql('kv_old_rows')));
end
$kv$;
GO
-- Postings no longer write the journal's figures (they queue their rows, see
-- ix_summarytriggers.sql), so nothing locks the figures' rows ahead of them.
drop function if exists kv_JournalSumLock(jsonb)
GO
-- A changed line (a renamed handler, partner or goods code, a corrected price) leaves
-- its old keys and enters its new ones.
create or replace function kv_SaleSum_row()
returns trigger
language plpgsql as $kv$
declare
  v_slot smallint;
begin
  if old.Zt in (2, 3, 4, 5) then
    execute kv_SalePartyLockSql('(select ($1::StockChange).*)') using old;
  end if;
  v_slot := kv_StockPeriodSlot();
  if old.Zt in (2, 3, 4, 5) then
    execute kv_SaleSumSql('(select ($1::StockChange).*)', -1, '$2') using old, v_slot;
  end if;
  if new.Zt in (2, 3, 4, 5) then
    execute kv_SaleSumSql('(select ($1::StockChange).*)', 1, '$2') using new, v_slot;
  end if;
  -- keys no line falls on any more leave the summaries
  if old.Zt in (2, 3, 4, 5) then
    execute kv_SalePartyEmptiedSql('(select ($1::StockChange).*)') using old;
  end if;
  return null;
end
$kv$;
GO
-- The table, filled from the journal when it is made (or made anew when its rules
-- change), and the triggers, in one step. The goods' monthly sale summary of earlier
-- builds (kv_SaleGoodsMonth) goes: kv_GoodsUnitMonth holds its figures per line unit.
do $kv$
declare
  c_version constant text := 'sale rank summary 1';
  c_purchases constant text := 'with purchase partners 1';
begin
  if to_regclass('kv_salegoodsmonth') is not null then
    perform kv_LockForBuild(array['lock table kv_SaleGoodsMonth in access exclusive mode']);
    drop table kv_SaleGoodsMonth;
  end if;
  if coalesce(obj_description(to_regclass('kv_salepartyday'), 'pg_class'), '') <> c_version then
    lock table StockChange in share mode;
    -- rows still queued for the kept figures are added first: the fill below counts them
    if to_regproc('kv_sumfold') is not null then
      perform kv_SumFold();
    end if;
    drop table if exists kv_SalePartyDay;
    create table kv_SalePartyDay (
      Day varchar(10) collate "C" not null,
      Dim char(1) not null,
      Code varchar(100) not null,
      Name varchar(100) not null,
      Zt int not null,
      Pos smallint not null,
      Slot smallint not null default 0,
      n integer not null default 0,
      q numeric(19,4) not null default 0,
      uq numeric(19,4) not null default 0,
      v numeric(19,4) not null default 0,
      w numeric(19,4) not null default 0,
      t numeric(19,4) not null default 0,
      constraint kv_salepartyday_pkey primary key (Day, Dim, Code, Name, Zt, Pos, Slot)
    );
    create index kv_salepartyday_dim on kv_SalePartyDay (Dim, Day) include (Code, Name, Zt, Pos, q, uq, v, w, t);
    execute kv_SaleSumSql('StockChange', 1, '0');
    analyze kv_SalePartyDay;
    execute format('comment on table kv_SalePartyDay is %L', c_version);
    execute format('comment on column kv_SalePartyDay.Zt is %L', c_purchases);
  elsif coalesce(col_description('kv_salepartyday'::regclass,
                                 (select attnum from pg_attribute where attrelid = 'kv_salepartyday'::regclass and attname = 'zt')),
                 '') <> c_purchases then
    -- a summary made before it held the purchase lines' partner rows gets them once
    perform kv_LockForBuild(array['lock table kv_SalePartyDay in access exclusive mode', 'lock table StockChange in share mode']);
    delete from kv_SalePartyDay where Zt in (2, 3);
    execute kv_SaleSumSql('(select * from StockChange where Zt in (2, 3))', 1, '0');
    analyze kv_SalePartyDay;
    execute format('comment on column kv_SalePartyDay.Zt is %L', c_purchases);
  end if;
  create or replace trigger kv_salesum_delete after delete on StockChange
    referencing old table as kv_old_rows for each statement execute function kv_SaleSum_statement();
  create or replace trigger kv_salesum_truncate after truncate on StockChange
    for each statement execute function kv_SaleSum_statement();
  -- the number counts only as the counter flag: a document renumbered (a repair
  -- order whose serial was taken) moves no summary row
  create or replace trigger kv_salesum_update
    after update of id, Zt, P_ID, Date_Time, Sl, Unit_SL, Dj, Cb, CB_JE, dzl, tcje, Personnel_Name, DW_ID, DW_Name
    on StockChange
    for each row
    when ((old.Zt in (2, 3, 4, 5) or new.Zt in (2, 3, 4, 5))
          and (old.id like 'LS%', old.Zt, old.P_ID, left(old.Date_Time, 10), old.Sl, old.Unit_SL, old.Dj, old.Cb, old.CB_JE, old.dzl,
               old.tcje, old.Personnel_Name, old.DW_ID, old.DW_Name)
          is distinct from
              (new.id like 'LS%', new.Zt, new.P_ID, left(new.Date_Time, 10), new.Sl, new.Unit_SL, new.Dj, new.Cb, new.CB_JE, new.dzl,
               new.tcje, new.Personnel_Name, new.DW_ID, new.DW_Name))
    execute function kv_SaleSum_row();
end
$kv$;
GO
-- Customer totals over all time for the customer sales tracking: per customer code,
-- Σ YS_je and Σ (YS_je − SS_je − YH_je − yfk_je) of every sales-side head except the
-- counter receipts (remark "POS销售"), kept by triggers on the heads (inserted heads
-- through the heads' one insert trigger, ix_summarytriggers.sql).

-- The statement that adds the heads of `source` (PJ_CK's columns, alias h).
create or replace function kv_CustomerSpendSql(source text)
returns text
language sql immutable as $kv$
  select 'insert into kv_CustomerSpend as d (C_id, n, ys, qk)'
    ' select coalesce(h.C_id, ''''), count(*), sum(coalesce(h.YS_je, 0)),'
    ' sum(coalesce(h.YS_je, 0) - coalesce(h.SS_je, 0) - coalesce(h.YH_je, 0) - coalesce(h.yfk_je, 0))'
    ' from ' || source || ' h where coalesce(h.bz, '''') <> ''POS销售'' group by 1 order by 1'
    ' on conflict (C_id) do update set n = d.n + excluded.n, ys = d.ys + excluded.ys, qk = d.qk + excluded.qk'
$kv$;
GO
-- A head removed while it still waits to be folded was never added
-- (kv_QueueHeadWaitsSql).
create or replace function kv_CustomerSpend_row()
returns trigger
language plpgsql as $kv$
begin
  if TG_OP = 'DELETE' and exists (select 1 from kv_SumQueue q where q.id = coalesce(old.id, '') and q.head) then
    return null;
  end if;
  if TG_OP in ('UPDATE', 'DELETE') and coalesce(old.bz, '') <> 'POS销售' then
    insert into kv_CustomerSpend as d (C_id, n, ys, qk)
    values (coalesce(old.C_id, ''), -1, -coalesce(old.YS_je, 0),
            -(coalesce(old.YS_je, 0) - coalesce(old.SS_je, 0) - coalesce(old.YH_je, 0) - coalesce(old.yfk_je, 0)))
    on conflict (C_id) do update set n = d.n + excluded.n, ys = d.ys + excluded.ys, qk = d.qk + excluded.qk;
  end if;
  if TG_OP in ('UPDATE', 'INSERT') and coalesce(new.bz, '') <> 'POS销售' then
    insert into kv_CustomerSpend as d (C_id, n, ys, qk)
    values (coalesce(new.C_id, ''), 1, coalesce(new.YS_je, 0),
            coalesce(new.YS_je, 0) - coalesce(new.SS_je, 0) - coalesce(new.YH_je, 0) - coalesce(new.yfk_je, 0))
    on conflict (C_id) do update set n = d.n + excluded.n, ys = d.ys + excluded.ys, qk = d.qk + excluded.qk;
  end if;
  return null;
end
$kv$;
GO
-- Every head gone at once: the totals go with them (what still waits in the queue
-- leaves it with the heads, kv_SumQueueTruncated).
create or replace function kv_CustomerSpend_truncate()
returns trigger
language plpgsql as $kv$
begin
  truncate kv_CustomerSpend;
  return null;
end
$kv$;
GO
do $kv$
declare
  c_version constant text := 'customer spend 1';
begin
  if coalesce(obj_description(to_regclass('kv_customerspend'), 'pg_class'), '') <> c_version then
    lock table PJ_CK in share mode;
    -- rows still queued for the kept figures are added first: the fill below counts them
    if to_regproc('kv_sumfold') is not null then
      perform kv_SumFold();
    end if;
    drop table if exists kv_CustomerSpend;
    create table kv_CustomerSpend (
      C_id varchar(50) not null primary key,
      n integer not null default 0,
      ys numeric(19,4) not null default 0,
      qk numeric(19,4) not null default 0
    );
    execute kv_CustomerSpendSql('PJ_CK');
    execute format('comment on table kv_CustomerSpend is %L', c_version);
  end if;
  create or replace trigger kv_customerspend_delete after delete on PJ_CK
    for each row when (coalesce(old.bz, '') <> 'POS销售') execute function kv_CustomerSpend_row();
  create or replace trigger kv_customerspend_update
    after update of C_id, bz, YS_je, SS_je, YH_je, yfk_je on PJ_CK
    for each row
    when ((old.C_id, old.bz, old.YS_je, old.SS_je, old.YH_je, old.yfk_je)
          is distinct from (new.C_id, new.bz, new.YS_je, new.SS_je, new.YH_je, new.yfk_je))
    execute function kv_CustomerSpend_row();
  create or replace trigger kv_customerspend_truncate after truncate on PJ_CK
    for each statement execute function kv_CustomerSpend_truncate();
end
$kv$;
GO
-- The event tracking lists the heads of a period newest first, a page at a time,
-- through the heads' (Date_Time, id) indexes of ix_money.sql; copies of them made
-- by an earlier build of this file go.
drop index if exists kv_pj_ck_date
GO
drop index if exists kv_pj_rk_date
GO
