-- Repair service: 200 repair items, 10 technicians, a car for each of the 2,000
-- customers, and 100,000 repair orders over the three years, each posted through the
-- repair posting itself (p_PostRepair), so stock, the first-in first-out layers and
-- their use, the per-day summary, the customers' debts and the account balances agree
-- with the journal as after real postings. Each order: 3 parts (quantity 1 or 2) of
-- one warehouse, taken from stock rows holding at least 10, and 2 repair items; every
-- fourth order on credit.
-- Each order is committed on its own (a single transaction of 100,000 postings slows
-- down with every dead work line it leaves), so a run that stops half-way goes on where
-- it stopped: an order whose number is posted is passed over. Further sessions may
-- share the work with `call kvr_post_repairs(k, n)` (k of n), each order claimed under
-- an advisory lock; the call here does every order no other session has done.
-- batches commit one by one
create unlogged table if not exists kvr_days as
select coalesce(min(left(Date_Time, 10))::date, current_date - 1095) as first_day from StockChange where Zt = 1;
GO
insert into RepairBasic (R_ID, R_Name, R_NameShort, Man_Haur, R_Expense, R_FetchMoney, R_BZ)
select 'R' || lpad(r::text, 4, '0'), '保养项目' || r, 'BYXM' || r, 1 + r % 4, 30 + r % 50, 5 + r % 10, ''
  from generate_series(1, 200) r
 where not exists (select 1 from RepairBasic where R_ID = 'R0001');
insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Repair, Personnel_Stop)
select 'J' || lpad(e::text, 2, '0'), '技师' || lpad(e::text, 2, '0'), 1, 0 from generate_series(1, 10) e
 where not exists (select 1 from PersonnelBasic where Personnel_id = 'J01');
insert into C_CarBasic (C_ID, C_CarNO, CarType)
select 'C' || lpad(c::text, 5, '0'), '粤B' || lpad(c::text, 5, '0'),
       (array['丰田卡罗拉', '本田雅阁', '大众朗逸', '日产轩逸', '别克英朗'])[c % 5 + 1]
  from generate_series(1, 2000) c
 where not exists (select 1 from C_CarBasic where C_ID = 'C00001');
GO
-- the parts each warehouse can give, in a scattered order
create unlogged table if not exists kvr_stock as
select W_Name, P_ID, row_number() over (partition by W_Name order by md5(P_ID)) as rn,
       count(*) over (partition by W_Name) as n
  from Stock where Part_SL >= 10;
create index if not exists kvr_stock_w on kvr_stock (W_Name, rn);
-- the posting reads the order's work lines by number
create index if not exists kvr_t_table_id on T_Table (id);
GO
create or replace procedure kvr_post_repairs(a_worker int, a_workers int)
language plpgsql as $$
declare
  v_first date := (select first_day from kvr_days);
  i int;
  d int;
  v_day date;
  v_no varchar;
  v_dt varchar;
  v_w varchar;
  v_c int;
  v_total numeric;
  v_serial int;
  v_busy boolean;
begin
  loop
  v_busy := false;
  for i in 0 .. ${N:100000} - 1 loop
    continue when i % a_workers <> a_worker;
    d := i * 1096 / ${N:100000};
    -- the order's place within its day: i less the day's first i, plus one
    v_serial := i - (d * ${N:100000} + 1095) / 1096 + 1;
    v_day := v_first + d;
    v_dt := to_char(v_day, 'YYYY-MM-DD') || ' ' || lpad((8 + i % 10)::text, 2, '0') || ':'
            || lpad((i * 7 % 60)::text, 2, '0') || ':' || lpad((i * 13 % 60)::text, 2, '0');
    v_no := 'WX' || to_char(v_day, 'YYYYMMDD') || lpad((i * 13 % 60)::text, 2, '0') || '-' || lpad(v_serial::text, 4, '0');
    v_w := case when i % 10 = 0 then '主仓库' else '仓库' || lpad((i % 10 + 1)::text, 2, '0') end;
    v_c := i % 2000 + 1;
    continue when exists (select 1 from PJ_CK where id = v_no);
    if not pg_try_advisory_xact_lock(1263944600, i) then
      v_busy := true;
      continue;
    end if;
    continue when exists (select 1 from PJ_CK where id = v_no);
    perform set_config('synchronous_commit', 'off', true);
    insert into T_Table (id, P_ID, SL, DJ, U_Name, bz, wx_zt, Replace_ZT)
    select v_no, s.P_ID, 1 + (i + k) % 2, p.P_RetailPrice, 'admin', '', 0, 1
      from generate_series(0, 2) k
      join kvr_stock s on s.W_Name = v_w
       and s.rn = ((i / 10) * 3 + k) % s.n + 1
      join PartBasic p on p.P_ID = s.P_ID;
    insert into T_Table (id, P_ID, SL, DJ, ze, U_Name, bz, wx_zt, Personnel_Name)
    select v_no, r.R_ID, r.Man_Haur, r.R_Expense, r.Man_Haur * r.R_Expense, 'admin', '', 1,
           '技师' || lpad(((i + k) % 10 + 1)::text, 2, '0')
      from generate_series(0, 1) k
      join RepairBasic r on r.R_ID = 'R' || lpad(((i * 7 + k * 31) % 200 + 1)::text, 4, '0');
    select coalesce(sum(case when wx_zt = 1 then ze else DJ * SL end), 0) into v_total from T_Table where id = v_no;
    perform p_PostRepair(v_no, v_dt, 'admin', v_w, 'C' || lpad(v_c::text, 5, '0'), '客户' || v_c, '', '现金',
                         '员工' || lpad((i % 20 + 1)::text, 2, '0'), '', 0,
                         case when i % 4 = 3 then 0 else v_total end, 0, '', '粤B' || lpad(v_c::text, 5, '0'), '', '',
                         (array['丰田卡罗拉', '本田雅阁', '大众朗逸', '日产轩逸', '别克英朗'])[v_c % 5 + 1],
                         to_char(v_day, 'YYYY-MM-DD'), true);
    commit;
  end loop;
  exit when not v_busy;
  perform pg_sleep(1);
  end loop;
end $$;
GO
call kvr_post_repairs(0, 1);
GO
drop index if exists kvr_t_table_id;
drop procedure if exists kvr_post_repairs(int, int);
drop table if exists kvr_stock;
drop table if exists kvr_days;
GO
analyze StockChange;
analyze PJ_CK;
GO
