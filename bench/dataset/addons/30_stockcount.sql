-- Stock count sheets of three years: 360 posted sheets (ten a month, one warehouse
-- each) and 40 open ones, 250 lines each, over goods with a Stock row there.
insert into StockPD (pd_id, W_Name, Date_Time, P_ID, P_Name, P_Unit, P_Type, P_Brand, Unit_Connec, P_Costing, Part_SL,
                     Part_CB, PD_SL, PDZT, T_P_Unit, T_P_Tm, Personnel_Name, U_Name, PD_FW, PD_BZ, Chain_ID)
select 'PD' || to_char(d.day, 'YYYYMMDD') || lpad(d.n::text, 6, '0'), s.W_Name, to_char(d.day, 'YYYY-MM-DD'), s.P_ID,
       p.P_Name, p.P_Unit, p.P_Type, p.P_Brand, p.Unit_Connec, p.P_Costing, s.Part_SL, s.Part_CB,
       s.Part_SL + (case when s.n % 7 = 0 then 1 when s.n % 11 = 0 then -1 else 0 end), d.posted, p.P_Unit, p.P_Tm,
       '员工' || lpad((d.n % 20 + 1)::text, 2, '0'), case when d.n % 2 = 0 then 'admin' else '操作员02' end, '所有类型', '',
       ''
  from (select n, current_date - (n * 3) as day, case when n <= 360 then 1 else 0 end as posted,
               case when n % 10 = 0 then '主仓库' else '仓库' || lpad((n % 10 + 1)::text, 2, '0') end as w
          from generate_series(1, 400) n) d
  cross join lateral (select x.*, row_number() over () as n
                        from (select W_Name, P_ID, Part_SL, Part_CB from Stock
                               where W_Name = d.w and P_ID >= 'G' || lpad(((d.n * 241) % ${N:99000})::text, 6, '0')
                               order by P_ID limit 250) x) s
  join PartBasic p on p.P_ID = s.P_ID;
