-- Stock movement summary of the period rq1..rq2 (days "yyyy-mm-dd", inclusive, on
-- the first ten characters of Date_Time); rq3 is today. One row per goods that has
-- stock rows (warehouse W_Name when given; P_ID: text contained in code, name, short
-- code, specification, model or barcode; blanks alone search nothing), with the
-- period sums per kind, the closing position at the end of the period (current stock
-- at its value, kv_StockValue, less what moved after rq2) and the opening position at
-- its start. When no warehouse is
-- given and the branch is neither '' nor "01", the branch's warehouses apply to stock
-- and movements alike.
-- The movements are read from the day summary StockDaySum (repair labour left out,
-- every line's amount at four decimals).
-- Every kind that moves stock shows in a column: opening stock entered in the period
-- comes in with the purchase receipts (cg_), a repair order's parts leave with the
-- losses (bs_, at their cost). The in and out totals are the sums of their columns as
-- shown, a sale at its sales amount (xs_je; its cost in xs_cb), a purchase return at
-- its price. The opening is the closing less every movement of the period at what it
-- moved the stock by (in at its price, out at its cost), so goods first moved in the
-- period open at 0 and the quantities add up (opening + in - out = closing). An
-- average-cost change (CB_Change) moves the value without moving goods: one after
-- the period is taken back from the closing, one within it from the opening.
-- With in_limit, one page of a long list: the first in_limit goods (by code) after
-- code in_after (null: from the first); only those goods' movements are read, as for
-- a search.
drop function if exists p_S_Stock3(text, text, text, text, text, text);
GO
create or replace function p_S_Stock3(in_W_Name text, in_P_ID text, in_rq1 text, in_rq2 text, in_rq3 text, in_Chain_ID text,
  in_after text default null, in_limit int default null)
returns table(p_id text, p_name text, P_Unit text, P_Type text, P_A_Unit text, Unit_Connec_BZ text,
  cg_sl numeric, cg_je numeric, ct_sl numeric, ct_je numeric, xs_sl numeric, xs_je numeric, xt_sl numeric, xt_je numeric,
  dc_sl numeric, dc_je numeric, dr_sl numeric, dr_je numeric, bs_sl numeric, bs_je numeric, by_sl numeric, by_je numeric,
  xs_cb numeric, xt_cb numeric, cf_slc numeric, cf_cbc numeric, cf_slr numeric, cf_cbr numeric, kb_slr numeric,
  kb_cbr numeric, kb_slc numeric, kb_cbc numeric, qmsl numeric, qmje numeric, qcsl numeric, qcje numeric,
  rksl numeric, rkje numeric, cksl numeric, ckje numeric)
language plpgsql stable set jit = off set work_mem = '64MB' set max_parallel_workers_per_gather = 0
  set hash_mem_multiplier = 4 as $kv$
declare
  v_ware text := '';
  v_text text := '';
  v_page text := '';
  v_goods text := '';
  v_sql text;
begin
  if coalesce($1, '') <> '' then
    v_ware := ' and s.W_Name = $1';
  elsif coalesce($6, '') not in ('', '01') then
    v_ware := ' and s.W_Name in (select w.W_Name from WareBasic w where w.Chain_ID = $6)';
  end if;
  if btrim(coalesce($2, '')) <> '' then
    v_text := ' and kv_GoodsText(p.P_ID, p.P_Name, p.P_NameShort, p.P_Type, p.P_Brand, p.P_Tm) ilike $2';
    -- candidates through the two-character index first; ILIKE decides
    if char_length($2) >= 2 then
      v_text := v_text || ' and kv_Bigrams(kv_GoodsText(p.P_ID, p.P_Name, p.P_NameShort, p.P_Type, p.P_Brand, p.P_Tm)) @> $7';
    end if;
  end if;
  if in_limit is not null then
    v_page := case when in_after is null then '' else ' and s.P_ID > $8' end;
  end if;
  -- a page or a search reads only its own goods' movements
  if in_limit is not null or v_text <> '' then
    v_goods := ' and s.P_ID in (select tt0.P_ID from tt0)';
  end if;
  -- t: the period per goods; tt2: what moved after it up to today, taken back from
  -- the current stock (tt1) for the closing.
  v_sql :=
    'with tt0 as (select s.P_ID, sum(s.Part_SL) as zsl,'
    ' sum(kv_StockValue(''先进先出法'', s.Part_SL, s.Part_CB, s.Part_ZJE)) as layers,'
    ' sum(kv_StockValue('''', s.Part_SL, s.Part_CB, s.Part_ZJE)) as costs from Stock s'
    || case when v_text = '' then ' where true' else ' join PartBasic p on p.P_ID = s.P_ID where true' end
    || v_ware || v_text || v_page || ' group by s.P_ID'
    || case when in_limit is null then '' else ' order by s.P_ID limit $9' end || '),'
    ' t as (select s.P_ID,'
    ' coalesce(sum(s.q) filter (where s.Zt in (1, 2)), 0) as cg_sl, coalesce(sum(s.v) filter (where s.Zt in (1, 2)), 0) as cg_je,'
    ' coalesce(sum(s.q) filter (where s.Zt = 3), 0) as ct_sl, coalesce(sum(s.v) filter (where s.Zt = 3), 0) as ct_je,'
    ' coalesce(sum(s.q) filter (where s.Zt = 4), 0) as xs_sl, coalesce(sum(s.v) filter (where s.Zt = 4), 0) as xs_je,'
    ' coalesce(sum(s.q) filter (where s.Zt = 5), 0) as xt_sl, coalesce(sum(s.v) filter (where s.Zt = 5), 0) as xt_je,'
    ' coalesce(sum(s.q) filter (where s.Zt = 7), 0) as dc_sl, coalesce(sum(s.v) filter (where s.Zt = 7), 0) as dc_je,'
    ' coalesce(sum(s.q) filter (where s.Zt = 8), 0) as dr_sl, coalesce(sum(s.v) filter (where s.Zt = 8), 0) as dr_je,'
    ' coalesce(sum(s.q) filter (where s.Zt in (6, 9)), 0) as bs_sl, coalesce(sum(s.v) filter (where s.Zt in (6, 9)), 0) as bs_je,'
    ' coalesce(sum(s.q) filter (where s.Zt = 10), 0) as by_sl, coalesce(sum(s.v) filter (where s.Zt = 10), 0) as by_je,'
    ' coalesce(sum(s.w) filter (where s.Zt = 4), 0) as xs_cb,'
    ' coalesce(sum(s.q) filter (where s.Zt = 11), 0) as cf_slc, coalesce(sum(s.v) filter (where s.Zt = 11), 0) as cf_cbc,'
    ' coalesce(sum(s.q) filter (where s.Zt = 12), 0) as cf_slr, coalesce(sum(s.v) filter (where s.Zt = 12), 0) as cf_cbr,'
    ' coalesce(sum(s.q) filter (where s.Zt = 13), 0) as kb_slr, coalesce(sum(s.v) filter (where s.Zt = 13), 0) as kb_cbr,'
    ' coalesce(sum(s.q) filter (where s.Zt = 14), 0) as kb_slc, coalesce(sum(s.v) filter (where s.Zt = 14), 0) as kb_cbc,'
    ' sum(s.dsl) as dsl, sum(s.dje) as dje'
    ' from StockDaySum s where s.Day between $3 and $4' || v_ware || v_goods || ' group by s.P_ID),'
    ' tt2 as (select s.P_ID, sum(s.dsl) as dsl, sum(s.dje) as dje from StockDaySum s'
    ' where s.Day > $4 and s.Day <= $5' || v_ware || v_goods || ' group by s.P_ID),'
    ' cc as (select s.P_ID,'
    ' sum(coalesce(s.CB_JE, round((coalesce(s.H_CB, 0) - coalesce(s.y_cb, 0)) * coalesce(s.SL, 0), 4)))'
    '  filter (where left(s.Date_Time, 10) <= $4) as p,'
    ' sum(coalesce(s.CB_JE, round((coalesce(s.H_CB, 0) - coalesce(s.y_cb, 0)) * coalesce(s.SL, 0), 4)))'
    '  filter (where left(s.Date_Time, 10) > $4) as a'
    ' from CB_Change s where left(s.Date_Time, 10) between $3 and $5' || v_ware || v_goods || ' group by s.P_ID),'
    ' tt1 as (select tt0.P_ID, tt0.zsl, case when g.P_Costing = ''先进先出法'' then tt0.layers else tt0.costs end as zje'
    ' from tt0 join PartBasic g on g.P_ID = tt0.P_ID),'
    ' z as (select tt1.P_ID, coalesce(tt1.zsl, 0) - coalesce(tt2.dsl, 0) as qmsl,'
    ' coalesce(tt1.zje, 0) - coalesce(tt2.dje, 0) - coalesce(cc.a, 0) as qmje, coalesce(cc.p, 0) as ccp,'
    ' coalesce(t.cg_sl, 0) as cg_sl, coalesce(t.cg_je, 0) as cg_je, coalesce(t.ct_sl, 0) as ct_sl,'
    ' coalesce(t.ct_je, 0) as ct_je, coalesce(t.xs_sl, 0) as xs_sl, coalesce(t.xs_je, 0) as xs_je,'
    ' coalesce(t.xt_sl, 0) as xt_sl, coalesce(t.xt_je, 0) as xt_je, coalesce(t.dc_sl, 0) as dc_sl,'
    ' coalesce(t.dc_je, 0) as dc_je, coalesce(t.dr_sl, 0) as dr_sl, coalesce(t.dr_je, 0) as dr_je,'
    ' coalesce(t.bs_sl, 0) as bs_sl, coalesce(t.bs_je, 0) as bs_je, coalesce(t.by_sl, 0) as by_sl,'
    ' coalesce(t.by_je, 0) as by_je, coalesce(t.xs_cb, 0) as xs_cb, coalesce(t.cf_slc, 0) as cf_slc,'
    ' coalesce(t.cf_cbc, 0) as cf_cbc, coalesce(t.cf_slr, 0) as cf_slr, coalesce(t.cf_cbr, 0) as cf_cbr,'
    ' coalesce(t.kb_slr, 0) as kb_slr, coalesce(t.kb_cbr, 0) as kb_cbr, coalesce(t.kb_slc, 0) as kb_slc,'
    ' coalesce(t.kb_cbc, 0) as kb_cbc, coalesce(t.dsl, 0) as dsl, coalesce(t.dje, 0) as dje'
    ' from tt1 left join tt2 on tt2.P_ID = tt1.P_ID left join t on t.P_ID = tt1.P_ID left join cc on cc.P_ID = tt1.P_ID),'
    ' y as (select z.*, z.cg_sl + z.xt_sl + z.dr_sl + z.by_sl + z.cf_slr + z.kb_slr as rksl,'
    ' z.cg_je + z.xt_je + z.dr_je + z.by_je + z.cf_cbr + z.kb_cbr as rkje,'
    ' z.ct_sl + z.xs_sl + z.dc_sl + z.bs_sl + z.cf_slc + z.kb_slc as cksl,'
    ' z.ct_je + z.xs_je + z.dc_je + z.bs_je + z.cf_cbc + z.kb_cbc as ckje from z)'
    ' select p.P_ID::text, p.P_Name::text, p.P_Unit::text, p.P_Type::text, p.P_A_Unit::text, p.Unit_Connec_BZ::text,'
    ' y.cg_sl::numeric(19,4), y.cg_je::numeric(19,4), y.ct_sl::numeric(19,4), y.ct_je::numeric(19,4),'
    ' y.xs_sl::numeric(19,4), y.xs_je::numeric(19,4), y.xt_sl::numeric(19,4), y.xt_je::numeric(19,4),'
    ' y.dc_sl::numeric(19,4), y.dc_je::numeric(19,4), y.dr_sl::numeric(19,4), y.dr_je::numeric(19,4),'
    ' y.bs_sl::numeric(19,4), y.bs_je::numeric(19,4), y.by_sl::numeric(19,4), y.by_je::numeric(19,4),'
    ' y.xs_cb::numeric(19,4), y.xt_je::numeric(19,4), y.cf_slc::numeric(19,4), y.cf_cbc::numeric(19,4),'
    ' y.cf_slr::numeric(19,4), y.cf_cbr::numeric(19,4), y.kb_slr::numeric(19,4), y.kb_cbr::numeric(19,4),'
    ' y.kb_slc::numeric(19,4), y.kb_cbc::numeric(19,4), y.qmsl::numeric(19,4), y.qmje::numeric(19,4),'
    ' (y.qmsl - y.dsl)::numeric(19,4), (y.qmje - y.dje - y.ccp)::numeric(19,4),'
    ' y.rksl::numeric(19,4), y.rkje::numeric(19,4), y.cksl::numeric(19,4), y.ckje::numeric(19,4)'
    ' from y join PartBasic p on p.P_ID = y.P_ID'
    ' order by p.P_ID';
  return query execute v_sql using coalesce($1, ''),
    '%' || replace(replace(replace(coalesce($2, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%',
    coalesce($3, ''), coalesce($4, ''), coalesce($5, ''), coalesce($6, ''), kv_Bigrams(coalesce($2, '')), in_after, in_limit;
end
$kv$;
GO
