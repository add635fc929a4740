-- A goods class with 1,000 classes below it, and 2,000 goods filed under them with a
-- year of purchase, sales and return movements, for the document queries' class filter.
insert into Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType)
select '0', '45', '查询测试类', 0, 0 where not exists (select 1 from Part_Class where Child_Num = '45');
insert into Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType)
select '45', '45' || lpad(i::text, 4, '0'), '查询测试类' || i, 0, 0 from generate_series(1, 1000) i
 where not exists (select 1 from Part_Class where Child_Num = '450001');
insert into PartBasic (P_ID, P_Name, P_NameShort, P_Unit, P_Specifications, P_Costing, P_RetailPrice, P_Member_Price, Kc_SP)
select 'Q' || lpad(g::text, 5, '0'), '查询测试商品' || g, 'CXCSSP' || g, '个', '45' || lpad((g % 1000 + 1)::text, 4, '0'),
       '加权平均法', 10, 9, 0
  from generate_series(1, 2000) g where not exists (select 1 from PartBasic where P_ID = 'Q00001');
insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, Settlement, DW_ID, Personnel_Name,
                         T_P_Unit, Unit_SL, Chain_ID, tcje, dzl, wx_zt)
select case k when 2 then 'RK' when 3 then 'CT' when 4 then 'CK' else 'XT' end || to_char(d, 'YYYYMMDD') || '45-' || lpad(i::text, 4, '0'),
       k, case k when 2 then '商品进货' when 3 then '采购退货' when 4 then '商品销售' else '销售退货' end,
       'Q' || lpad((i * 7 % 2000 + 1)::text, 5, '0'), 8, case when k in (3, 5) then -1 else 2 end, 6,
       to_char(d, 'YYYY-MM-DD') || ' 12:00:00', 'admin', '主仓库', case when k in (2, 3) then '供货商1' else '客户1' end, '现金',
       case when k in (2, 3) then 'S0001' else 'C00001' end, '员工01', '个', case when k in (3, 5) then -1 else 2 end, '', 0, 1, 0
  from generate_series((select left(max(Date_Time), 10)::date - 364 from StockChange),
                       (select left(max(Date_Time), 10)::date from StockChange), interval '1 day') d,
       generate_series(1, 50) i, (values (2), (3), (4), (5)) v(k)
 where not exists (select 1 from StockChange where P_ID = 'Q00001');
