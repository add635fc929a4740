-- The counter's shift lists read one cashier's rows of a time window: his sale lines
-- (kind 4) and receipt heads by operator and time, and his held sales.
create index if not exists stockchange_shift on StockChange (U_Name, Date_Time) where Zt = 4
GO
create index if not exists pj_ck_shift on PJ_CK (U_Name, Date_Time)
GO
create index if not exists tempsheet_shift on TempSheet (U_Name, Date_Time)
GO
