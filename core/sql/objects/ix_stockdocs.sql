-- The transfer and loss/overflow queries read a date range of one or two movement
-- kinds out of the whole journal: a partial index over those kinds by day that holds
-- every column the queries show, so they read the index alone.
drop index if exists stockchange_stockdocs_day
GO
create index if not exists stockchange_stockdocs on StockChange (Zt, (left(Date_Time, 10)))
  include (id, Date_Time, Ztsm, W_Name, Personnel_Name, InvoiceNO, Sl, Dj, Chain_ID, Auto_ID)
  where Zt in (7, 8, 9, 10)
GO
