-- The benchmark data set, set-based: every table is filled by one statement over
-- generate_series, with the journal's indexes and triggers off while it loads.
-- ${START} is the first of the 1096 days (the last is the day before the build).
-- Each batch's first comment line is its progress label.
-- settings of the loading session
set work_mem = '256MB';
set maintenance_work_mem = '1GB';
set synchronous_commit = off;
GO
-- helpers
create or replace function kvb_w(i bigint) returns varchar language sql immutable as
$$ select case when i = 1 then '主仓库' else '仓库' || lpad(i::text, 2, '0') end::varchar $$;
GO
create or replace function kvb_g(h bigint, l bigint) returns bigint language sql immutable as
$$ select (h * 2654435761 + l * 40503) % ${N:100000} + 1 $$;
GO
create or replace function kvb_pid(g bigint) returns varchar language sql immutable as
$$ select ('G' || lpad(g::text, 6, '0'))::varchar $$;
GO
create or replace function kvb_price(g bigint) returns numeric language sql immutable as
$$ select round(1 + (g * 7919 % 20000) / 100.0, 2) $$;
GO
create or replace function kvb_retail(g bigint) returns numeric language sql immutable as
$$ select round((1 + (g * 7919 % 20000) / 100.0) * 1.3, 2) $$;
GO
-- the head of day d's first document of a kind with n heads over 1096 days is
-- ceil(d * n / 1096); j counts the heads within the day
create or replace function kvb_j(h bigint, n bigint) returns bigint language sql immutable as
$$ select h - ((h * 1096 / n) * n + 1095) / 1096 $$;
GO
create or replace function kvb_day(h bigint, n bigint) returns date language sql immutable as
$$ select date '${START}' + (h * 1096 / n)::int $$;
GO
create or replace function kvb_no(p text, h bigint, n bigint) returns varchar language sql immutable as
$$ select (p || to_char(date '${START}' + (h * 1096 / n)::int, 'YYYYMMDD')
           || lpad((kvb_j(h, n) % 5 + 1)::text, 2, '0') || '-' || lpad((kvb_j(h, n) / 5 + 1)::text, 4, '0'))::varchar $$;
GO
create or replace function kvb_dt(h bigint, n bigint) returns varchar language sql immutable as
$$ select (to_char(date '${START}' + (h * 1096 / n)::int, 'YYYY-MM-DD') || ' '
           || lpad((8 + h % 12)::text, 2, '0') || ':' || lpad((h * 7 % 60)::text, 2, '0') || ':'
           || lpad((h * 13 % 60)::text, 2, '0'))::varchar $$;
GO
create or replace function kvb_user(h bigint, n bigint) returns varchar language sql immutable as
$$ select (case when kvb_j(h, n) % 5 = 0 then 'admin' else '操作员0' || (kvb_j(h, n) % 5 + 1) end)::varchar $$;
GO
-- master data: warehouses, operators, handlers, partners, member types, goods
delete from WareBasic;
insert into WareBasic (id, W_Name) select lpad(w::text, 2, '0'), kvb_w(w) from generate_series(1, 10) w;
insert into Users (id, U_Name, U_Pass, U_Setup, U_Purchase, U_Sale, U_Kc, U_Money, U_Other, U_POS)
select lpad(o::text, 2, '0'), '操作员0' || o, '', repeat('1', 65), repeat('1', 65), repeat('1', 65), repeat('1', 65),
       repeat('1', 65), repeat('1', 65), repeat('1', 57)
  from generate_series(2, 5) o where not exists (select 1 from Users u where u.U_Name = '操作员0' || o);
insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop)
select lpad(e::text, 3, '0'), '员工' || lpad(e::text, 2, '0'), 0 from generate_series(1, 20) e;
insert into CustomerBasic (C_ID, C_Name, C_Money, C_Stop)
select 'C' || lpad(c::text, 5, '0'), '客户' || c, 0, 0 from generate_series(1, 2000) c;
insert into ProvideBasic (Provide_id, Provide_Name, Provide_Money, Provide_Stop)
select 'S' || lpad(s::text, 4, '0'), '供货商' || s, 0, 0 from generate_series(1, 500) s;
insert into Member_Type (M_T_Name, Dzl, M_T_Jf) select '普通会员', 1, 1
 where not exists (select 1 from Member_Type where M_T_Name = '普通会员');
