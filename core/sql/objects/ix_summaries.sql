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
-- The money of the sales documents by day (daily and monthly sales reports) is read
-- from the kept day totals (TakingsDaySum), not from the heads: the covering day
-- index of the sales heads that an earlier build made for those reports is dropped,
-- since every head written paid for its entry; a look-up of heads by day reads the day
-- index of all heads (ix_settle.sql).
drop index if exists pj_ck_day_money
GO
-- The purchase price analysis lists the receipt lines of a period oldest first, a
-- page at a time.
create index if not exists stockchange_receipts on StockChange (Date_Time, id, Auto_ID)
  include (P_ID, Dj, Sl, W_Name, DW_Name, T_P_Unit)
  where Zt = 2
GO
