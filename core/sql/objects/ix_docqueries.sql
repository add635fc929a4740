-- The sales, purchase and counter receipt queries read the heads of a period newest
-- first through the heads' date indexes of ix_money (pj_ck_date_id, pj_rk_date_id).
-- Copies of those indexes that an earlier build made are dropped.
drop index if exists ix_dq_pj_ck_date
GO
drop index if exists ix_dq_pj_rk_date
GO