insert into PartBasic (P_ID, P_Name, P_NameShort, P_Type, P_Tm, P_Brand, P_Unit, P_A_Unit, Unit_Connec, Unit_Connec_BZ,
                       P_Costing, P_StockUp, P_StockDown, P_StopUse, P_PurchasePrice1, P_PurchasePrice2, P_PurchasePrice3,
                       P_TradePrice1, P_TradePrice2, P_TradePrice3, P_RetailPrice, P_MinimumPrice, P_Member_Price,
                       Lately_PurchasePrice, P_Tm1, tc, Tc_Money, Kc_SP)
select kvb_pid(g), '商品' || g, 'SP' || g, '规格' || (g % 50), '69' || lpad(g::text, 11, '0'), '品牌' || (g % 200), '个',
       case when g % 10 = 0 then '箱' else '' end, case when g % 10 = 0 then 12 else 0 end,
       case when g % 10 = 0 then '1箱=12个' else '' end,
       case when g % 3 = 0 then '先进先出法' when g % 30 = 1 then '手工指定法' else '加权平均法' end,
       500, 5, 0, kvb_price(g), kvb_price(g), kvb_price(g), round(kvb_price(g) * 1.15, 2), round(kvb_price(g) * 1.2, 2),
       round(kvb_price(g) * 1.25, 2), kvb_retail(g), kvb_price(g), round(kvb_retail(g) * 0.95, 2), kvb_price(g),
       case when g % 10 = 0 then '68' || lpad(g::text, 11, '0') else '' end, 0, 0, 0
  from generate_series(1, ${N:100000}) g;
GO
-- members: 200,000
insert into Member (M_ID, M_Name, M_NameShort, M_Type, M_Integral, M_Money, M_Consume, M_Pass, Add_RQ, M_State, End_Data,
                    M_Sex, BirState, M_Birthday, M_Tel, U_Name)
select 'M' || lpad(m::text, 7, '0'), '会员' || m, 'HY' || m, '普通会员', m % 1000, (m % 500)::numeric, (m % 5000)::numeric, '',
       to_char(date '${START}' + (m % 1096), 'YYYY-MM-DD'), 0, '2099-12-31', case when m % 2 = 0 then '男' else '女' end, 0,
       to_char(date '1960-01-01' + (m % 15000), 'YYYY-MM-DD'), '13' || lpad(m::text, 9, '0'), 'admin'
  from generate_series(1, ${N:200000}) m;
GO
-- the journal loads without its indexes and triggers
create table if not exists kv_bench_indexes (def text);
truncate kv_bench_indexes;
insert into kv_bench_indexes select indexdef from pg_indexes where tablename = 'stockchange';
do $$ declare r record; begin
  for r in select indexname from pg_indexes where tablename = 'stockchange' loop
    execute 'drop index if exists ' || quote_ident(r.indexname);
  end loop;
end $$;
alter table StockChange disable trigger user;
alter table PJ_CK disable trigger user;
alter table PJ_RK disable trigger user;
GO
-- movements: counter receipts (1,000,000 heads, 9.5 lines each)
insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz, Settlement, DW_ID,
                         Personnel_Name, T_P_Unit, T_P_Tm, Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl)
select kvb_no('LS', h, ${N:1000000}), 4, 'POS销售', kvb_pid(kvb_g(h, l)), kvb_retail(kvb_g(h, l)), 1 + (h + l) % 3,
       kvb_price(kvb_g(h, l)), kvb_dt(h, ${N:1000000}), kvb_user(h, ${N:1000000}), kvb_w(h % 3 + 1), '', '', '现金',
       case when h % 2 = 0 then 'M' || lpad((h / 2 % ${N:200000} + 1)::text, 7, '0') else '' end, '员工01', '个',
       '69' || lpad(kvb_g(h, l)::text, 11, '0'), '', 1 + (h + l) % 3, 1 + (h + l) % 3, '', 0, 1
  from generate_series(0, ${N:1000000} - 1) h, generate_series(1, 10) l
 where l <= 9 + h % 2;
