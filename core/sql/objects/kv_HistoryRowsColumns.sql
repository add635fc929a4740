-- The heads' history row counts (kv_rows, kv_zt on PJ_CK and PJ_RK; what they mean:
-- ix_historyrows.sql), made and counted once for the heads already there (one pass
-- over the journal); postings wait meanwhile, so no head is left uncounted (the locks
-- taken patiently, behind postings in progress). Called by every figure that sums
-- them before it is filled, and by the history's own file; nothing happens once the
-- columns are there.
create or replace function kv_HistoryRowsColumns()
returns void
language plpgsql as $kv$
declare
  t text;
begin
  if (select count(*) from information_schema.columns
       where table_name in ('pj_ck', 'pj_rk') and column_name in ('kv_rows', 'kv_zt') and table_schema = current_schema()) < 4 then
    perform kv_LockForBuild(array['lock table PJ_CK, PJ_RK in access exclusive mode', 'lock table StockChange in share mode']);
    create temp table kv_history_groups on commit drop as
      select c.id, c.Date_Time, c.Zt
        from StockChange c
       where exists (select 1 from PJ_CK k where k.id = c.id) or exists (select 1 from PJ_RK r where r.id = c.id)
       group by c.id, c.Zt, c.Ztsm, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.Personnel_Name, c.Settlement,
                case when c.Zt between 7 and 14 then coalesce(c.bz, '') else '' end;
    foreach t in array array['PJ_CK', 'PJ_RK'] loop
      execute format('alter table %s add column if not exists kv_rows int not null default 0', t);
      execute format('alter table %s add column if not exists kv_zt int', t);
      execute format($f$
        update %1$s k set kv_rows = x.n, kv_zt = case when x.n > 0 then x.zt end
          from (select g.id,
                       case when bool_or(g.Date_Time is distinct from h.Date_Time) or count(distinct coalesce(g.Zt, -1)) > 1
                            then -1 else count(*)::int end as n,
                       min(g.Zt) as zt
                  from kv_history_groups g join %1$s h on h.id = g.id
                 where %2$L = 'PJ_CK' or not exists (select 1 from PJ_CK c where c.id = g.id)
                 group by g.id) x
         where k.id = x.id$f$, t, t);
      execute format('analyze %s', t);
    end loop;
    drop table kv_history_groups;
  end if;
end
$kv$;
GO
