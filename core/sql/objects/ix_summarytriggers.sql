-- The kept figures that a posting's journal lines and sales head add to are added
-- after the posting, in batches: the journal's one after-insert trigger and the heads'
-- queue the rows a statement inserted (kv_SumQueue) and kv_SumFold() adds every queued
-- row to the figures. A posting then pays one small insert instead of some ten
-- summary upserts, each with its own plan start and index writes, which cost more than
-- the rest of a sale. Whatever reads a figure folds first: the program before every
-- statement that names one (TMyADOQuery), and the statements that change journal rows
-- or heads, or change or remove the codes the figures join (triggers below), before
-- they change them, so the update triggers of each figure always take away rows that
-- were added. Removed journal rows and heads need no fold: the figures' delete
-- triggers take away only the rows already folded, and what still waits is never
-- added (kv_QueueFoldedLinesSql.sql). Folding is exact: each queued row is added
-- once, as it stands (it cannot have changed while queued), and a line and its head
-- are joined once, by whichever of the two is folded last. The per-goods stock totals
-- (StockGoodsSum) are folded by the same call from a queue of their own, which Stock's
-- statement triggers fill with what each statement changed.
-- The functions are written out from the same statement builders the figures' own
-- files use for their fill and their delete triggers (kv_StockDaySumSql,
-- kv_SaleSumSql, ...), so the fold and the rebuilds can never disagree; their
-- statements are static (planned once per session). Deletes, updates and truncates
-- keep the figures' own triggers.
-- The journal's figures are added in the order their own triggers fired in by name
-- (history rows, sales lines, sale rankings, day summary, life sums, period sums,
-- goods months, goods unit years, goods years, supplier goods), which is the order their delete triggers
-- take their rows in. Folds run one at a time (a transaction-level advisory lock); postings no
-- longer write these figures, so no posting waits for a fold.
-- The history row numbers on the heads are not queued: the journal's trigger keeps
-- them as before (a posting's lines come before its head, so they cost two index
-- probes and find nothing to count).
-- Each trigger keeps the name of one of the triggers it replaces (kv_stockdaysum_insert,
-- kv_takingsdaysum_insert): a build that still keeps one trigger per figure replaces
-- it under that name when it opens the database and makes the others again, so the
-- figures are added either by the fold or by the single ones, never by both.

-- The queue: per statement and document, the journal rows it inserted (head false,
-- their Auto_IDs) or its sales head (head true).
create table if not exists kv_SumQueue (
  Seq bigint generated always as identity primary key,
  id varchar not null,
  head boolean not null,
  lines int[]
)
GO
create index if not exists kv_sumqueue_id on kv_SumQueue (id)
GO
-- Writes kv_StockChange_inserted(), kv_PJ_CK_inserted() and kv_SumFold(). `a_without`
-- leaves figures out (for benchmarks that measure a figure's upkeep: 'historyrows',
-- 'saleslinedaysum', 'salesum', 'stockdaysum', 'stocklifesum', 'stockperiodsum',
-- 'goodsmonth', 'goodsunityear', 'goodsyear', 'suppliergoods', 'customerspend', 'takingsdaysum',
-- 'customerledger'); the schema passes none.
create or replace function kv_SummaryTriggersMake(a_without text[] default '{}')
returns void
language plpgsql as $kv$
declare
  -- the queued journal rows and heads of one pass of the fold
  lines constant text := '(select c.* from StockChange c where c.Auto_ID = any(v_lines))';
  heads constant text := '(select h.* from PJ_CK h where h.id = any(v_heads))';
  t text := '';  -- the journal's insert trigger
  j text := '';  -- the fold: journal figures
  h text := '';  -- the fold: head figures
  h2 text := ''; -- the heads' insert trigger
  f text[];
