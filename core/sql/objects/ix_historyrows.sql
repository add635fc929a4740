-- The business history shows one row per document group: the document's journal
-- lines grouped by kind, description, date, operator, warehouse, partner, handler and
-- settlement account (a stock document also by line remark), each row of a document
-- with a head repeating the head's amounts. Its footers count those rows and sum the
-- amounts over the whole period. So that a long period is summed from the heads (one
-- row per document) instead of grouping every journal line, each head keeps
-- `kv_rows`, the number of rows its lines give, and `kv_zt`, their movement kind:
--   n > 0  the lines form n groups, all of them of one kind (kv_zt) and on the head's
--          own date and time;
--   0      the head has no lines (payments and receipts), it gives no row;
--   -1     some line carries another date than the head, or the lines are of more
--          than one kind: the history sums that document from its lines (found
--          through the partial indexes below).
-- A purchase-side head whose number a sales-side head holds too keeps 0: the rows of
-- those lines take the sales-side head's amounts.
-- The amounts themselves are never copied: a later settlement changes the head, and
-- the footers read the head as it stands. The figure is kept inside the writing
-- transaction by the triggers below, whatever the order of writing: a head counts its
-- lines when it is written (postings write the lines first), and lines written,
-- changed or removed later make their heads count again. A writer that knows the
-- count of the lines it has just written may bring it with the head (kv_rows other
-- than 0): the head is then not counted again (the counter's walk-in sale, whose
-- lines are one group of kind 4 at the head's date, written by the same call).

-- The rows that the lines of document `a_id` give for a head dated `a_Date_Time`
-- (n), and their kind (null unless the rows are counted). Earlier builds' forms (a
-- single int; a PL/pgSQL function with output parameters) are dropped first: this one
-- is a plain query that the statements calling it take in as their own, so a head's
-- count is one statement of its trigger, planned with it.
do $kv$
begin
  if exists (select 1 from pg_proc where proname = 'kv_historyrows' and not proretset) then
    drop function kv_HistoryRows(varchar, varchar);
  end if;
end
$kv$;
GO
create or replace function kv_HistoryRows(a_id varchar, a_Date_Time varchar)
returns table (n int, kind int)
language sql stable as $kv$
  select case when x.other > 0 or x.kinds > 1 then -1 else x.n end,
         case when x.other > 0 or x.kinds > 1 or x.n <= 0 then null else x.kind end
    from (select count(*)::int as n, count(*) filter (where g.Date_Time is distinct from a_Date_Time) as other,
                 count(distinct coalesce(g.Zt, -1)) as kinds, min(g.Zt) as kind
            from (select distinct c.Zt, c.Ztsm, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.Personnel_Name, c.Settlement,
                         case when c.Zt between 7 and 14 then coalesce(c.bz, '') else '' end as bz
                    from StockChange c where c.id = a_id) g) x