GO
-- movements: back-office sales (500,000 heads, 7 lines)
insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz, Settlement, DW_ID,
                         Personnel_Name, T_P_Unit, T_P_Tm, Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl)
select kvb_no('CK', h, ${N:500000}), 4, '商品销售', kvb_pid(kvb_g(h, l)), round(kvb_price(kvb_g(h, l)) * 1.15, 2), 1 + (h + l) % 5,
       kvb_price(kvb_g(h, l)), kvb_dt(h, ${N:500000}), kvb_user(h, ${N:500000}), kvb_w(h % 10 + 1), '客户' || (h % 2000 + 1), '', '现金',
       'C' || lpad((h % 2000 + 1)::text, 5, '0'), '员工' || lpad((h % 20 + 1)::text, 2, '0'), '个',
       '69' || lpad(kvb_g(h, l)::text, 11, '0'), '', 1 + (h + l) % 5, 1 + (h + l) % 5, '', 0, 1
  from generate_series(0, ${N:500000} - 1) h, generate_series(1, 7) l;
GO
-- movements: sales returns (50,000 heads, 4 lines)
insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz, Settlement, DW_ID,
                         Personnel_Name, T_P_Unit, T_P_Tm, Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl)
select kvb_no('XT', h, ${N:50000}), 5, '销售退货', kvb_pid(kvb_g(h * 3, l)), round(kvb_price(kvb_g(h * 3, l)) * 1.15, 2), -1,
       kvb_price(kvb_g(h * 3, l)), kvb_dt(h, ${N:50000}), kvb_user(h, ${N:50000}), kvb_w(h % 10 + 1), '客户' || (h % 2000 + 1), '',
       '现金', 'C' || lpad((h % 2000 + 1)::text, 5, '0'), '员工' || lpad((h % 20 + 1)::text, 2, '0'), '个',
       '69' || lpad(kvb_g(h * 3, l)::text, 11, '0'), '', 1, -1, '', 0, 1
  from generate_series(0, ${N:50000} - 1) h, generate_series(1, 4) l;
GO
-- movements: purchase receipts (300,000 heads, 17 lines; carton goods every other line in cartons)
insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz, Settlement, DW_ID,
                         Personnel_Name, T_P_Unit, T_P_Tm, Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl)
select kvb_no('RK', h, ${N:300000}), 2, '商品进货', kvb_pid(g), case when c then kvb_price(g) * 12 else kvb_price(g) end,
       case when c then 1 + q / 12 else q end, case when c then kvb_price(g) * 12 else kvb_price(g) end,
       kvb_dt(h, ${N:300000}), kvb_user(h, ${N:300000}), kvb_w(h % 10 + 1), '供货商' || (h % 500 + 1), '', '现金',
       'S' || lpad((h % 500 + 1)::text, 4, '0'), '员工' || lpad((h % 20 + 1)::text, 2, '0'),
       case when c then '箱' else '个' end, case when c then '68' else '69' end || lpad(g::text, 11, '0'), '',
       case when c then (1 + q / 12) * 12 else q end, case when c then (1 + q / 12) * 12 else q end, '', 0, 1
  from (select h, l, kvb_g(h * 7 + 1, l) as g, 20 + (h + l) % 30 as q,
               kvb_g(h * 7 + 1, l) % 10 = 0 and l % 2 = 0 as c
          from generate_series(0, ${N:300000} - 1) h, generate_series(1, 17) l) x;
GO
-- movements: purchase returns (50,000 heads, 4 lines)
insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz, Settlement, DW_ID,
                         Personnel_Name, T_P_Unit, T_P_Tm, Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl)
