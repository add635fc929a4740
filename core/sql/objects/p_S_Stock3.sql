-- Stock movement summary of the period rq1..rq2 (days "yyyy-mm-dd", inclusive, on
-- the first ten characters of Date_Time); rq3 is today. One row per goods that has
-- stock rows (warehouse W_Name when given; P_ID: text contained in code, name, short
-- code, specification, model or barcode), with the period sums per kind, the closing
-- position at the end of the period (current stock less what moved after rq2) and
-- the opening position at its start. Opening and closing count every movement kind
-- (opening stock, repair use, split and bundle included), so that
-- opening + all in - all out = closing. Repair labour rows are left out. When no
-- warehouse is given and the branch is neither '' nor "01", the branch's
-- warehouses apply to stock and movements alike.
create or replace function p_S_Stock3(in_W_Name text, in_P_ID text, in_rq1 text, in_rq2 text, in_rq3 text, in_Chain_ID text)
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
  -- Per row: c_dsl is its movement into stock (+) or out of it (-) in base units,
  -- c_dje its value (price for inbound kinds, cost per line unit for outbound).
  c_dsl constant text := '(case when c.Zt in (1, 2, 5, 8, 10, 12, 13) then abs(c.Unit_SL)'
    ' when c.Zt = 4 then -c.Unit_SL when c.Zt in (3, 6, 7, 9, 11, 14) then -abs(c.Unit_SL) else 0 end)';
  c_dje constant text := '(case when c.Zt in (1, 2, 5, 8, 10, 12, 13) then c.Dj * abs(c.Sl)'
    ' when c.Zt = 4 then -c.Cb * c.Sl when c.Zt in (3, 6, 7, 9, 11, 14) then -c.Cb * abs(c.Sl) else 0 end)';
  -- The period's rows are summed per goods and kind first, five sums a row: q the
  -- quantity each column shows, v the amount, w the sales cost, and the movement.
  c_m constant text := 'select c.P_ID, c.Zt,'
    ' sum(case when c.Zt in (2, 4, 8, 10) then c.Unit_SL when c.Zt in (11, 12, 13, 14) then c.Sl else abs(c.Unit_SL) end) as q,'
    ' sum(case when c.Zt in (2, 8, 10) then c.Sl * c.Dj when c.Zt = 4 then c.Dj * c.Sl * coalesce(c.dzl, 1)'
    '  when c.Zt = 6 then c.Cb * abs(c.Sl) else abs(c.Sl) * c.Dj end) as v,'
    ' sum(case when c.Zt = 4 then c.Cb * c.Sl else 0 end) as w,'
    ' sum(' || c_dsl || ') as dsl, sum(' || c_dje || ') as dje from StockChange c';
  v_sql text;