$kv$;
GO
-- The columns, counted once for the heads already there (kv_HistoryRowsColumns.sql;
-- the takings day summary, which sums the heads' rows too, may have made them first).
select kv_HistoryRowsColumns()
GO
-- The rows of a purchase-side head: none while a sales-side head holds its number.
create or replace function kv_HistoryRowsRK(a_id varchar, a_Date_Time varchar, out n int, out kind int)
language plpgsql stable as $kv$
begin
  if exists (select 1 from PJ_CK k where k.id = a_id) then
    n := 0;
    kind := null;
  else
    select h.n, h.kind into n, kind from kv_HistoryRows(a_id, a_Date_Time) h;
  end if;
end
$kv$;
GO
-- A head counts its lines when it is written and when its number or date changes; a
-- sales-side head takes the rows of a purchase-side head of the same number. (On the
-- generic plan: the look-up by number is the same index step for every number, and
-- planned for each one it was planned again at every posting.)
create or replace function kv_HistoryRows_head()
returns trigger
language plpgsql set plan_cache_mode = force_generic_plan as $kv$
begin
  if TG_TABLE_NAME = 'pj_rk' then
    select h.n, h.kind into new.kv_rows, new.kv_zt from kv_HistoryRowsRK(new.id, new.Date_Time) h;
  else
    select h.n, h.kind into new.kv_rows, new.kv_zt from kv_HistoryRows(new.id, new.Date_Time) h;
    -- (looked for first: a purchase-side head of the number is rare, and an update
    -- opens every index of PJ_RK even when it finds no row)
    if exists (select 1 from PJ_RK where id = new.id and kv_rows <> 0) then
      update PJ_RK set kv_rows = 0, kv_zt = null where id = new.id and kv_rows <> 0;
    end if;
  end if;
  return new;
end
$kv$;
GO
-- Lines written, changed or removed after their head make it count again (written
-- ones through the journal's one insert trigger, ix_summarytriggers.sql). Heads are
-- found one number at a time (through their unique number index, whatever the size
-- of the statement); a posting's lines, written before their head, find none.
create or replace function kv_HistoryRows_recount(a_ids varchar[])
returns void
language plpgsql as $kv$
declare
  v_id varchar;
  v_ck boolean;
  v_rk boolean;
begin
  foreach v_id in array a_ids loop
    -- a posting's lines come before its head: a number without a head costs two
    -- index probes in one statement, not two updates
    select exists (select 1 from PJ_CK k where k.id = v_id), exists (select 1 from PJ_RK r where r.id = v_id)
      into v_ck, v_rk;
    if v_ck then
      update PJ_CK k set kv_rows = h.n, kv_zt = h.kind
        from PJ_CK o cross join lateral kv_HistoryRows(o.id, o.Date_Time) h
       where k.id = v_id and o.id = v_id and (k.kv_rows, k.kv_zt) is distinct from (h.n, h.kind);
    end if;
    if v_rk then
      update PJ_RK r set kv_rows = h.n, kv_zt = h.kind
        from PJ_RK o cross join lateral kv_HistoryRowsRK(o.id, o.Date_Time) h
       where r.id = v_id and o.id = v_id and (r.kv_rows, r.kv_zt) is distinct from (h.n, h.kind);
    end if;
  end loop;
end
$kv$;
GO
-- A sales-side head removed or renumbered gives a purchase-side head of its old
-- number its rows back.
create or replace function kv_HistoryRows_twin()
returns trigger
language plpgsql as $kv$
begin
  perform kv_HistoryRows_recount(array[old.id]);
  return null;
end
$kv$;
GO
create or replace function kv_HistoryRows_lines()
returns trigger
language plpgsql as $kv$
begin
  if TG_OP = 'INSERT' then
    perform kv_HistoryRows_recount(array(select distinct n.id from kv_history_new n where n.id is not null));
  elsif TG_OP = 'DELETE' then
    perform kv_HistoryRows_recount(array(select distinct o.id from kv_history_old o where o.id is not null));
  elsif TG_OP = 'UPDATE' then
    perform kv_HistoryRows_recount(array(select distinct x from unnest(array[old.id, new.id]) x where x is not null));
  elsif TG_OP = 'TRUNCATE' then
    update PJ_CK set kv_rows = 0, kv_zt = null where kv_rows <> 0;
    update PJ_RK set kv_rows = 0, kv_zt = null where kv_rows <> 0;
  end if;
  return null;
end
$kv$;
GO
do $kv$
begin
  -- Before-insert triggers fire in name order: these are named to come before the
  -- heads' balance stamps (insert_CK_dqje, insert_RK_dqje), so the account's running
  -- balance row, which every posting to the account waits for, is locked after the
  -- lines are counted, not before (a shorter wait for the next posting).
  if exists (select 1 from pg_trigger where tgname = 'kv_historyrows_head') then
    -- their earlier names go once (the heads taken patiently, behind postings)
    perform kv_LockForBuild(array['lock table PJ_CK, PJ_RK in access exclusive mode']);
    drop trigger if exists kv_historyrows_head on PJ_CK;
    drop trigger if exists kv_historyrows_head on PJ_RK;
  end if;
  -- (a head written with its count is taken as it is; a head whose number or date
  -- changes counts again whatever it holds)
  create or replace trigger historyrows_head before insert on PJ_CK
    for each row when (new.kv_rows = 0) execute function kv_HistoryRows_head();
  create or replace trigger historyrows_head before insert on PJ_RK
    for each row when (new.kv_rows = 0) execute function kv_HistoryRows_head();
  create or replace trigger historyrows_head_update before update of id, Date_Time on PJ_CK
    for each row execute function kv_HistoryRows_head();
  create or replace trigger historyrows_head_update before update of id, Date_Time on PJ_RK
    for each row execute function kv_HistoryRows_head();
  create or replace trigger kv_historyrows_twin after delete or update of id on PJ_CK
    for each row when (old.id is not null) execute function kv_HistoryRows_twin();
  create or replace trigger kv_historyrows_delete after delete on StockChange
    referencing old table as kv_history_old for each statement execute function kv_HistoryRows_lines();
  create or replace trigger kv_historyrows_truncate after truncate on StockChange
    for each statement execute function kv_HistoryRows_lines();
  create or replace trigger kv_historyrows_update
    after update of id, Zt, Ztsm, Date_Time, U_Name, W_Name, DW_Name, Personnel_Name, Settlement, bz on StockChange
    for each row
    when ((old.id, old.Zt, old.Ztsm, old.Date_Time, old.U_Name, old.W_Name, old.DW_Name, old.Personnel_Name, old.Settlement,
           old.bz)
          is distinct from
          (new.id, new.Zt, new.Ztsm, new.Date_Time, new.U_Name, new.W_Name, new.DW_Name, new.Personnel_Name, new.Settlement,
           new.bz))
    execute function kv_HistoryRows_lines();
end
$kv$;
GO
-- The documents the history sums from their lines: heads with lines of other dates,
-- and stock documents (kinds 7 to 14, no head), read by date from the index alone.
create index if not exists pj_ck_history_irregular on PJ_CK (id) where kv_rows < 0
GO
create index if not exists pj_rk_history_irregular on PJ_RK (id) where kv_rows < 0
GO
create index if not exists stockchange_history_stockdocs on StockChange (Date_Time)
  include (id, Zt, Ztsm, U_Name, W_Name, DW_Name, Personnel_Name, Settlement, bz, Dj, Sl)
  where Zt between 7 and 14
GO
