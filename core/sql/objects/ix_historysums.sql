-- The purchase-side heads' part of the business history's footers per day and row
-- kind, so that a long period is summed from a few thousand rows instead of every
-- head (the sales-side heads' part is kept in TakingsDaySum, hn .. hyfk). Only heads
-- that give history rows of one kind on their own date count (kv_rows > 0,
-- ix_historyrows.sql); each of their rows repeats the head's amounts. Per key (the
-- day of the head's date, its kv_zt or -1 when it has none):
--   n     the heads summed (a key left with none is removed)
--   hn    Σ kv_rows
--   hys, hss, hyh, hyfk   Σ kv_rows × YF_je, SF_je, YH_je, yfk_je
-- Missing amounts count as 0. Kept by row triggers on PJ_RK inside the transaction
-- that writes a head (a statement that changes no purchase-side head costs nothing);
-- purchase documents posting at the same time add to the slot their transaction
-- holds (kv_StockPeriodSlot), so they never wait on one shared row.

-- The statement that adds the heads of `source` (PJ_RK's columns, alias h) to slot
-- `slot` (an SQL expression): the rebuild, and the books check's fresh sum.
create or replace function kv_PurchaseRowsDaySql(source text, slot text)
returns text
language sql immutable as $kv$
  select 'insert into kv_PurchaseRowsDay as d (Day, RowKind, Slot, n, hn, hys, hss, hyh, hyfk)'
    ' select coalesce(left(h.Date_Time, 10), ''''), coalesce(h.kv_zt, -1), ' || slot || ','
    ' count(*), sum(h.kv_rows), sum(h.kv_rows * coalesce(h.YF_je, 0)), sum(h.kv_rows * coalesce(h.SF_je, 0)),'
    ' sum(h.kv_rows * coalesce(h.YH_je, 0)), sum(h.kv_rows * coalesce(h.yfk_je, 0))'
    ' from ' || source || ' h where h.kv_rows > 0 group by 1, 2 order by 1, 2'
    ' on conflict (Day, RowKind, Slot) do update'
    ' set n = d.n + excluded.n, hn = d.hn + excluded.hn, hys = d.hys + excluded.hys, hss = d.hss + excluded.hss,'
    ' hyh = d.hyh + excluded.hyh, hyfk = d.hyfk + excluded.hyfk'
$kv$;
GO
-- Adds (sign 1) or takes away (sign -1) one head that gives rows.
create or replace function kv_PurchaseRowsDay(a_sign int, a_time text, a_rowkind int, a_rows int, a_ys numeric, a_ss numeric,
                                              a_yh numeric, a_yfk numeric)
returns void
language plpgsql as $kv$
declare
  v_day text := coalesce(left(a_time, 10), '');
  v_kind int := coalesce(a_rowkind, -1);
begin
  if a_sign < 0 then
    -- a removal may empty the key: every slot's row of it locked first, in slot order
    perform 1 from kv_PurchaseRowsDay d where d.Day = v_day and d.RowKind = v_kind order by d.Slot for update;
  end if;
  insert into kv_PurchaseRowsDay as d (Day, RowKind, Slot, n, hn, hys, hss, hyh, hyfk)
  values (v_day, v_kind, kv_StockPeriodSlot(), a_sign, a_sign * a_rows, a_sign * a_rows * coalesce(a_ys, 0),
          a_sign * a_rows * coalesce(a_ss, 0), a_sign * a_rows * coalesce(a_yh, 0), a_sign * a_rows * coalesce(a_yfk, 0))
  on conflict (Day, RowKind, Slot) do update
    set n = d.n + excluded.n, hn = d.hn + excluded.hn, hys = d.hys + excluded.hys, hss = d.hss + excluded.hss,
        hyh = d.hyh + excluded.hyh, hyfk = d.hyfk + excluded.hyfk;
  if a_sign < 0 then
    delete from kv_PurchaseRowsDay d
     where d.Day = v_day and d.RowKind = v_kind
       and not exists (select 1 from kv_PurchaseRowsDay k where k.Day = v_day and k.RowKind = v_kind
                        group by k.Day having sum(k.n) > 0);
  end if;
end
$kv$;
GO
create or replace function kv_PurchaseRowsDay_head()
returns trigger
language plpgsql as $kv$
begin
  if TG_OP in ('UPDATE', 'DELETE') and old.kv_rows > 0 then
    perform kv_PurchaseRowsDay(-1, old.Date_Time, old.kv_zt, old.kv_rows, old.YF_je, old.SF_je, old.YH_je, old.yfk_je);
  end if;
  if TG_OP in ('UPDATE', 'INSERT') and new.kv_rows > 0 then
    perform kv_PurchaseRowsDay(1, new.Date_Time, new.kv_zt, new.kv_rows, new.YF_je, new.SF_je, new.YH_je, new.yfk_je);
  end if;
  return null;
end
$kv$;
GO
-- Sums the heads anew (after loads that bypass the triggers).
create or replace function kv_PurchaseRowsDay_rebuild()
returns void
language plpgsql as $kv$
begin
  lock table PJ_RK in share mode;
  truncate kv_PurchaseRowsDay;
  execute kv_PurchaseRowsDaySql('PJ_RK', '0');
  analyze kv_PurchaseRowsDay;
end
$kv$;
GO
create or replace function kv_PurchaseRowsDay_truncate()
returns trigger
language plpgsql as $kv$
begin
  perform kv_PurchaseRowsDay_rebuild();
  return null;
end
$kv$;
GO
-- The table, filled when it is made (or made anew when its rules change), and the
-- triggers, in one step: the figure never exists without them. (A head renumbered
-- counts its rows again in a before trigger: the number is watched for the counts it
-- may change.)
do $kv$
declare
  c_version constant text := 'purchase history rows per day 1';
begin
  if coalesce(obj_description(to_regclass('kv_purchaserowsday'), 'pg_class'), '') <> c_version then
    perform kv_LockForBuild(array['lock table PJ_RK in share row exclusive mode']);
    drop table if exists kv_PurchaseRowsDay;
    create table kv_PurchaseRowsDay (
      Day varchar(10) collate "C" not null,
      RowKind integer not null,
      Slot smallint not null default 0,
      n integer not null default 0,
      hn integer not null default 0,
      hys numeric(19,4) not null default 0,
      hss numeric(19,4) not null default 0,
      hyh numeric(19,4) not null default 0,
      hyfk numeric(19,4) not null default 0,
      constraint kv_purchaserowsday_pkey primary key (Day, RowKind, Slot)
    );
    perform kv_PurchaseRowsDay_rebuild();
    execute format('comment on table kv_PurchaseRowsDay is %L', c_version);
  end if;
  create or replace trigger kv_purchaserowsday_insert after insert on PJ_RK
    for each row when (new.kv_rows > 0) execute function kv_PurchaseRowsDay_head();
  create or replace trigger kv_purchaserowsday_delete after delete on PJ_RK
    for each row when (old.kv_rows > 0) execute function kv_PurchaseRowsDay_head();
  create or replace trigger kv_purchaserowsday_update
    after update of id, Date_Time, YF_je, SF_je, YH_je, yfk_je, kv_rows, kv_zt on PJ_RK
    for each row
    when ((old.Date_Time, old.YF_je, old.SF_je, old.YH_je, old.yfk_je, old.kv_rows, old.kv_zt)
          is distinct from (new.Date_Time, new.YF_je, new.SF_je, new.YH_je, new.yfk_je, new.kv_rows, new.kv_zt)
          and (old.kv_rows > 0 or new.kv_rows > 0))
    execute function kv_PurchaseRowsDay_head();
  create or replace trigger kv_purchaserowsday_truncate after truncate on PJ_RK
    for each statement execute function kv_PurchaseRowsDay_truncate();
end
$kv$;
GO
