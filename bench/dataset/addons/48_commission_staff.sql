-- 200 more employees for the commission reports, 40 of each commission mode (0 to 4),
-- with tiers for the tiered modes: three bands that share their bounds.
insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_NameShort, Personnel_Tc, Personnel_Tc_Je, Personnel_Stop)
select 'T' || lpad(e::text, 3, '0'), '提成员工' || lpad(e::text, 3, '0'), 'TCYG' || e, e % 5, case when e % 5 = 3 then 2.5 else 0 end, 0
  from generate_series(1, 200) e;
GO
insert into Personnel_Tc (Personnel_id, Personnel_Name, Tc_SX, Tc_XX, Tc_zt, Tc_JE, Tc_bz)
select 'T' || lpad(e::text, 3, '0'), '提成员工' || lpad(e::text, 3, '0'), b.lo, b.hi, e % 5,
       case when e % 5 = 2 then b.pct else b.fixed end,
       b.lo::text || '至' || b.hi::text || '元提成' || case when e % 5 = 2 then b.pct::text || '%' else b.fixed::text || '元' end
  from generate_series(1, 200) e,
       (values (0::numeric, 10000::numeric, 1::numeric, 50::numeric), (10000, 100000, 2, 300), (100000, 10000000, 3, 1000)) as b(lo, hi, pct, fixed)
 where e % 5 in (2, 4);
GO
