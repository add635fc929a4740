-- Look-ups of the money forms. Item names are unique per kind as the old server
-- compared them (case and surrounding blanks aside): the index decides a duplicate,
-- so two workstations adding the same name at once cannot both succeed; a database
-- whose old items repeat a name keeps going without it.
create unique index if not exists fy_sr_kind_name on Fy_Sr (zt, upper(trim(mc)))
GO
create index if not exists fy_sr_jl_name on Fy_Sr_jl (mc)
GO
-- Expense and income lists: by kind and day.
create index if not exists fy_sr_jl_kind_day on Fy_Sr_jl (zt, (left(rq, 10)))
GO
-- Account statements and summaries read each source in date order, for all accounts
-- or for one; the statement's first page is the head of a merge of these. The
-- second key is the row's statement key (kv_MoneyRowKey), which orders rows of one
-- second the same way on every page.
create or replace function kv_MoneyRowKey(a_source text, a_id int)
returns text
language sql immutable parallel safe as $$
  select a_source || lpad(a_id::text, 12, '0')
$$
GO
create index if not exists fy_sr_jl_rq on Fy_Sr_jl (zt, rq, (kv_MoneyRowKey('F', id)))
GO
create index if not exists fy_sr_jl_acct_rq on Fy_Sr_jl (Settlement, zt, rq, (kv_MoneyRowKey('F', id)))
GO
create index if not exists xj_yh_jl_rq on Xj_Yh_jl (rq, (kv_MoneyRowKey('X', id)))
GO
create index if not exists xj_yh_jl_acct_rq on Xj_Yh_jl (mc, rq, (kv_MoneyRowKey('X', id)))
GO
create index if not exists pj_ck_date_id on PJ_CK (Date_Time, id)
GO
create index if not exists pj_ck_acct_date on PJ_CK (Settlement, Date_Time, id)
GO
create index if not exists pj_rk_date_id on PJ_RK (Date_Time, id)
GO
create index if not exists pj_rk_acct_date on PJ_RK (Settlement, Date_Time, id)
GO
create index if not exists m_money_date on M_Money (M_DataTime, M_ID)
GO
create index if not exists m_money_acct_date on M_Money (Settlement, M_DataTime, M_ID)
GO
create index if not exists cb_change_day on CB_Change ((left(Date_Time, 10)))
GO
-- The profit statement: the sales heads of the kinds its lines leave out (receipts,
-- and kinds outside 1 to 4), taken off the kept day totals of every head; the
-- purchase-return lines, whose price less cost no kept total holds. Made once, while
-- the heads and the journal take no writes.
do $kv$
begin
  if to_regclass('pj_ck_other_kinds') is null or to_regclass('stockchange_purchase_returns') is null then
    perform kv_LockForBuild(array['lock table PJ_CK, StockChange in share mode']);
    create index if not exists pj_ck_other_kinds on PJ_CK (Date_Time) include (Dj_zt, YS_je, YH_je, XS_CB)
      where Dj_zt is null or Dj_zt not in (1, 2, 4);
    create index if not exists stockchange_purchase_returns on StockChange (Date_Time) include (Dj, Cb, Sl) where Zt = 3;
  end if;
end
$kv$;