select kvb_no('CT', h, ${N:50000}), 3, '商品退货', kvb_pid(kvb_g(h * 5, l)), kvb_price(kvb_g(h * 5, l)), -2,
       kvb_price(kvb_g(h * 5, l)), kvb_dt(h, ${N:50000}), kvb_user(h, ${N:50000}), kvb_w(h % 10 + 1), '供货商' || (h % 500 + 1), '',
       '现金', 'S' || lpad((h % 500 + 1)::text, 4, '0'), '员工' || lpad((h % 20 + 1)::text, 2, '0'), '个',
       '69' || lpad(kvb_g(h * 5, l)::text, 11, '0'), '', 2, -2, '', 0, 1
  from generate_series(0, ${N:50000} - 1) h, generate_series(1, 4) l;
GO
-- movements: transfers (15,000 documents of 10 lines, an out and an in row each)
insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz, Settlement, DW_ID,
                         Personnel_Name, InvoiceNO, T_P_Unit, T_P_Tm, Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl)
select kvb_no('DB', h, ${N:15000}), k, case when k = 7 then '调拔出库' else '调拔入库' end, kvb_pid(kvb_g(h * 11, l)),
       kvb_price(kvb_g(h * 11, l)), case when k = 7 then -q else q end, kvb_price(kvb_g(h * 11, l)), kvb_dt(h, ${N:15000}),
       kvb_user(h, ${N:15000}), case when k = 7 then kvb_w(h % 10 + 1) else kvb_w((h + 1 + h % 9) % 10 + 1) end, '', '', '', '',
       '员工' || lpad((h % 20 + 1)::text, 2, '0'), '', '个', '69' || lpad(kvb_g(h * 11, l)::text, 11, '0'), null,
       case when k = 8 then q end, case when k = 7 then -q else q end, '', 0, 1
  from (select h, l, 1 + (h + l) % 4 as q from generate_series(0, ${N:15000} - 1) h, generate_series(1, 10) l) x,
       (values (7), (8)) as kinds(k);
GO
-- movements: losses and overflows (10,000 documents of 10 lines each)
insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz, Settlement, DW_ID,
                         Personnel_Name, T_P_Unit, T_P_Tm, Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl)
select kvb_no(case when k = 9 then 'BS' else 'BY' end, h, ${N:10000}), k, case when k = 9 then '商品报损' else '商品报溢' end,
       kvb_pid(kvb_g(h * 13 + k, l)),
       case when k = 9 then kvb_retail(kvb_g(h * 13 + k, l)) else kvb_price(kvb_g(h * 13 + k, l)) end,
       case when k = 9 then -1 else 1 end,
       case when k = 9 then kvb_retail(kvb_g(h * 13 + k, l)) else kvb_price(kvb_g(h * 13 + k, l)) end,
       kvb_dt(h, ${N:10000}), kvb_user(h, ${N:10000}), kvb_w(h % 10 + 1), '', '', '', '', '员工' || lpad((h % 20 + 1)::text, 2, '0'),
       '个', '69' || lpad(kvb_g(h * 13 + k, l)::text, 11, '0'), case when k = 10 then '' end,
       case when k = 10 then 1 end, case when k = 9 then -1 else 1 end, '', 0, 1
  from generate_series(0, ${N:10000} - 1) h, generate_series(1, 10) l, (values (9), (10)) as kinds(k);
GO
-- movements: opening stock, one row per goods and warehouse, enough for what leaves
create temp table kvb_net as
select P_ID, W_Name, sum(case when Zt in (1, 2, 5, 8, 10, 12, 13) then abs(Unit_SL) when Zt = 4 then -Unit_SL
                              else -abs(Unit_SL) end) as net
  from StockChange group by P_ID, W_Name;
insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz, Settlement, DW_ID,
                         Personnel_Name, T_P_Unit, T_P_Tm, Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl)
