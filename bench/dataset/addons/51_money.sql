-- Money: 20 settlement accounts (the cash account the documents use and 19 more),
-- 40 expense and income items, 200,000 expense and income records and 100,000 cash
-- and bank journal rows (80,000 deposits and withdrawals, 10,000 transfers of two
-- legs) spread over the data set's three years. The balance triggers move each
-- account's running balance as the rows go in.
insert into Settlement (Settlement, S_Money)
select a, 10000 from (select case when n = 0 then '现金' else '账户' || lpad(n::text, 2, '0') end as a
                        from generate_series(0, 19) n) t
 where not exists (select 1 from Settlement s where s.Settlement = t.a)
GO
insert into Fy_Sr (mc, zt, bz)
select case when k = 0 then '费用' else '收入' end || lpad(i::text, 2, '0'), k, ''
  from generate_series(0, 1) k, generate_series(1, 20) i
 where not exists (select 1 from Fy_Sr f where f.zt = k and f.mc = case when k = 0 then '费用' else '收入' end || lpad(i::text, 2, '0'))
GO
create temporary table kvb_money_span on commit drop as
select coalesce(min(Date_Time), '2024-01-01')::timestamp as first_day from PJ_CK
GO
insert into Fy_Sr_jl (mc, je, rq, Personnel_Name, Settlement, bz, zt, U_Name, dqje)
select case when i % 2 = 0 then '费用' else '收入' end || lpad((i / 2 % 20 + 1)::text, 2, '0'),
       round(10 + (i::bigint * 7919 % 50000) / 100.0, 2),
       to_char(s.first_day + make_interval(secs => i * 473), 'YYYY-MM-DD HH24:MI:SS'),
       '员工' || lpad((i % 20 + 1)::text, 2, '0'),
       case when i % 20 = 0 then '现金' else '账户' || lpad((i % 20)::text, 2, '0') end,
       '', i % 2, 'admin', 0
  from generate_series(0, ${N:200000} - 1) i, kvb_money_span s
GO
insert into Xj_Yh_jl (mc, je, rq, Personnel_Name, bz, U_Name, sm, T_ID, dqje)
select a.acct, case when i % 2 = 0 then 1 else -1 end * round(50 + (i::bigint * 104729 % 100000) / 100.0, 2),
       to_char(s.first_day + make_interval(secs => i * 1183), 'YYYY-MM-DD HH24:MI:SS'),
       '员工' || lpad((i % 20 + 1)::text, 2, '0'), '', 'admin',
       a.acct || case when i % 2 = 0 then '入款' else '出款' end,
       'CR' || to_char(s.first_day + make_interval(secs => i * 1183), 'YYYYMMDDHH24MISS'), 0
  from generate_series(0, ${N:80000} - 1) i, kvb_money_span s,
       lateral (select case when i % 20 = 0 then '现金' else '账户' || lpad((i % 20)::text, 2, '0') end as acct) a
GO
insert into Xj_Yh_jl (mc, je, rq, Personnel_Name, bz, U_Name, sm, T_ID, dqje)
select case when leg = 0 then a.f else a.t end, case when leg = 0 then -1 else 1 end * round(100 + (i::bigint * 7907 % 20000) / 10.0, 2),
       to_char(s.first_day + make_interval(secs => i * 9461 + 7), 'YYYY-MM-DD HH24:MI:SS'),
       '员工' || lpad((i % 20 + 1)::text, 2, '0'), '', 'admin',
       case when leg = 0 then '转账出款' else '转账入款' end,
       'ZZ' || to_char(s.first_day + make_interval(secs => i * 9461 + 7), 'YYYYMMDDHH24MISS'), 0
  from generate_series(0, ${N:10000} - 1) i, generate_series(0, 1) leg, kvb_money_span s,
       lateral (select case when i % 20 = 0 then '现金' else '账户' || lpad((i % 20)::text, 2, '0') end as f,
                       case when (i + 7) % 20 = 0 then '现金' else '账户' || lpad(((i + 7) % 20)::text, 2, '0') end as t) a
GO
analyze Fy_Sr_jl
GO
analyze Xj_Yh_jl
GO