begin
  if not 'historyrows' = any(a_without) then
    t := t || '  perform kv_HistoryRows_recount(array(select distinct n.id from kv_new_rows n where n.id is not null));' || chr(10);
  end if;
  if not 'saleslinedaysum' = any(a_without) then
    -- a line and its head are joined by whichever of them is folded last: the lines
    -- with the heads that no longer wait, the heads with the lines that no longer wait
    -- and are not folded in the same pass
    j := j || '    ' || kv_SalesLineDaySumSql(kv_SalesLinesOf(lines, ' and not ' || kv_QueueHeadWaitsSql('h')), 1)
           || ';' || chr(10);
  end if;
  if not 'salesum' = any(a_without) then
    j := j || '    if exists (select 1 from ' || lines || ' c where c.Zt in (2, 3, 4, 5)) then' || chr(10)
           || '      ' || kv_SaleSumSql(lines, 1, 'v_slot') || ';' || chr(10) || '    end if;' || chr(10);
  end if;
  if not 'stockdaysum' = any(a_without) then
    j := j || '    ' || kv_StockDaySumSql(lines, 1) || ';' || chr(10);
  end if;
  if not 'stocklifesum' = any(a_without) then
    j := j || '    ' || kv_StockLifeSumSql(lines, 1) || ';' || chr(10);
  end if;
  if not 'stockperiodsum' = any(a_without) then
    j := j || '    ' || kv_StockPeriodSumSql(lines, 1, 'v_slot') || ';' || chr(10);
  end if;
  if not 'goodsmonth' = any(a_without) then
    -- without the goods months' guards: the fold lock keeps every other writer of the
    -- figures out while it runs, and a day's postings would take thousands of them
    j := j || '    if exists (select 1 from ' || lines || ' c where c.Zt in (1, 2, 3, 4, 5)) then' || chr(10)
           || '      ' || kv_GoodsMonthSql(lines, 1) || ';' || chr(10) || '    end if;' || chr(10);
  end if;
  if not 'goodsunityear' = any(a_without) then
    j := j || '    if exists (select 1 from ' || lines || ' c where c.Zt in (1, 2, 3, 4, 5)) then' || chr(10)
           || '      ' || kv_GoodsUnitYearSql(lines, 1) || ';' || chr(10) || '    end if;' || chr(10);
  end if;
  if not 'goodsyear' = any(a_without) then
    j := j || '    if exists (select 1 from ' || lines || ' c where c.Zt in (1, 2, 3, 4, 5)) then' || chr(10)
           || '      ' || kv_GoodsYearSql(lines, 1) || ';' || chr(10) || '    end if;' || chr(10);
  end if;
  if not 'suppliergoods' = any(a_without) then
    j := j || '    if exists (select 1 from ' || lines || ' c where c.Zt in (2, 3)) then' || chr(10)
           || '      ' || kv_SupplierGoodsSql(lines, 1) || ';' || chr(10) || '    end if;' || chr(10);
  end if;
  if not 'customerspend' = any(a_without) then
    h := h || '    ' || kv_CustomerSpendSql(heads) || ';' || chr(10);
  end if;
  if not 'takingsdaysum' = any(a_without) then
    h := h || '    ' || kv_TakingsHeadsSql(heads, 'v_slot') || ';' || chr(10);
  end if;
  if not 'customerledger' = any(a_without) then
    -- the receivables' totals per customer and handler (ix_partnerledger.sql)
    h := h || '    ' || kv_CustomerLedgerSql(heads) || ';' || chr(10);
  end if;
  if not 'saleslinedaysum' = any(a_without) then
    h := h || '    ' || kv_SalesLineDaySumSql(kv_SalesLinesOfHeads(heads,
             ' and l.Auto_ID <> all(coalesce(v_lines, ''{}'')) and not ' || kv_QueueLineWaitsSql('l')), 1)
           || ';' || chr(10);
  end if;
  if j <> '' then
    t := t || '  insert into kv_SumQueue (id, head, lines)'
              ' select coalesce(n.id, ''''), false, array_agg(n.Auto_ID) from kv_new_rows n group by 1;' || chr(10);
  end if;
  if h <> '' then
    h2 := '  insert into kv_SumQueue (id, head) select coalesce(n.id, ''''), true from kv_new_rows n;' || chr(10);
  end if;
  foreach f slice 1 in array array[array['kv_StockChange_inserted', t], array['kv_PJ_CK_inserted', h2]] loop
    execute format($f$
create or replace function %s()
returns trigger
language plpgsql as $body$
begin
%s  return null;
end
$body$$f$, f[1], f[2]);
  end loop;
  -- Folds in passes of a few thousand queued statements, each pass with the slot of
  -- the summaries that counters share (kv_StockPeriodSlot), taken once, after the
  -- per-goods stock totals' queue (kv_StockGoodsSum.sql). Nothing queued (what every
  -- read finds between postings): one look at each queue, no lock. Each pass's
  -- statements are planned for its own rows (a plan kept for the session, made for
  -- arrays it could not see, tested every line against the whole pass).
  execute format($f$
create or replace function kv_SumFold()
returns void
language plpgsql set plan_cache_mode = force_custom_plan as $body$
declare
  v_slot smallint;
  v_lines int[];
  v_heads varchar[];
begin
  if not exists (select 1 from kv_SumQueue) and not exists (select 1 from kv_StockGoodsQueue) then
    return;
  end if;
  perform pg_advisory_xact_lock(1263944540);
  v_slot := kv_StockPeriodSlot();
  -- the per-goods stock totals, from the changes Stock's statements queued
  perform kv_StockGoodsFold(v_slot);
  loop
    -- (the pass is the rows up to the 2000th queued one, found once: a plan made while
    -- the queue looked empty read the queue again for every row it took)
    with q as (delete from kv_SumQueue
                where Seq <= (select max(f.Seq) from (select Seq from kv_SumQueue order by Seq limit 2000) f)
               returning head, id, lines)
    select (select array_agg(x) from q cross join unnest(q.lines) x where not q.head),
           (select array_agg(q.id) from q where q.head)
      into v_lines, v_heads;
    exit when v_lines is null and v_heads is null;
%s%s  end loop;
end
$body$$f$, j, h);
end
$kv$;
GO
select kv_SummaryTriggersMake()
GO
-- The two triggers, and the single ones they replace dropped, in one step (the tables
-- taken patiently, behind postings in progress); nothing to do once they are in place.
do $kv$
begin
  if exists (select 1 from pg_trigger where tgrelid = 'stockchange'::regclass and tgname = 'kv_stockdaysum_insert'
                and tgfoid = 'kv_stockchange_inserted'::regproc)
     and exists (select 1 from pg_trigger where tgrelid = 'pj_ck'::regclass and tgname = 'kv_takingsdaysum_insert'
                    and tgfoid = 'kv_pj_ck_inserted'::regproc)
     and not exists (select 1 from pg_trigger
                      where (tgrelid = 'stockchange'::regclass
                             and tgname in ('kv_historyrows_insert', 'kv_saleslinedaysum_insert', 'kv_salesum_insert',
                                            'kv_stocklifesum_insert', 'kv_stockperiodsum_insert', 'kv_unitmonth_insert'))
                         or (tgrelid = 'pj_ck'::regclass and tgname in ('kv_customerspend_insert', 'kv_saleslinedaysum_insert'))) then
    return;
  end if;
  perform kv_LockForBuild(array['lock table StockChange, PJ_CK in access exclusive mode']);
  drop trigger if exists kv_historyrows_insert on StockChange;
  drop trigger if exists kv_saleslinedaysum_insert on StockChange;
  drop trigger if exists kv_salesum_insert on StockChange;
  drop trigger if exists kv_stocklifesum_insert on StockChange;
  drop trigger if exists kv_stockperiodsum_insert on StockChange;
  drop trigger if exists kv_unitmonth_insert on StockChange;
  create or replace trigger kv_stockdaysum_insert after insert on StockChange
    referencing new table as kv_new_rows for each statement execute function kv_StockChange_inserted();
  drop trigger if exists kv_customerspend_insert on PJ_CK;
  drop trigger if exists kv_saleslinedaysum_insert on PJ_CK;
  create or replace trigger kv_takingsdaysum_insert after insert on PJ_CK
    referencing new table as kv_new_rows for each statement execute function kv_PJ_CK_inserted();
