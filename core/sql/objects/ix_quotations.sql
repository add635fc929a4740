-- Quotations: one row per line, the head repeated on every row. The list, the day's
-- serial and the reprint read them by date and by number; the repair queries read
-- repair bills by date (a partial index: they are a small share of PJ_CK).
create index if not exists quotations_id on Quotations (id)
GO
create index if not exists quotations_date on Quotations (Date_Time)
GO
create index if not exists pj_ck_repair_date on PJ_CK (Date_Time, id) where Dj_zt = 4
GO