select 'QC' || to_char(date '${START}', 'YYYYMMDD') || '01-0001', 1, '期初建账', kvb_pid(g), kvb_price(g), q, kvb_price(g),
       to_char(date '${START}', 'YYYY-MM-DD') || ' 00:00:00', 'admin', kvb_w(w), '', '', '', '', '', '个',
       '69' || lpad(g::text, 11, '0'), '', q, q, '', 0, 1
  from (select g, w, greatest(0, -coalesce(n.net, 0)) + 5 + g % 20 as q
          from generate_series(1, ${N:100000}) g cross join generate_series(1, 10) w
          left join kvb_net n on n.P_ID = kvb_pid(g) and n.W_Name = kvb_w(w)) x;
drop table kvb_net;
GO
-- per-day summary from the journal
truncate StockDaySum;
do $$ begin execute kv_StockDaySumSql('StockChange', 1); end $$;
GO
-- first-in first-out layers: what is left of each inbound row after the outflow, oldest first
update StockChange s set t_sl = x.t
  from (select f.Auto_ID, greatest(0, least(f.q, f.cum - o.outq)) as t
          from (select c.Auto_ID, c.P_ID, c.W_Name, abs(c.Unit_SL) as q,
                       sum(abs(c.Unit_SL)) over (partition by c.P_ID, c.W_Name order by c.Auto_ID) as cum
                  from StockChange c join PartBasic p on p.P_ID = c.P_ID
                 where p.P_Costing = '先进先出法' and c.Zt in (1, 2, 5, 8, 10, 12)) f
          join (select P_ID, W_Name, -sum(dsl) as outq from StockDaySum where Zt in (3, 4, 6, 7, 9, 11, 14)
                 group by P_ID, W_Name) o on o.P_ID = f.P_ID and o.W_Name = f.W_Name) x
 where s.Auto_ID = x.Auto_ID and s.t_sl is distinct from x.t;
GO
-- the spent layers' flag (its trigger is off while the journal is written)
update StockChange set Layer_Spent = true
 where (Zt in (1, 2, 5, 8, 10, 12, 13) or (Zt = 4 and Unit_SL < 0)) and not coalesce(t_sl, 0) > 0;
GO
-- stock per goods and warehouse
truncate Stock;
insert into Stock (W_Name, P_ID, Part_SL, Part_CB)
select d.W_Name, d.P_ID, sum(d.dsl), min(p.Lately_PurchasePrice)
  from StockDaySum d join PartBasic p on p.P_ID = d.P_ID
 group by d.W_Name, d.P_ID;
GO
-- the journal's indexes back
do $$ declare r record; begin
  for r in select def from kv_bench_indexes loop
    execute r.def;
  end loop;
end $$;
drop table kv_bench_indexes;
alter table StockChange enable trigger user;
GO
-- heads: counter receipts (half to members; cash, stored value, card, points)
insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name, bz, Dj_zt,
                   Settlement, SS, sm, YH, FK_Xj, FK_Czk, FK_Xyk, FK_Djq, U_Name, XS_CB, Chain_ID, jf, POSXS_ZT)
select kvb_no('LS', h, ${N:1000000}), kvb_dt(h, ${N:1000000}), m, case when m = '' then '' else '会员' || (h / 2 % ${N:200000} + 1) end,
       kvb_w(h % 3 + 1), '', a.ys, a.ys, 0, '员工01', '', 1, '现金', a.ys, 'POS销售', 0,
       case when h % 4 = 0 or (m = '' and h % 4 = 1) then a.ys else 0 end,
       case when h % 4 = 1 and m <> '' then a.ys else 0 end, case when h % 4 = 2 then a.ys else 0 end,
       case when h % 4 = 3 then a.ys else 0 end, kvb_user(h, ${N:1000000}), a.cb, '',
       case when m = '' then 0 else floor(a.ys) end, 0
  from (select h, case when h % 2 = 0 then 'M' || lpad((h / 2 % ${N:200000} + 1)::text, 7, '0') else '' end as m
          from generate_series(0, ${N:1000000} - 1) h) hs
  cross join lateral (select sum(kvb_retail(kvb_g(hs.h, l)) * (1 + (hs.h + l) % 3)) as ys,
                             sum(kvb_price(kvb_g(hs.h, l)) * (1 + (hs.h + l) % 3)) as cb
                        from generate_series(1, 9 + hs.h % 2) l) a;