end
$kv$;
GO
-- Whatever changes rows the figures hold (journal rows, heads) or changes or removes
-- the codes the sales lines join folds the queue first, so the figures' own update and
-- delete triggers take away what was added; per statement, and only for the columns
-- those triggers watch (the first-in first-out layers' remainders, updated by every
-- sale, are not among them). A removal of journal rows or heads only takes the lock:
-- its triggers leave out what still waits. Either holds the fold lock until it
-- commits, so a fold and such a change never write the figures at the same time, and
-- what a removal finds waiting cannot be folded meanwhile: each takes the lock before
-- any figure row, and no two can hold rows the other waits for.
create or replace function kv_SumLockFirst()
returns trigger
language plpgsql as $kv$
begin
  perform pg_advisory_xact_lock(1263944540);
  return null;
end
$kv$;
GO
create or replace function kv_SumFoldFirst()
returns trigger
language plpgsql as $kv$
begin
  perform pg_advisory_xact_lock(1263944540);
  perform kv_SumFold();
  return null;
end
$kv$;
GO
create or replace trigger kv_sumfold_first
    before update of id, Zt, Ztsm, P_ID, Dj, Sl, Cb, CB_JE, Unit_SL, dzl, tcje, ze, Date_Time, U_Name, W_Name, DW_Name,
                     DW_ID, Personnel_Name, Settlement, bz, T_P_Unit, wx_zt on StockChange
  for each statement execute function kv_SumFoldFirst()
