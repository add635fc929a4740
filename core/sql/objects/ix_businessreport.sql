-- Index of the business report: the journal rows it reads itself rather than from
-- the day summary (kinds whose figures need the stored sign or the discount, and
-- repair labour). The predicate must stay identical to the report's condition.
-- Made only when missing, so running this again changes nothing.
create index if not exists ix_br_stockchange_journal on StockChange ((left(Date_Time, 10)))
  include (Zt, Dj, Sl, dzl, W_Name)
  where Zt in (1, 3, 5, 7, 9) or wx_zt = 1
GO