GO
-- heads: back-office sales, returns and customer receipts
insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name, bz, Dj_zt,
                   Settlement, SS, sm, YH, U_Name, XS_CB, Chain_ID)
select kvb_no('CK', h, ${N:500000}), kvb_dt(h, ${N:500000}), 'C' || lpad((h % 2000 + 1)::text, 5, '0'), '客户' || (h % 2000 + 1),
       kvb_w(h % 10 + 1), '', a.ys, a.ys, 0, '员工' || lpad((h % 20 + 1)::text, 2, '0'), '', 1, '现金', a.ys, '', 0,
       kvb_user(h, ${N:500000}), a.cb, ''
  from generate_series(0, ${N:500000} - 1) h
  cross join lateral (select sum(round(kvb_price(kvb_g(h, l)) * 1.15, 2) * (1 + (h + l) % 5)) as ys,
                             sum(kvb_price(kvb_g(h, l)) * (1 + (h + l) % 5)) as cb from generate_series(1, 7) l) a;
insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name, bz, Dj_zt,
                   Settlement, SS, sm, YH, U_Name, XS_CB, Chain_ID)
select kvb_no('XT', h, ${N:50000}), kvb_dt(h, ${N:50000}), 'C' || lpad((h % 2000 + 1)::text, 5, '0'), '客户' || (h % 2000 + 1),
       kvb_w(h % 10 + 1), '', -a.ys, -a.ys, 0, '员工' || lpad((h % 20 + 1)::text, 2, '0'), '', 2, '现金', -a.ys, '', 0,
       kvb_user(h, ${N:50000}), 0, ''
  from generate_series(0, ${N:50000} - 1) h
  cross join lateral (select sum(round(kvb_price(kvb_g(h * 3, l)) * 1.15, 2)) as ys from generate_series(1, 4) l) a;
insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, YS_je, SS_je, YH_je, Personnel_Name, bz, Dj_zt, Settlement, SS,
                   sm, YH, U_Name, Chain_ID)
select 'SK' || to_char(timestamp '${START} 08:00:00' + h * interval '30 minutes', 'YYYYMMDDHH24MISS'),
       to_char(timestamp '${START} 08:00:00' + h * interval '30 minutes', 'YYYY-MM-DD HH24:MI:SS'),
       'C' || lpad((h % 2000 + 1)::text, 5, '0'), '客户' || (h % 2000 + 1), '', 0, 100, 0, '员工01', '', 3, '现金', 100,
       '收款', 0, 'admin', ''
  from generate_series(0, ${N:50000} - 1) h;
GO
-- heads: purchase receipts, returns and supplier payments
insert into PJ_RK (id, Date_Time, Provide_id, Provide_Name, W_Name, InvoiceNO, YF_je, SF_je, YH_je, Personnel_Name, bz,
                   Dj_zt, Settlement, SF, Sm, YH, U_Name, Chain_ID)
select kvb_no('RK', h, ${N:300000}), kvb_dt(h, ${N:300000}), 'S' || lpad((h % 500 + 1)::text, 4, '0'), '供货商' || (h % 500 + 1),
       kvb_w(h % 10 + 1), '', 1000, 1000, 0, '员工' || lpad((h % 20 + 1)::text, 2, '0'), '', 1, '现金', 1000, '', 0,
       kvb_user(h, ${N:300000}), ''
  from generate_series(0, ${N:300000} - 1) h;
insert into PJ_RK (id, Date_Time, Provide_id, Provide_Name, W_Name, InvoiceNO, YF_je, SF_je, YH_je, Personnel_Name, bz,
                   Dj_zt, Settlement, SF, Sm, YH, U_Name, Chain_ID)
