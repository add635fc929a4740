-- The customer sales tracking shows each customer's last back-office sale: the newest
-- posted "CK" sale head of that customer, found as the last entry of its customer in
-- this index (one descent per customer) instead of visiting every head the customer
-- has. Made once; a posting in progress holds the heads, so the lock is let go after a
-- short wait and taken again a moment later, and the posting finishes instead of
-- failing.
do $kv$
begin
  if to_regclass('pj_ck_customer_last_sale') is null then
    perform kv_LockForBuild(array['lock table PJ_CK in share mode']);
    create index if not exists pj_ck_customer_last_sale on PJ_CK (C_id, Date_Time) where Dj_zt = 1 and id like 'CK%';
  end if;
end
$kv$;
GO
