-- The transfer and loss/overflow queries read a date range of one or two movement
-- kinds out of the whole journal: a partial index over those kinds by day.
create index if not exists stockchange_stockdocs_day on StockChange (Zt, (left(Date_Time, 10)))
  where Zt in (7, 8, 9, 10)
GO
