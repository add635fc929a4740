-- The money side of the business report and of the daily and monthly sales reports
-- per day, warehouse, operator and head kind: the sales heads' amounts and payments
-- (PJ_CK) and the member deposits (M_Money), so that a year of daily or monthly
-- figures is read from a few thousand rows instead of every head. Kept by triggers on both tables inside the transaction that writes them, so
-- it is exact whenever they are. The operator belongs to the key so that counters
-- posting at the same time (each under its own cashier) never wait on one shared row.
-- The kind is the heads' Dj_zt (0 when missing, and for the deposits), so the sales
-- reports take the sales and their returns (1, 2) and the business report every kind.
-- RowKind is the kind of the business history's rows the head gives (kv_zt of a head
-- that gives rows, kv_rows > 0; else -1, as for the deposits), so the history's
-- footers over a long period read the heads' part here (ix_historyrows.sql).
-- Per key:
--   n     the heads summed;  nd the deposits summed (a row of neither is removed)
--   ys    Σ YS_je;  ss Σ SS_je;  yh Σ YH_je;  yfk Σ yfk_je;  cb Σ XS_CB
--   qk    Σ (YS_je − SS_je − YH_je − yfk_je)
--   xj, czk, xyk, djq, jf   Σ FK_Xj, FK_Czk, FK_Xyk, FK_Djq, fk_jf
--   hyjf  Σ M_M_Money of the deposits (warehouse ''; deposits belong to none)
--   hn    Σ kv_rows of the heads that give history rows (kv_rows > 0), and
--   hys, hss, hyh, hyfk   Σ kv_rows × YS_je, SS_je, YH_je, yfk_je of the same heads:
--         each of a head's history rows repeats its amounts
-- Missing values count as 0, as the report counts them.
-- Stations posting under one operator (or none, as repair orders may) share a key, so
-- each row also carries a Slot: a transaction adds to the slot it holds
-- (kv_StockPeriodSlot, as the period stock summary does) and readers add the slots up.
-- A key whose heads and deposits are all gone leaves with all its slots.

-- A summary made before the slots gets them here, before the functions are replaced,
-- so no posting runs the slotted statements on the old key.
select kv_AddSlot('TakingsDaySum', 'Day, W_Name, U_Name')
GO

-- Adds (sign 1) or takes away (sign -1) one head or deposit; a_rows and a_rowkind are
-- the head's kv_rows and kv_zt. (The earlier forms, without the kind and without the
-- history rows, go.)
drop function if exists kv_TakingsDaySum(int, boolean, text, text, text, numeric, numeric, numeric, numeric, numeric, numeric,
                                         numeric, numeric, numeric, numeric, numeric)
GO
drop function if exists kv_TakingsDaySum(int, boolean, text, text, text, int, numeric, numeric, numeric, numeric, numeric, numeric,
                                         numeric, numeric, numeric, numeric, numeric)
GO
create or replace function kv_TakingsDaySum(a_sign int, a_deposit boolean, a_time text, a_ware text, a_user text, a_kind int,
                                                a_ys numeric, a_ss numeric, a_yh numeric, a_yfk numeric, a_cb numeric, a_xj numeric,
                                                a_czk numeric, a_xyk numeric, a_djq numeric, a_jf numeric, a_hyjf numeric,
                                                a_rows int, a_rowkind int)
returns void
language plpgsql as $kv$
declare
  v_day text := coalesce(left(a_time, 10), '');
  v_ware text := coalesce(a_ware, '');
  v_user text := coalesce(a_user, '');
  v_kind int := case when a_deposit then 0 else coalesce(a_kind, 0) end;
  v_rows int := case when not a_deposit and a_rows > 0 then a_rows else 0 end;
  v_rowkind int := case when v_rows > 0 then coalesce(a_rowkind, -1) else -1 end;