begin
  if coalesce($1, '') <> '' then
    v_ware := ' and c.W_Name = $1';
  elsif coalesce($6, '') not in ('', '01') then
    v_ware := ' and c.W_Name in (select w.W_Name from WareBasic w where w.Chain_ID = $6)';
  end if;
  if coalesce($2, '') <> '' then
    v_text := ' and (coalesce(p.P_ID,'''')||chr(1)||coalesce(p.P_Name,'''')||chr(1)||coalesce(p.P_NameShort,'''')'
      '||chr(1)||coalesce(p.P_Type,'''')||chr(1)||coalesce(p.P_Brand,'''')||chr(1)||coalesce(p.P_Tm,'''')) ilike $2';
    -- candidates through the two-character index first; ILIKE decides
    if char_length($2) >= 2 then
      v_text := v_text || ' and kv_Bigrams(coalesce(p.P_ID,'''')||chr(1)||coalesce(p.P_Name,'''')||chr(1)||coalesce(p.P_NameShort,'''')'
      '||chr(1)||coalesce(p.P_Type,'''')||chr(1)||coalesce(p.P_Brand,'''')||chr(1)||coalesce(p.P_Tm,'''')) @> $7';
    end if;
  end if;
  -- The period's rows and the later ones (up to rq3, taken back from the current
  -- stock for the closing) are both read from the covering day index (index-only),
  -- each summed by hashing: a sort of these rows by goods code costs far more.
  v_sql :=
    'with m as (' || c_m || ' where left(c.Date_Time, 10) between $3 and $4 and coalesce(c.wx_zt, 0) <> 1' || v_ware
    || ' group by c.P_ID, c.Zt),'
    ' tt2 as (select c.P_ID, sum(' || c_dsl || ') as dsl, sum(' || c_dje || ') as dje from StockChange c'
    ' where left(c.Date_Time, 10) > $4 and left(c.Date_Time, 10) <= $5 and coalesce(c.wx_zt, 0) <> 1'
    || v_ware || ' group by c.P_ID),'
    ' t as (select m.P_ID,'
    ' coalesce(sum(m.q) filter (where m.Zt = 2), 0) as cg_sl, coalesce(sum(m.v) filter (where m.Zt = 2), 0) as cg_je,'
    ' coalesce(sum(m.q) filter (where m.Zt = 3), 0) as ct_sl, coalesce(sum(m.v) filter (where m.Zt = 3), 0) as ct_je,'
    ' coalesce(sum(m.q) filter (where m.Zt = 4), 0) as xs_sl, coalesce(sum(m.v) filter (where m.Zt = 4), 0) as xs_je,'
    ' coalesce(sum(m.q) filter (where m.Zt = 5), 0) as xt_sl, coalesce(sum(m.v) filter (where m.Zt = 5), 0) as xt_je,'
    ' coalesce(sum(m.q) filter (where m.Zt = 7), 0) as dc_sl, coalesce(sum(m.v) filter (where m.Zt = 7), 0) as dc_je,'
    ' coalesce(sum(m.q) filter (where m.Zt = 8), 0) as dr_sl, coalesce(sum(m.v) filter (where m.Zt = 8), 0) as dr_je,'
    ' coalesce(sum(m.q) filter (where m.Zt = 9), 0) as bs_sl, coalesce(sum(m.v) filter (where m.Zt = 9), 0) as bs_je,'
    ' coalesce(sum(m.q) filter (where m.Zt = 10), 0) as by_sl, coalesce(sum(m.v) filter (where m.Zt = 10), 0) as by_je,'
    ' coalesce(sum(m.w) filter (where m.Zt = 4), 0) as xs_cb, coalesce(sum(m.v) filter (where m.Zt = 5), 0) as xt_cb,'
    ' coalesce(sum(m.q) filter (where m.Zt = 11), 0) as cf_slc, coalesce(sum(m.v) filter (where m.Zt = 11), 0) as cf_cbc,'
    ' coalesce(sum(m.q) filter (where m.Zt = 12), 0) as cf_slr, coalesce(sum(m.v) filter (where m.Zt = 12), 0) as cf_cbr,'
    ' coalesce(sum(m.q) filter (where m.Zt = 13), 0) as kb_slr, coalesce(sum(m.v) filter (where m.Zt = 13), 0) as kb_cbr,'
    ' coalesce(sum(m.q) filter (where m.Zt = 14), 0) as kb_slc, coalesce(sum(m.v) filter (where m.Zt = 14), 0) as kb_cbc,'
    ' coalesce(sum(m.q) filter (where m.Zt = 1), 0) as qc1_sl, coalesce(sum(m.q) filter (where m.Zt = 6), 0) as wx_sl,'
    ' coalesce(sum(m.v) filter (where m.Zt = 1), 0) as qc1_je, coalesce(sum(m.v) filter (where m.Zt = 6), 0) as wx_cb,'
    ' sum(m.dsl) as dsl, sum(m.dje) as dje'
    ' from m group by m.P_ID),'
    ' tt1 as (select c.P_ID, sum(c.Part_SL) as zsl, sum(c.Part_SL * c.Part_CB) as zje from Stock c'
    || case when v_text = '' then ' where true' else ' join PartBasic p on p.P_ID = c.P_ID where true' end
    || v_ware || v_text || ' group by c.P_ID),'
    ' r as (select tt1.P_ID, (tt1.zsl - coalesce(tt2.dsl, 0)) as qmsl, (tt1.zje - coalesce(tt2.dje, 0)) as qmje'
    ' from tt1 left join tt2 on tt2.P_ID = tt1.P_ID)'
    ' select p.P_ID::text, p.P_Name::text, p.P_Unit::text, p.P_Type::text, p.P_A_Unit::text, p.Unit_Connec_BZ::text,'
    ' coalesce(t.cg_sl, 0), coalesce(t.cg_je, 0), coalesce(t.ct_sl, 0), coalesce(t.ct_je, 0), coalesce(t.xs_sl, 0),'
    ' coalesce(t.xs_je, 0), coalesce(t.xt_sl, 0), coalesce(t.xt_je, 0), coalesce(t.dc_sl, 0), coalesce(t.dc_je, 0),'
    ' coalesce(t.dr_sl, 0), coalesce(t.dr_je, 0), coalesce(t.bs_sl, 0), coalesce(t.bs_je, 0), coalesce(t.by_sl, 0),'
    ' coalesce(t.by_je, 0), coalesce(t.xs_cb, 0), coalesce(t.xt_cb, 0), coalesce(t.cf_slc, 0), coalesce(t.cf_cbc, 0),'
    ' coalesce(t.cf_slr, 0), coalesce(t.cf_cbr, 0), coalesce(t.kb_slr, 0), coalesce(t.kb_cbr, 0), coalesce(t.kb_slc, 0),'
    ' coalesce(t.kb_cbc, 0), r.qmsl, r.qmje, r.qmsl - coalesce(t.dsl, 0), r.qmje - coalesce(t.dje, 0),'
    ' coalesce(t.cg_sl + t.xt_sl + t.dr_sl + t.by_sl + t.cf_slr + t.kb_slr + t.qc1_sl, 0),'
    ' coalesce(t.cg_je + t.xt_je + t.dr_je + t.by_je + t.cf_cbr + t.kb_cbr + t.qc1_je, 0),'
    ' coalesce(t.ct_sl + t.xs_sl + t.dc_sl + t.bs_sl + t.cf_slc + t.kb_slc + t.wx_sl, 0),'
    ' coalesce(t.ct_je + t.xs_je + t.dc_je + t.bs_je + t.cf_cbc + t.kb_cbc + t.wx_cb, 0)'
    ' from r join PartBasic p on p.P_ID = r.P_ID left join t on t.P_ID = r.P_ID'
    ' order by p.P_ID';
  return query execute v_sql using coalesce($1, ''),
    '%' || replace(replace(replace(coalesce($2, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%',
    coalesce($3, ''), coalesce($4, ''), coalesce($5, ''), coalesce($6, ''), kv_Bigrams(coalesce($2, ''));
end
$kv$;
GO
