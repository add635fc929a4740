-- The member reports' and reminders' lists, each read from a small index instead of
-- the whole table.
--
-- The business report's in and out values by kind and day, from the index alone;
-- sales and sales returns (kinds 4 and 5) are read from the trade index of
-- ix_summaries, so a counter sale's summary rows enter no index for this report.
create index if not exists stockdaysum_inout on StockDaySum (Zt, Day) include (W_Name, v, sa, sd)
  where Zt in (1, 2, 3, 7, 8, 9, 10)
GO
-- Repair labour lines are left out of the day summary; the business report reads
-- those of the kinds it sums from the journal (the repair posting writes them as kind
-- 6, which it does not sum, so this index holds next to nothing).
create index if not exists stockchange_labour on StockChange ((left(Date_Time, 10)))
  where wx_zt = 1 and Zt <> 6
GO
-- Sales heads with a debt left, by the day it falls due (no date: ''); heads paid in
-- full, such as every counter receipt, hold no entry.
create index if not exists pj_ck_debt_due on PJ_CK ((coalesce(left(HK_Date_Time, 10), '')))
  where Dj_zt in (1, 4) and coalesce(YS_je, 0) - coalesce(SS_je, 0) - coalesce(YH_je, 0) - coalesce(yfk_je, 0) > 0
GO
-- Batches with an expiry date, by that date, without the spent layers (the flag, not
-- the remainder, so taking from a batch does not rewrite this index: p_FifoConsume).
alter table StockChange add column if not exists Layer_Spent boolean
GO
drop index if exists stockchange_expiry
GO
create index if not exists stockchange_expiry_unspent on StockChange ((left(Useful_Life, 10)))
  where coalesce(Useful_Life, '') <> '' and Layer_Spent is not true
GO
-- Members by calendar and birthday ("mm-dd").
create index if not exists member_birthday on Member (BirState, M_Birthday)
GO
