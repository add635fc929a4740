-- 100,000 repair quotations over the three years, as the quotation dialog writes
-- them: one row per line with the head on every row, 3 parts and 2 repair items each
-- (every twentieth of repair items alone, so it has no part rows), the parts and
-- labour estimates on the part rows.
create temp table kvq_days as
select min(left(Date_Time, 10))::date as first_day from StockChange where Zt = 1;
GO
insert into Quotations (id, Date_Time, C_ID, C_Name, C_Linkman, C_Tel, CarNO, C_Type, Fault, Other_je, bz, Personnel_Name,
                        P_ID, P_Name, P_Unit, dj, sl, zje, Replace_ZT, P_bz, WX_ZT, pj_je, wx_je)
select q.no, q.dt, 'C' || lpad(q.c::text, 5, '0'), '客户' || q.c, '联系人' || q.c, '138' || lpad(q.c::text, 8, '0'),
       '粤B' || lpad(q.c::text, 5, '0'), (array['丰田卡罗拉', '本田雅阁', '大众朗逸', '日产轩逸', '别克英朗'])[q.c % 5 + 1],
       '故障' || (q.i % 50), (q.i % 3) * 10, '', '员工' || lpad((q.i % 20 + 1)::text, 2, '0'),
       l.p_id, l.p_name, l.p_unit, l.dj, l.sl, l.zje, 1, '', l.wx_zt,
       case when l.wx_zt = 0 then q.pj end, case when l.wx_zt = 0 then q.wx end
  from (select i, c, no, dt,
               case when i % 20 = 0 then 0 else 3 * (10 + i % 90) end as pj,
               (1 + i % 4) * 40 + (1 + (i + 1) % 4) * 40 as wx
          from (select i, i % 2000 + 1 as c,
                       'GJ' || to_char(k.first_day + i * 1096 / ${N:100000}, 'YYYYMMDD') || lpad((i * 13 % 60)::text, 2, '0') || '-'
                         || lpad((i - (((i * 1096 / ${N:100000}) * ${N:100000} + 1095) / 1096) + 1)::text, 4, '0') as no,
                       to_char(k.first_day + i * 1096 / ${N:100000}, 'YYYY-MM-DD') || ' ' || lpad((8 + i % 10)::text, 2, '0') || ':'
                         || lpad((i * 7 % 60)::text, 2, '0') || ':' || lpad((i * 13 % 60)::text, 2, '0') as dt
                  from generate_series(0, ${N:100000} - 1) i, kvq_days k) x) q
  cross join lateral (
    select 'G' || lpad(((q.i * 3 + n)::bigint * 7919 % ${N:100000} + 1)::text, 6, '0') as p_id, '商品' || ((q.i * 3 + n)::bigint * 7919 % ${N:100000} + 1) as p_name,
           '个' as p_unit, (10 + q.i % 90)::numeric as dj, 1::numeric as sl, (10 + q.i % 90)::numeric as zje, 0 as wx_zt, n
      from generate_series(0, 2) n where q.i % 20 <> 0
    union all
    select 'R' || lpad(((q.i + n) % 200 + 1)::text, 4, '0'), '保养项目' || ((q.i + n) % 200 + 1), '', 40, (1 + (q.i + n) % 4)::numeric,
           (1 + (q.i + n) % 4) * 40::numeric, 1, 3 + n
      from generate_series(0, 1) n) l
 order by q.i, l.wx_zt, l.n;
GO
drop table kvq_days;
analyze Quotations;
GO