begin
  if a_sign < 0 then
    -- a removal may empty the key: every slot's row of it locked first, in slot order
    perform 1 from TakingsDaySum d where d.Day = v_day and d.W_Name = v_ware and d.U_Name = v_user and d.Kind = v_kind
                                     and d.RowKind = v_rowkind
      order by d.Slot for update;
  end if;
  insert into TakingsDaySum as d (Day, W_Name, U_Name, Kind, RowKind, Slot, n, nd, ys, ss, yh, yfk, cb, qk, xj, czk, xyk, djq, jf,
                                  hyjf, hn, hys, hss, hyh, hyfk)
  values (v_day, v_ware, v_user, v_kind, v_rowkind, kv_StockPeriodSlot(), case when a_deposit then 0 else a_sign end,
          case when a_deposit then a_sign else 0 end,
          a_sign * coalesce(a_ys, 0), a_sign * coalesce(a_ss, 0), a_sign * coalesce(a_yh, 0), a_sign * coalesce(a_yfk, 0),
          a_sign * coalesce(a_cb, 0),
          a_sign * (coalesce(a_ys, 0) - coalesce(a_ss, 0) - coalesce(a_yh, 0) - coalesce(a_yfk, 0)),
          a_sign * coalesce(a_xj, 0), a_sign * coalesce(a_czk, 0), a_sign * coalesce(a_xyk, 0),
          a_sign * coalesce(a_djq, 0), a_sign * coalesce(a_jf, 0), a_sign * coalesce(a_hyjf, 0),
          a_sign * v_rows, a_sign * v_rows * coalesce(a_ys, 0), a_sign * v_rows * coalesce(a_ss, 0),
          a_sign * v_rows * coalesce(a_yh, 0), a_sign * v_rows * coalesce(a_yfk, 0))
  on conflict (Day, W_Name, U_Name, Kind, RowKind, Slot) do update
    set n = d.n + excluded.n, nd = d.nd + excluded.nd, ys = d.ys + excluded.ys, ss = d.ss + excluded.ss, yh = d.yh + excluded.yh,
        yfk = d.yfk + excluded.yfk, cb = d.cb + excluded.cb, qk = d.qk + excluded.qk, xj = d.xj + excluded.xj,
        czk = d.czk + excluded.czk, xyk = d.xyk + excluded.xyk, djq = d.djq + excluded.djq, jf = d.jf + excluded.jf,
        hyjf = d.hyjf + excluded.hyjf, hn = d.hn + excluded.hn, hys = d.hys + excluded.hys, hss = d.hss + excluded.hss,
        hyh = d.hyh + excluded.hyh, hyfk = d.hyfk + excluded.hyfk;
  if a_sign < 0 then
    delete from TakingsDaySum d
     where d.Day = v_day and d.W_Name = v_ware and d.U_Name = v_user and d.Kind = v_kind and d.RowKind = v_rowkind
       and not exists (select 1 from TakingsDaySum k where k.Day = v_day and k.W_Name = v_ware and k.U_Name = v_user
                          and k.Kind = v_kind and k.RowKind = v_rowkind
                        group by k.Day having sum(k.n) > 0 or sum(k.nd) > 0);
  end if;
