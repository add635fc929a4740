-- The business history shows one row per document group: the document's journal
-- lines grouped by kind, description, date, operator, warehouse, partner, handler and
-- settlement account (a stock document also by line remark), each row of a document
-- with a head repeating the head's amounts. Its footers count those rows and sum the
-- amounts over the whole period. So that a long period is summed from the heads (one
-- row per document) instead of grouping every journal line, each head keeps
-- `kv_rows`, the number of rows its lines give:
--   n > 0  the lines form n groups, all of them on the head's own date and time;
--   0      the head has no lines (payments and receipts), it gives no row;
--   -1     some line carries another date than the head: the history sums that
--          document from its lines (found through the partial indexes below).
-- The amounts themselves are never copied: a later settlement changes the head, and
-- the footers read the head as it stands. The figure is kept inside the writing
-- transaction by the triggers below, whatever the order of writing: a head counts its
-- lines when it is written (postings write the lines first), and lines written,
-- changed or removed later make their heads count again.

-- The rows that the lines of document `a_id` give, for a head dated `a_Date_Time`.
create or replace function kv_HistoryRows(a_id varchar, a_Date_Time varchar)
returns int
language plpgsql stable as $kv$
declare
  v_rows int;
  v_other int;
begin
  select count(*), count(*) filter (where g.Date_Time is distinct from a_Date_Time)
    into v_rows, v_other
    from (select distinct c.Zt, c.Ztsm, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.Personnel_Name, c.Settlement,
                 case when c.Zt between 7 and 14 then coalesce(c.bz, '') else '' end as bz
            from StockChange c where c.id = a_id) g;
  return case when v_other > 0 then -1 else v_rows end;
end
$kv$;
GO
-- The column, counted once for the heads already there (one pass over the journal);
-- postings wait meanwhile, so no head is left uncounted.
do $kv$
begin
  if not exists (select 1 from information_schema.columns
                  where table_name = 'pj_ck' and column_name = 'kv_rows' and table_schema = current_schema())
     or not exists (select 1 from information_schema.columns
                     where table_name = 'pj_rk' and column_name = 'kv_rows' and table_schema = current_schema()) then
    lock table StockChange in share mode;
    lock table PJ_CK in exclusive mode;
    lock table PJ_RK in exclusive mode;
    alter table PJ_CK add column if not exists kv_rows int not null default 0;
    alter table PJ_RK add column if not exists kv_rows int not null default 0;
    create temp table kv_history_groups on commit drop as
      select c.id, c.Date_Time
        from StockChange c
       where exists (select 1 from PJ_CK k where k.id = c.id) or exists (select 1 from PJ_RK r where r.id = c.id)
       group by c.id, c.Zt, c.Ztsm, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.Personnel_Name, c.Settlement,
                case when c.Zt between 7 and 14 then coalesce(c.bz, '') else '' end;
    update PJ_CK k set kv_rows = x.n
      from (select g.id, case when bool_or(g.Date_Time is distinct from h.Date_Time) then -1 else count(*)::int end as n
              from kv_history_groups g join PJ_CK h on h.id = g.id group by g.id) x
     where k.id = x.id and k.kv_rows is distinct from x.n;
    update PJ_RK r set kv_rows = x.n
      from (select g.id, case when bool_or(g.Date_Time is distinct from h.Date_Time) then -1 else count(*)::int end as n
              from kv_history_groups g join PJ_RK h on h.id = g.id group by g.id) x
     where r.id = x.id and r.kv_rows is distinct from x.n;
    drop table kv_history_groups;
    analyze PJ_CK;
    analyze PJ_RK;
  end if;
end
$kv$;
GO
-- A head counts its lines when it is written and when its number or date changes.
create or replace function kv_HistoryRows_head()
returns trigger
language plpgsql as $kv$
begin
  new.kv_rows := kv_HistoryRows(new.id, new.Date_Time);
  return new;
end
$kv$;
GO
-- Lines written, changed or removed after their head make it count again. Heads are
-- found one number at a time (through their unique number index, whatever the size
-- of the statement); a posting's lines, written before their head, find none.
create or replace function kv_HistoryRows_recount(a_ids varchar[])
returns void
language plpgsql as $kv$
declare
  v_id varchar;
begin
  foreach v_id in array a_ids loop
    update PJ_CK k set kv_rows = kv_HistoryRows(k.id, k.Date_Time)
     where k.id = v_id and k.kv_rows is distinct from kv_HistoryRows(k.id, k.Date_Time);
    update PJ_RK r set kv_rows = kv_HistoryRows(r.id, r.Date_Time)
     where r.id = v_id and r.kv_rows is distinct from kv_HistoryRows(r.id, r.Date_Time);
  end loop;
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
    update PJ_CK set kv_rows = 0 where kv_rows <> 0;
    update PJ_RK set kv_rows = 0 where kv_rows <> 0;
  end if;
  return null;
end
$kv$;
GO
do $kv$
begin
  create or replace trigger kv_historyrows_head before insert or update of id, Date_Time on PJ_CK
    for each row execute function kv_HistoryRows_head();
  create or replace trigger kv_historyrows_head before insert or update of id, Date_Time on PJ_RK
    for each row execute function kv_HistoryRows_head();
  create or replace trigger kv_historyrows_insert after insert on StockChange
    referencing new table as kv_history_new for each statement execute function kv_HistoryRows_lines();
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