GO
create or replace trigger kv_sumfold_first
    before update of id, Date_Time, C_id, C_Name, Personnel_Name, bz, W_Name, U_Name, Dj_zt, YS_je, SS_je, YH_je, yfk_je, XS_CB,
                     FK_Xj, FK_Czk, FK_Xyk, FK_Djq, fk_jf on PJ_CK
  for each statement execute function kv_SumFoldFirst()
GO
create or replace trigger kv_sumlock_delete before delete on StockChange
  for each statement execute function kv_SumLockFirst()
GO
create or replace trigger kv_sumlock_delete before delete on PJ_CK
  for each statement execute function kv_SumLockFirst()
GO
-- A head removed while it waited leaves the queue (after the figures' own triggers,
-- which look for it there): its number may be given to a new head, which the old
-- entry would otherwise add a second time. A journal row's entry names it by its
-- Auto_ID, which is never given again, and adds nothing once the row is gone.
create or replace function kv_SumQueueGone()
returns trigger
language plpgsql as $kv$
begin
  delete from kv_SumQueue q using kv_old_heads o where q.head and q.id = coalesce(o.id, '');
  return null;
end
$kv$;
GO
create or replace trigger kv_sumqueue_gone after delete on PJ_CK
  referencing old table as kv_old_heads for each statement execute function kv_SumQueueGone()
GO
create or replace trigger kv_sumfold_first before insert or delete or truncate or update of P_ID on PartBasic
  for each statement execute function kv_SumFoldFirst()
GO
create or replace trigger kv_sumfold_first before insert or delete or truncate or update of R_ID on RepairBasic
  for each statement execute function kv_SumFoldFirst()
GO
-- A table emptied takes its queued rows with it; the other table's stay queued (a
-- head queued after its lines were emptied joins none).
create or replace function kv_SumQueueTruncated()
returns trigger
language plpgsql as $kv$
begin
  delete from kv_SumQueue where head = (TG_TABLE_NAME = 'pj_ck');
  return null;
end
$kv$;
GO
create or replace trigger kv_sumqueue_truncate before truncate on StockChange
  for each statement execute function kv_SumQueueTruncated()
GO
create or replace trigger kv_sumqueue_truncate before truncate on PJ_CK
  for each statement execute function kv_SumQueueTruncated()
GO
