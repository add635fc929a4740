-- The sales and purchase queries and the counter receipt query list the heads of a
-- period newest first, a page at a time: the heads by date and number, so the first
-- page is read from the end of the range instead of sorting the whole period.
create index if not exists ix_dq_pj_ck_date on PJ_CK (Date_Time, id)
GO
create index if not exists ix_dq_pj_rk_date on PJ_RK (Date_Time, id)
GO