end
$kv$;
GO
-- The statement that adds the heads of `source` (PJ_CK's columns, alias h) to slot
-- `slot` (an SQL expression), one row per key, in key order: the heads' one insert
-- trigger (ix_summarytriggers.sql) and the rebuild.
create or replace function kv_TakingsHeadsSql(source text, slot text)
returns text
language sql immutable as $kv$
  select 'insert into TakingsDaySum as d (Day, W_Name, U_Name, Kind, RowKind, Slot, n, nd, ys, ss, yh, yfk, cb, qk, xj, czk, xyk,'
    ' djq, jf, hyjf, hn, hys, hss, hyh, hyfk)'
    ' select coalesce(left(h.Date_Time, 10), ''''), coalesce(h.W_Name, ''''), coalesce(h.U_Name, ''''), coalesce(h.Dj_zt, 0),'
    ' case when h.kv_rows > 0 then coalesce(h.kv_zt, -1) else -1 end, '
    || slot || ','
    ' count(*), 0, sum(coalesce(h.YS_je, 0)), sum(coalesce(h.SS_je, 0)), sum(coalesce(h.YH_je, 0)), sum(coalesce(h.yfk_je, 0)),'
    ' sum(coalesce(h.XS_CB, 0)),'
    ' sum(coalesce(h.YS_je, 0) - coalesce(h.SS_je, 0) - coalesce(h.YH_je, 0) - coalesce(h.yfk_je, 0)),'
    ' sum(coalesce(h.FK_Xj, 0)), sum(coalesce(h.FK_Czk, 0)), sum(coalesce(h.FK_Xyk, 0)), sum(coalesce(h.FK_Djq, 0)),'
    ' sum(coalesce(h.fk_jf, 0)), 0,'
    ' coalesce(sum(h.kv_rows) filter (where h.kv_rows > 0), 0),'
    ' coalesce(sum(h.kv_rows * coalesce(h.YS_je, 0)) filter (where h.kv_rows > 0), 0),'
    ' coalesce(sum(h.kv_rows * coalesce(h.SS_je, 0)) filter (where h.kv_rows > 0), 0),'
    ' coalesce(sum(h.kv_rows * coalesce(h.YH_je, 0)) filter (where h.kv_rows > 0), 0),'
    ' coalesce(sum(h.kv_rows * coalesce(h.yfk_je, 0)) filter (where h.kv_rows > 0), 0)'
    ' from ' || source || ' h group by 1, 2, 3, 4, 5 order by 1, 2, 3, 4, 5'
    ' on conflict (Day, W_Name, U_Name, Kind, RowKind, Slot) do update'
    ' set n = d.n + excluded.n, ys = d.ys + excluded.ys, ss = d.ss + excluded.ss, yh = d.yh + excluded.yh,'
    ' yfk = d.yfk + excluded.yfk, cb = d.cb + excluded.cb,'
    ' qk = d.qk + excluded.qk, xj = d.xj + excluded.xj, czk = d.czk + excluded.czk, xyk = d.xyk + excluded.xyk,'
    ' djq = d.djq + excluded.djq, jf = d.jf + excluded.jf, hn = d.hn + excluded.hn, hys = d.hys + excluded.hys,'
    ' hss = d.hss + excluded.hss, hyh = d.hyh + excluded.hyh, hyfk = d.hyfk + excluded.hyfk'
$kv$;
GO
-- A head changed or removed, one at a time (the insert branch serves a database whose
-- single insert trigger is still in place until ix_summarytriggers.sql puts the heads'
-- one insert trigger in its place). A head removed while it still waits to be folded
-- was never added (kv_QueueHeadWaitsSql).
create or replace function kv_TakingsDaySum_head()
returns trigger
language plpgsql as $kv$
begin
  if TG_OP = 'DELETE' and exists (select 1 from kv_SumQueue q where q.id = coalesce(old.id, '') and q.head) then
    return null;
  end if;
  if TG_OP = 'UPDATE' then
    -- The other columns' changes fold the queue first (ix_summarytriggers.sql); the
    -- history row count changes without a fold when lines are written after their head,
    -- in the journal's insert trigger, before the lines are queued (a fold there would
    -- add them once with the head and again from the queue). A head that still waits
    -- was never added and is folded as it stands; the fold lock first, so a fold in
    -- progress elsewhere is waited for and its removal from the queue seen.
    perform pg_advisory_xact_lock(1263944540);
    if exists (select 1 from kv_SumQueue q where q.id = coalesce(old.id, '') and q.head) then
      return null;
    end if;
  end if;
  if TG_OP in ('UPDATE', 'DELETE') then
    perform kv_TakingsDaySum(-1, false, old.Date_Time, old.W_Name, old.U_Name, old.Dj_zt, old.YS_je, old.SS_je, old.YH_je, old.yfk_je,
                                 old.XS_CB, old.FK_Xj, old.FK_Czk, old.FK_Xyk, old.FK_Djq, old.fk_jf, 0, old.kv_rows, old.kv_zt);
  end if;
  if TG_OP in ('UPDATE', 'INSERT') then
    perform kv_TakingsDaySum(1, false, new.Date_Time, new.W_Name, new.U_Name, new.Dj_zt, new.YS_je, new.SS_je, new.YH_je, new.yfk_je,
                                 new.XS_CB, new.FK_Xj, new.FK_Czk, new.FK_Xyk, new.FK_Djq, new.fk_jf, 0, new.kv_rows, new.kv_zt);
  end if;
  return null;
end
$kv$;
GO
create or replace function kv_TakingsDaySum_deposit()
returns trigger
language plpgsql as $kv$
begin
  if TG_OP in ('UPDATE', 'DELETE') then
    perform kv_TakingsDaySum(-1, true, old.M_DataTime, '', old.U_Name, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, old.M_M_Money, 0, null);
  end if;
  if TG_OP in ('UPDATE', 'INSERT') then
    perform kv_TakingsDaySum(1, true, new.M_DataTime, '', new.U_Name, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, new.M_M_Money, 0, null);
  end if;
  return null;
end
$kv$;
GO
-- Sums both tables anew (after loads that bypass the triggers). Heads still queued
-- for the kept figures (kv_SumQueue) are folded first, so they are not added twice.
create or replace function kv_TakingsDaySum_rebuild()
returns void
language plpgsql as $kv$
begin
  if to_regproc('kv_sumfold') is not null then
    perform kv_SumFold();
  end if;
  lock table PJ_CK, M_Money in share mode;
  truncate TakingsDaySum;
  execute kv_TakingsHeadsSql('PJ_CK', '0');
  insert into TakingsDaySum as d (Day, W_Name, U_Name, Kind, RowKind, Slot, nd, hyjf)
  select coalesce(left(M_DataTime, 10), ''), '', coalesce(U_Name, ''), 0, -1, 0, count(*), sum(coalesce(M_M_Money, 0))
    from M_Money group by 1, 3
  on conflict (Day, W_Name, U_Name, Kind, RowKind, Slot) do update set nd = d.nd + excluded.nd, hyjf = d.hyjf + excluded.hyjf;
  analyze TakingsDaySum;
end
$kv$;
GO
create or replace function kv_TakingsDaySum_truncate()
returns trigger
language plpgsql as $kv$
begin
  perform kv_TakingsDaySum_rebuild();
  return null;
end
$kv$;
GO
-- The table, filled when it is made (or made anew when its rules change), and the
-- triggers, in one step: the summary never exists without them. The heads' history
-- row counts it sums are made first where they are still missing.
do $kv$
declare
  c_version constant text := 'takings day summary 3';
begin
  perform kv_HistoryRowsColumns();
  if coalesce(obj_description(to_regclass('takingsdaysum'), 'pg_class'), '') <> c_version then
    -- rows still queued for the kept figures are added first: the fill below counts them
    if to_regproc('kv_sumfold') is not null then
      perform kv_SumFold();
    end if;
    drop table if exists TakingsDaySum;
    create table TakingsDaySum (
      Day varchar(10) collate "C" not null,
      W_Name varchar(100) not null,
      U_Name varchar(50) not null,
      Kind integer not null default 0,
      Slot smallint not null default 0,
      n integer not null default 0,
      nd integer not null default 0,
      ys numeric(19,4) not null default 0,
      ss numeric(19,4) not null default 0,
      yh numeric(19,4) not null default 0,
      yfk numeric(19,4) not null default 0,
      cb numeric(19,4) not null default 0,
      qk numeric(19,4) not null default 0,
      xj numeric(19,4) not null default 0,
      czk numeric(19,4) not null default 0,
      xyk numeric(19,4) not null default 0,
      djq numeric(19,4) not null default 0,
      jf numeric(19,4) not null default 0,
      hyjf numeric(19,4) not null default 0,
      RowKind integer not null default -1,
      hn integer not null default 0,
      hys numeric(19,4) not null default 0,
      hss numeric(19,4) not null default 0,
      hyh numeric(19,4) not null default 0,
      hyfk numeric(19,4) not null default 0,
      constraint takingsdaysum_pkey primary key (Day, W_Name, U_Name, Kind, RowKind, Slot)
    );
    perform kv_TakingsDaySum_rebuild();
    execute format('comment on table TakingsDaySum is %L', c_version);
  end if;
  create or replace trigger kv_takingsdaysum_delete after delete on PJ_CK
    for each row execute function kv_TakingsDaySum_head();
  -- (a head renumbered counts its rows again in a before trigger: the number is
  -- watched for the counts it may change)
  create or replace trigger kv_takingsdaysum_update
    after update of id, Date_Time, W_Name, U_Name, Dj_zt, YS_je, SS_je, YH_je, yfk_je, XS_CB, FK_Xj, FK_Czk, FK_Xyk, FK_Djq, fk_jf,
                    kv_rows, kv_zt
    on PJ_CK
    for each row
    when ((old.Date_Time, old.W_Name, old.U_Name, old.Dj_zt, old.YS_je, old.SS_je, old.YH_je, old.yfk_je, old.XS_CB, old.FK_Xj,
           old.FK_Czk, old.FK_Xyk, old.FK_Djq, old.fk_jf, old.kv_rows, old.kv_zt)
          is distinct from
          (new.Date_Time, new.W_Name, new.U_Name, new.Dj_zt, new.YS_je, new.SS_je, new.YH_je, new.yfk_je, new.XS_CB, new.FK_Xj,
           new.FK_Czk, new.FK_Xyk, new.FK_Djq, new.fk_jf, new.kv_rows, new.kv_zt))
    execute function kv_TakingsDaySum_head();
  create or replace trigger kv_takingsdaysum_truncate after truncate on PJ_CK
    for each statement execute function kv_TakingsDaySum_truncate();
  create or replace trigger kv_takingsdaysum_insert after insert on M_Money
    for each row execute function kv_TakingsDaySum_deposit();
  create or replace trigger kv_takingsdaysum_delete after delete on M_Money
    for each row execute function kv_TakingsDaySum_deposit();
  create or replace trigger kv_takingsdaysum_update after update of M_DataTime, U_Name, M_M_Money on M_Money
    for each row
    when ((old.M_DataTime, old.U_Name, old.M_M_Money) is distinct from (new.M_DataTime, new.U_Name, new.M_M_Money))
    execute function kv_TakingsDaySum_deposit();
  create or replace trigger kv_takingsdaysum_truncate after truncate on M_Money
    for each statement execute function kv_TakingsDaySum_truncate();
end
$kv$;
GO
