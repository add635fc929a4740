-- Quotations: one row per line, the head repeated on every row. The list, the day's
-- serial and the reprint read them by date and by number; the repair queries read
-- repair bills by date (a partial index: they are a small share of PJ_CK).
create index if not exists quotations_id on Quotations (id)
GO
create index if not exists quotations_date on Quotations (Date_Time)
GO
create index if not exists pj_ck_repair_date on PJ_CK (Date_Time, id) where Dj_zt = 4
GO
GO
-- The quotation list pages its quotations newest first by (Date_Time, id) over the
-- part rows; its footers read the same rows. Made once, the table locked against
-- writers only after they finish.
do $kv$
begin
  if to_regclass('quotations_list') is null then
    perform kv_LockForBuild(array['lock table Quotations in share mode']);
    create index if not exists quotations_list on Quotations (Date_Time, id) where WX_ZT = 0;
  end if;
end
$kv$;
