-- The kept figures that a posting's journal lines and sales head add to, written by
-- ONE after-insert trigger on StockChange and one on PJ_CK instead of one trigger per
-- figure: each trigger call costs its own function start, transition table scan and
-- plan look-ups, so a sale paid that some ten times over. The functions are written
-- out from the same statement builders the figures' own files use for their fill and
-- their delete triggers (kv_StockDaySumSql, kv_SaleSumSql, ...), so the one trigger
-- and the rebuilds can never disagree; their statements are static (planned once per
-- session). Deletes, updates and truncates keep the figures' own triggers.
-- The journal's figures are added in the order their own triggers fired in by name
-- (history rows, sales lines, sale rankings, day summary, life sums, period sums,
-- goods months), which is the order kv_JournalSumLock takes their rows in, so no
-- posting waits for another holding what it wants.
-- Each trigger keeps the name of one of the triggers it replaces (kv_stockdaysum_insert,
-- kv_takingsdaysum_insert): a build that still keeps one trigger per figure replaces
-- it under that name when it opens the database and makes the others again, so the
-- figures are added either by the one trigger or by the single ones, never by both.

-- Writes kv_StockChange_inserted() and kv_PJ_CK_inserted(). `a_without` leaves
-- figures out (for benchmarks that measure a figure's upkeep: 'historyrows',
-- 'saleslinedaysum', 'salesum', 'stockdaysum', 'stocklifesum', 'stockperiodsum',
-- 'goodsmonth', 'customerspend', 'takingsdaysum'); the schema passes none.
create or replace function kv_SummaryTriggersMake(a_without text[] default '{}')
returns void
language plpgsql as $kv$
declare
  j text := '';
  h text := '';
  f text[];
begin
  if not 'historyrows' = any(a_without) then
    -- a posting's lines come before its head: the numbers find no head and cost two
    -- index probes each
    j := j || '  perform kv_HistoryRows_recount(array(select distinct n.id from kv_new_rows n where n.id is not null));' || chr(10);
  end if;
  if not 'saleslinedaysum' = any(a_without) then
    j := j || '  ' || kv_SalesLineDaySumSql(kv_SalesLinesOf('kv_new_rows'), 1) || ';' || chr(10);
  end if;
  if not 'salesum' = any(a_without) then
    j := j || '  if exists (select 1 from kv_new_rows where Zt in (2, 3, 4, 5)) then' || chr(10)
           || '    ' || kv_SaleSumSql('kv_new_rows', 1, 'v_slot') || ';' || chr(10) || '  end if;' || chr(10);
  end if;
  if not 'stockdaysum' = any(a_without) then
    j := j || '  ' || kv_StockDaySumSql('kv_new_rows', 1) || ';' || chr(10);
  end if;
  if not 'stocklifesum' = any(a_without) then
    j := j || '  ' || kv_StockLifeSumSql('kv_new_rows', 1) || ';' || chr(10);
  end if;
  if not 'stockperiodsum' = any(a_without) then
    j := j || '  ' || kv_StockPeriodSumSql('kv_new_rows', 1, 'v_slot') || ';' || chr(10);
  end if;
  if not 'goodsmonth' = any(a_without) then
    j := j || '  if exists (select 1 from kv_new_rows where Zt in (1, 2, 3, 4, 5)) then' || chr(10)
           || '    ' || kv_GoodsMonthGuardSql('kv_new_rows') || ';' || chr(10)
           || '    ' || kv_GoodsMonthSql('kv_new_rows', 1) || ';' || chr(10) || '  end if;' || chr(10);
  end if;
  if not 'customerspend' = any(a_without) then
    h := h || '  ' || kv_CustomerSpendSql('kv_new_rows') || ';' || chr(10);
  end if;
  if not 'takingsdaysum' = any(a_without) then
    h := h || '  ' || kv_TakingsHeadsSql('kv_new_rows', 'v_slot') || ';' || chr(10);
  end if;
  if not 'saleslinedaysum' = any(a_without) then
    h := h || '  ' || kv_SalesLineDaySumSql(kv_SalesLinesOfHeads('kv_new_rows'), 1) || ';' || chr(10);
  end if;
  -- each with the slot of the summaries that counters share (kv_StockPeriodSlot), taken once
  foreach f slice 1 in array array[array['kv_StockChange_inserted', j], array['kv_PJ_CK_inserted', h]] loop
    execute format($f$
create or replace function %s()
returns trigger
language plpgsql as $body$
declare
  v_slot smallint := kv_StockPeriodSlot();
begin
%s  return null;
end
$body$$f$, f[1], f[2]);
  end loop;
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
