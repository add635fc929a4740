-- The summed figures per kind of the days d with lo <= d (lo < d when not
-- lo_included) and d <= hi, in the warehouses `wares` (null: all): whole months from
-- the month rows, the days at either end from the day rows (kv_StockPeriodSumRows).
create or replace function kv_StockPeriodKinds(lo text, lo_included boolean, hi text, wares varchar[])
returns table (Zt int, q numeric, v numeric, w numeric, dsl numeric, dje numeric)
language plpgsql stable as $kv$
begin
  return query
  select s.Zt, sum(s.q), sum(s.v), sum(s.w), sum(s.dsl), sum(s.dje)
    from kv_StockPeriodSumRows(lo, lo_included, hi, wares) s
   group by s.Zt;
end
$kv$;
GO
-- The footer of the period stock summary (p_S_Stock3) over every goods item, without
-- a search text: the row count and the sum of every number column, equal to adding
-- up the summary's rows, read without visiting each goods item's movements.
-- The rows are the goods of PartBasic with Stock rows in the warehouses (W_Name, else
-- the branch's warehouses, else all); their period sums are the kept totals per
-- warehouse and kind (kv_StockPeriodKinds) less the movements of goods without such
-- a Stock row (few: goods kept without stock, goods never held in the warehouse),
-- read per goods item. Every row's columns are sums and differences of these, so the
-- footer is the same sums and differences of the totals (opening = closing less the
-- period's movements and average-cost changes).
create or replace function kv_S_Stock3Totals(in_W_Name text, in_rq1 text, in_rq2 text, in_rq3 text, in_Chain_ID text)
returns table (n bigint, qcsl numeric, qcje numeric, cg_sl numeric, cg_je numeric, xt_sl numeric, xt_je numeric,
  by_sl numeric, by_je numeric, dr_sl numeric, dr_je numeric, cf_slr numeric, cf_cbr numeric, kb_slr numeric,
  kb_cbr numeric, rksl numeric, rkje numeric, xs_sl numeric, xs_je numeric, ct_sl numeric, ct_je numeric,
  bs_sl numeric, bs_je numeric, dc_sl numeric, dc_je numeric, cf_slc numeric, cf_cbc numeric, kb_slc numeric,
  kb_cbc numeric, cksl numeric, ckje numeric, qmsl numeric, qmje numeric, xs_cb numeric)
language plpgsql stable set jit = off set work_mem = '64MB' as $kv$
declare
  v_wares varchar[];
  k_part text[];  -- the kept totals per kind: of the period (p) and after it (a)
  k_zt int[];
  k_q numeric[];
  k_v numeric[];
  k_w numeric[];
  k_dsl numeric[];
  k_dje numeric[];
begin
  if coalesce(in_W_Name, '') <> '' then
    v_wares := array[in_W_Name::varchar];
  elsif coalesce(in_Chain_ID, '') not in ('', '01') then
    v_wares := array(select w.W_Name from WareBasic w where w.Chain_ID = in_Chain_ID);
  end if;
  -- the kept totals first: the reading functions are not parallel safe, and the
  -- statement below reads in parallel only without them
  select array_agg(x.part), array_agg(x.Zt), array_agg(x.q), array_agg(x.v), array_agg(x.w), array_agg(x.dsl),
         array_agg(x.dje)
    into k_part, k_zt, k_q, k_v, k_w, k_dsl, k_dje
    from (select 'p' as part, k.* from kv_StockPeriodKinds(in_rq1, true, in_rq2, v_wares) k
          union all
          select 'a', k.* from kv_StockPeriodKinds(in_rq2, false, in_rq3, v_wares) k) x;
  -- one statement (RETURN QUERY may read in parallel): the current stock of the
  -- listed goods, its rows added up as they lie (one pass of the table, no grouping
  -- by goods); how many goods the list holds and the goods it leaves out
  return query
  with sums as (
    select coalesce(sum(s.Part_SL), 0) as zsl, coalesce(sum(kv_StockValue(p.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE)), 0) as zje
      from Stock s join PartBasic p on p.P_ID = s.P_ID
     where v_wares is null or s.W_Name = any(v_wares)),
  goods as (
    -- the goods without a row (one anti-join; the listed ones are all the others)
    select (select count(*) from PartBasic) - count(*) as n, coalesce(array_agg(p.P_ID), '{}') as missing
      from PartBasic p
     where not exists (select 1 from Stock s where s.P_ID = p.P_ID and (v_wares is null or s.W_Name = any(v_wares)))),
  per as (
    -- the period (p) and what moved after it up to today (a), per kind
    select u.part, u.Zt, u.q, u.v, u.w, u.dsl, u.dje
      from unnest(k_part, k_zt, k_q, k_v, k_w, k_dsl, k_dje) as u(part, Zt, q, v, w, dsl, dje)
    union all
    select case when d.Day <= in_rq2 then 'p' else 'a' end, d.Zt, -sum(d.q), -sum(d.v), -sum(d.w), -sum(d.dsl), -sum(d.dje)
      from StockDaySum d
     where d.P_ID = any(cast((select goods.missing from goods) as varchar[])) and (v_wares is null or d.W_Name = any(v_wares))
       and ((d.Day >= in_rq1 and d.Day <= in_rq2) or (d.Day > in_rq2 and d.Day <= in_rq3))
     group by 1, d.Zt),
  -- the average-cost changes of the listed goods, of the period and after it
  cc as (
    select coalesce(sum(x.je) filter (where left(x.Date_Time, 10) <= in_rq2), 0) as p,
           coalesce(sum(x.je) filter (where left(x.Date_Time, 10) > in_rq2), 0) as a
      from (select c.Date_Time, coalesce(c.CB_JE, round((coalesce(c.H_CB, 0) - coalesce(c.y_cb, 0)) * coalesce(c.SL, 0), 4)) as je
              from CB_Change c
             where left(c.Date_Time, 10) between in_rq1 and in_rq3 and (v_wares is null or c.W_Name = any(v_wares))
               and not c.P_ID = any(cast((select goods.missing from goods) as varchar[]))) x),
  t as (select
    coalesce(sum(per.q) filter (where part = 'p' and per.Zt in (1, 2)), 0) as cg_sl, coalesce(sum(per.v) filter (where part = 'p' and per.Zt in (1, 2)), 0) as cg_je,
    coalesce(sum(per.q) filter (where part = 'p' and per.Zt = 3), 0) as ct_sl, coalesce(sum(per.v) filter (where part = 'p' and per.Zt = 3), 0) as ct_je,
    coalesce(sum(per.q) filter (where part = 'p' and per.Zt = 4), 0) as xs_sl, coalesce(sum(per.v) filter (where part = 'p' and per.Zt = 4), 0) as xs_je,
    coalesce(sum(per.q) filter (where part = 'p' and per.Zt = 5), 0) as xt_sl, coalesce(sum(per.v) filter (where part = 'p' and per.Zt = 5), 0) as xt_je,
    coalesce(sum(per.q) filter (where part = 'p' and per.Zt = 7), 0) as dc_sl, coalesce(sum(per.v) filter (where part = 'p' and per.Zt = 7), 0) as dc_je,
    coalesce(sum(per.q) filter (where part = 'p' and per.Zt = 8), 0) as dr_sl, coalesce(sum(per.v) filter (where part = 'p' and per.Zt = 8), 0) as dr_je,
    coalesce(sum(per.q) filter (where part = 'p' and per.Zt in (6, 9)), 0) as bs_sl, coalesce(sum(per.v) filter (where part = 'p' and per.Zt in (6, 9)), 0) as bs_je,
    coalesce(sum(per.q) filter (where part = 'p' and per.Zt = 10), 0) as by_sl, coalesce(sum(per.v) filter (where part = 'p' and per.Zt = 10), 0) as by_je,
    coalesce(sum(per.w) filter (where part = 'p' and per.Zt = 4), 0) as xs_cb,
    coalesce(sum(per.q) filter (where part = 'p' and per.Zt = 11), 0) as cf_slc, coalesce(sum(per.v) filter (where part = 'p' and per.Zt = 11), 0) as cf_cbc,
    coalesce(sum(per.q) filter (where part = 'p' and per.Zt = 12), 0) as cf_slr, coalesce(sum(per.v) filter (where part = 'p' and per.Zt = 12), 0) as cf_cbr,
    coalesce(sum(per.q) filter (where part = 'p' and per.Zt = 13), 0) as kb_slr, coalesce(sum(per.v) filter (where part = 'p' and per.Zt = 13), 0) as kb_cbr,
    coalesce(sum(per.q) filter (where part = 'p' and per.Zt = 14), 0) as kb_slc, coalesce(sum(per.v) filter (where part = 'p' and per.Zt = 14), 0) as kb_cbc,
    coalesce(sum(per.dsl) filter (where part = 'p'), 0) as dsl, coalesce(sum(per.dje) filter (where part = 'p'), 0) as dje,
    (select sums.zsl from sums) - coalesce(sum(per.dsl) filter (where part = 'a'), 0) as qmsl,
    (select sums.zje from sums) - coalesce(sum(per.dje) filter (where part = 'a'), 0) - (select cc.a from cc) as qmje,
    (select cc.p from cc) as ccp
    from per),
  y as (select t.*, t.cg_sl + t.xt_sl + t.dr_sl + t.by_sl + t.cf_slr + t.kb_slr as rksl,
               t.cg_je + t.xt_je + t.dr_je + t.by_je + t.cf_cbr + t.kb_cbr as rkje,
               t.ct_sl + t.xs_sl + t.dc_sl + t.bs_sl + t.cf_slc + t.kb_slc as cksl,
               t.ct_je + t.xs_je + t.dc_je + t.bs_je + t.cf_cbc + t.kb_cbc as ckje from t)
  select (select goods.n from goods), y.qmsl - y.dsl, y.qmje - y.dje - y.ccp, y.cg_sl, y.cg_je, y.xt_sl, y.xt_je,
         y.by_sl, y.by_je, y.dr_sl, y.dr_je, y.cf_slr, y.cf_cbr, y.kb_slr, y.kb_cbr, y.rksl, y.rkje,
         y.xs_sl, y.xs_je, y.ct_sl, y.ct_je, y.bs_sl, y.bs_je, y.dc_sl, y.dc_je, y.cf_slc, y.cf_cbc,
         y.kb_slc, y.kb_cbc, y.cksl, y.ckje, y.qmsl, y.qmje, y.xs_cb
    from y;
end
$kv$;
GO
