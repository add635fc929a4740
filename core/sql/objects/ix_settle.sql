-- Indexes of supplier payments, customer receipts and their ledgers. Only heads with
-- a debt are offered to a payment, so the open-document list reads a partial index
-- whose size follows the open heads, not the partner's whole history; its predicate
-- must stay identical to the list's conditions. The payment history of a document
-- reads the payment rows by the settled number. Every index is made only when
-- missing, so running this again changes nothing.
create index if not exists ix_st_pj_rk_open on PJ_RK (Provide_id, Date_Time, id)
  where Dj_zt in (1) and YF_je-SF_je-YH_je-yfk_je>0
GO
create index if not exists ix_st_pj_ck_open on PJ_CK (C_id, Date_Time, id)
  where Dj_zt in (1,4) and YS_je-SS_je-YH_je-yfk_je>0
GO
create index if not exists ix_st_pj_rk_partner on PJ_RK (Provide_id)
GO
create index if not exists ix_st_pj_ck_partner on PJ_CK (C_id)
GO
create index if not exists ix_st_pj_rk_day on PJ_RK (left(Date_Time,10))
GO
create index if not exists ix_st_pj_ck_day on PJ_CK (left(Date_Time,10))
GO
create index if not exists ix_st_ghsfk_to on GhsFk (FkTo_ID)
GO
create index if not exists ix_st_khfk_to on KhFk (FkTo_ID)
