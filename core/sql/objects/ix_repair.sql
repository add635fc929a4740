-- The repair tables as the repair orders use them: customers' cars with their type,
-- insurance and inspection dates and remark; repair item codes and names unique as
-- the old server compared them (case and surrounding blanks aside), so the index
-- decides a duplicate, not a look-up before the insert; and a repair order's serial
-- counting per day whatever the seconds in its number (no two heads of a day share
-- one; the posting claims its serial before it writes, and this index refuses a head
-- written without the claim). A database whose old rows repeat a code, a name or a
-- serial keeps going without that index (the claim alone then keeps new serials apart).
alter table C_CarBasic add column if not exists CarType varchar(100)
GO
alter table C_CarBasic add column if not exists InsuranceDate varchar(50)
GO
alter table C_CarBasic add column if not exists CensorDate varchar(50)
GO
alter table C_CarBasic add column if not exists bz varchar(250)
GO
create index if not exists c_carbasic_carno on C_CarBasic (C_CarNO)
GO
create index if not exists c_carbasic_cid on C_CarBasic (C_ID)
GO
create unique index if not exists repairbasic_rid_key on RepairBasic (upper(trim(R_ID)))
GO
create unique index if not exists repairbasic_rname_key on RepairBasic (upper(trim(R_Name)))
GO
create unique index if not exists pj_ck_repair_serial on PJ_CK (substr(id, 3, 8), right(id, 4))
  where Dj_zt = 4 and id like 'WX%'
GO
