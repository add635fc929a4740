-- The purchase and sales summaries, the daily and monthly sales reports and the
-- monthly analyses.
--
-- The per-day summary's signed columns (sq, sv, sw: base quantity, line amount with
-- its discount, line cost, each with the line's own sign) are added to a summary made
-- before they existed by kv_StockDaySumSql, before its triggers change.
--
-- Day and month figures of purchases and sales read the summary by kind and day,
-- from the index alone.
create index if not exists stockdaysum_trade on StockDaySum (Zt, Day) include (P_ID, W_Name, sq, sv, sw)
  where Zt between 1 and 5
GO
-- The money of the sales documents by day (daily and monthly sales reports), read
-- from the index alone.
create index if not exists pj_ck_day_money on PJ_CK ((left(Date_Time, 10)))
  include (Dj_zt, U_Name, YS_je, SS_je, YH_je, yfk_je, FK_Xj, FK_Czk, FK_Xyk, FK_Djq, FK_JF)
  where Dj_zt in (1, 2)
GO
-- The purchase price analysis lists the receipt lines of a period oldest first, a
-- page at a time.
create index if not exists stockchange_receipts on StockChange (Date_Time, id, Auto_ID)
  include (P_ID, Dj, Sl, W_Name, DW_Name, T_P_Unit)
  where Zt = 2
GO
