-- The indexes of the number draws (p_Getid, kv_DrawNumber, Numbering): the day's
-- documents of an operator by serial, so the highest serial of a day is one step down
-- the index. Each holds only the rows a draw reads, as every row written pays for each
-- index it enters: of the sales heads the sales and sales returns (kinds 1 and 2;
-- receipts take time-stamp keys, repair orders a serial of their own), of the journal
-- the rows of the stock documents that draw their numbers by kind (transfers 7, losses
-- 9, overflows 10, splits 11, bundles 13), not the repair lines, the opening stock or
-- the legs that share their document's number (8, 12, 14). The readers state the same
-- kinds, so that their one generic plan can use the index.
drop index if exists pj_rk_getid
GO
drop index if exists pj_ck_getid
GO
drop index if exists stockchange_getid
GO
create index if not exists pj_rk_getid_serial on PJ_RK (U_Name, (left(Date_Time, 10)), (right(id, 4)))
GO
-- Made once, the tables locked against writers only after they finish. The index of
-- every head that earlier builds made goes once these are there; that of every other
-- journal kind goes with the p_Getid that read it (p_Getid.sql), as the earlier text
-- of that look-up is no condition the index of the drawn kinds serves.
do $kv$
begin
  if to_regclass('pj_ck_draw_serial') is null or to_regclass('stockchange_draw_serial') is null then
    perform kv_LockForBuild(array['lock table PJ_CK, StockChange in share mode']);
    create index if not exists pj_ck_draw_serial on PJ_CK (U_Name, (left(Date_Time, 10)), (right(id, 4)))
      where Dj_zt in (1, 2);
    create index if not exists stockchange_draw_serial on StockChange (Zt, U_Name, (left(Date_Time, 10)), (right(id, 4)))
      where Zt in (7, 9, 10, 11, 13);
  end if;
end
$kv$;
GO
drop index if exists pj_ck_getid_serial
GO