select kvb_no('CT', h, ${N:50000}), kvb_dt(h, ${N:50000}), 'S' || lpad((h % 500 + 1)::text, 4, '0'), '供货商' || (h % 500 + 1),
       kvb_w(h % 10 + 1), '', -50, -50, 0, '员工' || lpad((h % 20 + 1)::text, 2, '0'), '', 2, '现金', -50, '', 0,
       kvb_user(h, ${N:50000}), ''
  from generate_series(0, ${N:50000} - 1) h;
insert into PJ_RK (id, Date_Time, Provide_id, Provide_Name, W_Name, YF_je, SF_je, YH_je, Personnel_Name, bz, Dj_zt,
                   Settlement, SF, Sm, YH, U_Name, Chain_ID)
select 'FK' || to_char(timestamp '${START} 08:10:00' + h * interval '30 minutes', 'YYYYMMDDHH24MISS'),
       to_char(timestamp '${START} 08:10:00' + h * interval '30 minutes', 'YYYY-MM-DD HH24:MI:SS'),
       'S' || lpad((h % 500 + 1)::text, 4, '0'), '供货商' || (h % 500 + 1), '', 0, 500, 0, '员工01', '', 3, '现金', 500,
       '付款', 0, 'admin', ''
  from generate_series(0, ${N:50000} - 1) h;
alter table PJ_CK enable trigger user;
alter table PJ_RK enable trigger user;
select p_Settlement_Balance_Rebuild();
GO
-- held counter sales, top-ups, points
insert into TempSheet (id, P_ID, sl, dj, dzl, W_Name, Provide_id, Provide_Name, zt, Date_Time, SaveZT, T_P_Unit, T_P_Tm,
                       U_Name)
select lpad((h % 5 + 1)::text, 2, '0') || to_char(timestamp '${START} 09:00:00' + h * interval '1 day', 'YYYYMMDDHH24MISS'),
       kvb_pid(kvb_g(h, l)), 1, kvb_retail(kvb_g(h, l)), 1, '主仓库',
       'M' || lpad((h + 1)::text, 7, '0'), '会员' || (h + 1), 4,
       to_char(timestamp '${START} 09:00:00' + h * interval '1 day', 'YYYY-MM-DD HH24:MI:SS'), 0, '个',
       '69' || lpad(kvb_g(h, l)::text, 11, '0'), 'admin'
  from generate_series(0, ${N:1000} - 1) h, generate_series(1, 5) l;
insert into M_Money (M_ID, M_DataTime, M_M_Money, M_Yh_Money, U_Name, M_M_bz, Settlement)
select 'M' || lpad((t % ${N:200000} + 1)::text, 7, '0'),
       to_char(timestamp '${START} 10:00:00' + t * interval '947 seconds', 'YYYY-MM-DD HH24:MI:SS'),
       100 + t % 5 * 100, t % 5 * 10, 'admin', '充值', '现金'
  from generate_series(0, ${N:100000} - 1) t;
insert into M_Integral (M_id, Date_Time, Integral, U_Name, Integral_bz)
select 'M' || lpad((t % ${N:200000} + 1)::text, 7, '0'),
       to_char(timestamp '${START} 11:00:00' + t * interval '473 seconds', 'YYYY-MM-DD HH24:MI:SS'),
       case when t % 3 = 0 then -(t % 200) else t % 300 end, 'admin', case when t % 3 = 0 then '积分兑换' else '积分调整' end
  from generate_series(0, ${N:200000} - 1) t;
GO
-- the helpers go
drop function kvb_user(bigint, bigint);
drop function kvb_dt(bigint, bigint);
drop function kvb_no(text, bigint, bigint);
drop function kvb_day(bigint, bigint);
drop function kvb_j(bigint, bigint);
drop function kvb_retail(bigint);
drop function kvb_price(bigint);
drop function kvb_pid(bigint);
drop function kvb_g(bigint, bigint);
drop function kvb_w(bigint);
GO
-- statistics and the visibility map (the queries read covering indexes alone)
vacuum analyze StockChange;
GO
analyze;
GO
