-- The business history reads the red-struck copies a period at a time, newest first,
-- and finds each copied head by its number. (The journal's own date index serves the
-- posted documents.)
create index if not exists del_stockchange_date on Del_StockChange (Date_Time)
GO
create index if not exists del_pj_id on Del_pj (id)
GO
