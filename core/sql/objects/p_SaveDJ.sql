-- One-call counter posting: every work line of the sale moves stock and is costed
-- (the Stock rows made and locked first, in goods order) and gets its commission;
-- the journal rows of all lines follow in one insert (as kv_WriteJournal writes
-- them); then the points and the head, which takes the sale's cost from the lines as
-- they were costed here. The lines' Stock figures, the journal rows and a walk-in
-- sale's head are written by statements of this function rather than by calls of the
-- helpers each wraps: every call is a statement of its own to start, and a counter
-- sale runs a handful of statements in all. Its statements run on their one generic
-- plan (for the duration of the call, so do those of the functions it calls): planned
-- for each sale's arrays, the planner may find each call's own plan a little cheaper
-- and plan every sale anew. All or nothing: any failing step undoes the whole posting and
-- Result is -1 (0 on success), with the failure's state and message in State and
-- Reason. The work lines of the number and their posting are one unit: a failed
-- posting removes its work lines too, so they can never be posted with a later sale
-- of the same number. Callers write the lines and make this call in one transaction.
-- A line of goods that do not exist refuses the sale (KV004), so does a line with a
-- quantity of 0 or below, a price or a rate below 0 (KV005, KV006, KV007: kv_LineRefusal). Commission goes to lines of
-- goods kept in stock, with a handler. The journal rows keep each line's note (销售,
-- 赠送). A receipt replayed from a counter's offline file (kv.replay, kv.pos_key:
-- kv_PosReceiptClaim) keeps the points it earned there and its head carries its key.
drop function if exists p_SaveDJ(varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar, numeric,
                                 numeric, numeric, numeric, varchar, numeric, numeric, numeric, numeric, numeric,
                                 numeric, numeric, numeric, numeric, varchar)
GO
create or replace function p_SaveDJ(
  a_W_Name varchar, a_Personnel_Name varchar, a_id varchar, a_Date_Time varchar, a_U_Name varchar,
  a_DW_Name varchar, a_DW_ID varchar, a_Chain_ID varchar, a_YS_je numeric, a_SS_je numeric, a_YH_je numeric,
  a_SS numeric, a_sm varchar, a_YH numeric, a_FK_xj numeric, a_FK_czk numeric, a_FK_xyk numeric,
  a_FK_djq numeric, a_bcjf numeric, a_FK_JF numeric, a_XF_JF numeric, a_jfje numeric, a_temp_id varchar,
  out Result int, out State varchar, out Reason varchar)
language plpgsql set plan_cache_mode = force_generic_plan as $$
declare
  l record;
  v_q numeric;
  v_price numeric;
  v_cost numeric;
  v_before numeric;
  v_found boolean;
  v_val numeric;
  v_k numeric;
  v_ctid tid;
  v_i int;
  u_pid varchar[] := '{}';  -- the lines' Stock rows and their new figures
  u_ctid tid[] := '{}';
  u_sl numeric[] := '{}';
  u_cb numeric[] := '{}';
  u_val numeric[] := '{}';
  j_pid varchar[] := '{}';
  j_dj numeric[] := '{}';
  j_sl numeric[] := '{}';
  j_cb numeric[] := '{}';
  j_cbje numeric[] := '{}';
  j_kc numeric[] := '{}';
  j_unit varchar[] := '{}';
  j_tm varchar[] := '{}';
  j_q numeric[] := '{}';
  j_tc numeric[] := '{}';
  j_dzl numeric[] := '{}';
  j_bz varchar[] := '{}';
  v_amount numeric;
  v_tc numeric;
  v_ts_je numeric := 0;   -- amount of goods with special points
  v_ts_jf numeric := 0;   -- special points
  v_tj_je numeric := 0;   -- amount of special-price lines
  v_both_je numeric := 0; -- amount of lines that are both
  v_points numeric := 0;
  v_cbje numeric;
  v_xs_cb numeric := 0;   -- the sale's cost
  v_refusal varchar;
begin
  Result := 0;
  State := '';
  Reason := '';
  begin
    -- Stock rows made and locked in one global order first (see p_PostLines), and
    -- read as they stand once locked in the same pass; the lines' new stock figures
    -- are written by one statement after the loop. A goods item on a later line again
    -- first writes what the earlier line left and reads its row anew.
    -- (the work lines read and removed at once by their number's index
    -- (kv_TakeWorkLines), driven by the document's lines, each goods item looked up by
    -- its code: the plan stays the same whatever the size of the catalogue or of the
    -- work table)
    for l in
      with w as materialized (
             select t.Auto_ID, t.P_ID, coalesce(t.SL, 0) as sl, coalesce(t.DJ, 0) as dj, coalesce(t.dzl, 1) as dzl,
                    coalesce(t.bz, '') as bz, t.T_P_Unit, t.T_P_Tm, coalesce(t.sptj, 0) as sptj,
                    coalesce(p.Kc_SP, 0) as kc_sp, p.P_Name, p.P_Unit, coalesce(p.Unit_Connec, 0) as unit_connec, p.P_Costing,
                    coalesce(p.tc, 0) as tc, coalesce(p.Tc_Money, 0) as tc_money,
                    coalesce(p.P_jf, 0) as p_jf, coalesce(p.P_jf_zt, 0) as p_jf_zt,
                    coalesce(nullif(p.Lately_PurchasePrice, 0), p.P_PurchasePrice1, 0) as bought_at,
                    case when coalesce(t.T_P_Unit, '') = coalesce(p.P_Unit, '') then coalesce(t.SL, 0)
                         else coalesce(t.SL, 0) * coalesce(p.Unit_Connec, 0) end as q,
                    count(*) over (partition by t.P_ID) as goods_lines,
                     p.P_ID is not null as known
              from kv_TakeWorkLines(a_id) t
              left join lateral (select g.* from PartBasic g where g.P_ID = t.P_ID limit 1) p on true),
           g as (select array_agg(w.P_ID) as goods from w where w.kc_sp = 0 and w.known),
           s as materialized (
             select r.* from g, kv_LockStockRead(g.goods, array_fill(a_W_Name::varchar, array[coalesce(cardinality(g.goods), 0)])) r),
           -- first-in first-out goods on one line each, taken from their oldest open
           -- layers in one statement once their Stock rows are locked (the lock pass
           -- is read first); a line whose oldest layer does not cover it is left to
           -- p_FifoConsume in the loop
           f as materialized (
             select r.* from (select array_agg(w.P_ID order by w.P_ID) as goods, array_agg(w.q order by w.P_ID) as qs from w
                               where w.kc_sp = 0 and w.P_Costing = '先进先出法' and w.goods_lines = 1 and w.q > 0
                                 and exists (select 1 from s where s.goods = w.P_ID)) x,
                  kv_FifoTakeLines(x.goods, a_W_Name, x.qs, false, a_id) t, unnest(t.goods, t.cost) as r(goods, cost))
      select w.*, s.sl as s_sl, s.cb as s_cb, s.val as s_val, coalesce(s.made, false) as s_made, s.row_id,
             f.cost as f_cost
        from w left join s on s.goods = w.P_ID and w.kc_sp = 0
               left join f on f.goods = w.P_ID
       order by w.Auto_ID
    loop
      -- a quantity of 0 or below, a price or a rate below 0 refuses the sale, as every
      -- posting of lines refuses them (a receipt with goods taken back, the counter's
      -- negative lines, posts through p_PostLines, never here)
      v_refusal := kv_LineRefusal(l.sl, l.dj, l.dzl, false);
      if v_refusal is not null then
        raise exception using errcode = v_refusal, message = coalesce(l.P_Name, l.P_ID);
      end if;
      v_amount := kv_LineAmount(l.dj, l.sl, l.dzl);
      v_cost := 0;
      v_k := 0;
      v_before := 0;
      if l.kc_sp = 0 then
        v_q := l.q;
        if coalesce(l.T_P_Unit, '') = coalesce(l.P_Unit, '') then
          v_price := l.dj * l.dzl;
        else
          v_price := case when l.unit_connec = 0 then 0 else round(l.dj / l.unit_connec, 4) * l.dzl end;
        end if;
        v_i := array_position(u_pid, l.P_ID);
        if v_i is null and l.row_id is not null then
          v_before := l.s_sl;
          v_cost := l.s_cb;
          v_val := l.s_val;
          v_ctid := l.row_id;
          v_found := not l.s_made;
        else
          -- (goods that do not exist have no row in the lock pass: their line is refused,
          -- never dropped from the sale)
          if not l.known then
            raise exception using errcode = 'KV004', message = l.P_ID;
          end if;
          -- the goods' row again: what the earlier line left, read anew
          select r.sl, r.cb, r.val, r.row_id, r.existed into v_before, v_cost, v_val, v_ctid, v_found
            from kv_StockRowAgain(l.P_ID, a_W_Name, u_ctid[v_i], u_sl[v_i], u_cb[v_i], u_val[v_i]) r;
          if v_i is not null then
            u_pid[v_i] := null;
            u_ctid[v_i] := null;
          end if;
        end if;
        if not v_found then
          -- a row made by this posting: costed as goods without stock, at what they
          -- were bought at
          v_cost := round(l.bought_at, 4);
        end if;
        if l.P_Costing = '先进先出法' and v_q <> 0 and l.f_cost is not null then
          v_k := l.f_cost;  -- taken in the read above
        elsif l.P_Costing = '先进先出法' and v_q <> 0 then
          -- the counter draws on the same layers as the back office
          v_k := p_FifoConsume(l.P_ID, a_W_Name, v_q, false, a_id, v_cost);
        else
          v_k := kv_StockShare(v_before, v_val, v_cost, v_q);
        end if;
        u_pid := u_pid || l.P_ID; u_ctid := u_ctid || v_ctid; u_sl := u_sl || (v_before - v_q);
        u_cb := u_cb || v_cost; u_val := u_val || case when v_before - v_q = 0 then 0 else v_val - v_k end;
        v_cost := kv_LineCb(v_k, l.sl);
      else
        v_q := l.sl;
        v_price := l.dj;
      end if;

      v_tc := 0;
      if coalesce(a_Personnel_Name, '') <> '' and l.kc_sp = 0 then
        v_tc := kv_LineCommission(l.tc, l.tc_money, v_amount, v_q, v_k);
      end if;

      if l.p_jf_zt <> 0 then
        v_ts_jf := v_ts_jf + l.p_jf * v_q;
        v_ts_je := v_ts_je + v_amount;
      end if;
      if l.sptj <> 0 then
        v_tj_je := v_tj_je + v_amount;
      end if;
      if l.p_jf_zt <> 0 and l.sptj <> 0 then
        v_both_je := v_both_je + v_amount;
        v_ts_jf := v_ts_jf - l.p_jf * v_q;
      end if;

      j_pid := j_pid || l.P_ID; j_dj := j_dj || l.dj; j_sl := j_sl || l.sl; j_cb := j_cb || v_cost;
      v_cbje := case when l.kc_sp = 0 then v_k else 0 end;
      j_cbje := j_cbje || v_cbje;
      -- (the head's cost sums its rows as the journal holds them: the exact cost, else
      -- unit cost × quantity)
      v_xs_cb := v_xs_cb + coalesce(v_cbje, v_cost * l.sl);
      j_kc := j_kc || case when l.kc_sp = 0 then v_before - v_q else 0 end;
      j_unit := j_unit || l.T_P_Unit; j_tm := j_tm || l.T_P_Tm; j_q := j_q || v_q; j_tc := j_tc || v_tc;
      j_dzl := j_dzl || l.dzl; j_bz := j_bz || l.bz;
    end loop;
    -- a sale without lines is refused: no head is written for it
    if cardinality(j_pid) = 0 then
      raise exception using errcode = 'KV010', message = a_id;
    end if;
    update Stock s set Part_SL = u.sl, Part_CB = u.cb, Part_ZJE = u.val
      from unnest(u_ctid, u_sl, u_cb, u_val) as u(c, sl, cb, val)
     where s.ctid = u.c and u.c is not null;
    -- the journal rows in one insert, as every posting writes them, and a member's
    -- latest prices in goods order (the walk-in customer keeps none), so that concurrent postings meet the day summary's
    -- and the price rows in the same order (a price that stays as it was is locked but
    -- not written again: the counter mostly sells at the same prices)
    insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, CB_JE, Date_Time, U_Name, W_Name, DW_Name, bz,
                             Settlement, DW_ID, Personnel_Name, KC_sl, InvoiceNO, T_P_Unit, T_P_Tm,
                             Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl, Layer_JE)
    select a_id, 4, 'POS销售', j.pid, j.dj, j.sl, j.cb, j.cbje, a_Date_Time, a_U_Name, a_W_Name, a_DW_Name, j.bz,
           '现金', a_DW_ID, a_Personnel_Name, j.kc, '', j.unit, j.tm, '', j.q, j.q, coalesce(a_Chain_ID, ''), j.tc,
           j.dzl, null
      from unnest(j_pid, j_dj, j_sl, j_cb, j_cbje, j_kc, j_unit, j_tm, j_q, j_tc, j_dzl, j_bz)
           with ordinality as j(pid, dj, sl, cb, cbje, kc, unit, tm, q, tc, dzl, bz, n)
     order by j.n;
    if coalesce(a_DW_ID, '') <> '' then
      insert into khxsje as k (C_id, P_id, je, dzl, T_P_Unit)
      select distinct on (j.pid) a_DW_ID, j.pid, j.dj, j.dzl, coalesce(j.unit, '')
        from unnest(j_pid, j_dj, j_dzl, j_unit) with ordinality as j(pid, dj, dzl, unit, n)
       order by j.pid, j.n desc
      on conflict (C_id, P_id) do update set je = excluded.je, dzl = excluded.dzl, T_P_Unit = excluded.T_P_Unit
       where (k.je, k.dzl, k.T_P_Unit) is distinct from (excluded.je, excluded.dzl, excluded.T_P_Unit);
    end if;

    -- (a receipt replayed from an offline file (kv.replay) keeps the points it earned there)
    if coalesce(a_DW_ID, '') <> '' and coalesce(current_setting('kv.replay', true), '') = 'on' then
      v_points := a_bcjf;
    elsif coalesce(a_DW_ID, '') <> '' then
      select jf_out into v_points
        from p_GetBcjf(a_id, v_ts_je, v_ts_jf, coalesce(a_YS_je, 0) - coalesce(a_FK_JF, 0), v_tj_je, v_both_je, a_jfje);
    end if;

    -- (the work lines went with the read above; the journal rows carry the branch)
    if coalesce(a_DW_ID, '') = '' and coalesce(a_temp_id, '') = '' then
      -- a walk-in sale with no held sale to remove: the head alone (kv_CounterHead's
      -- insert), without the call; it brings the business history's count of its lines
      -- (ix_historyrows.sql), known here: the journal insert above wrote them all with
      -- one kind, description, date, operator, warehouse, partner, handler and account,
      -- one group of kind 4 at the head's date (a counter sale's number has no
      -- purchase-side twin whose count it would take)
      insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name, bz,
                         Dj_zt, Settlement, SS, sm, HK_Date_Time, YH, FK_Xj, U_Name, XS_CB, Chain_ID,
                         FK_Czk, FK_Xyk, FK_Djq, jf, FK_JF, XF_JF, kv_rows, kv_zt, POS_Key)
      values (a_id, a_Date_Time, a_DW_ID, a_DW_Name, a_W_Name, '', a_YS_je, a_SS_je, a_YH_je, a_Personnel_Name, 'POS销售',
              1, '现金', a_SS, a_sm, '', a_YH, a_FK_xj, a_U_Name, v_xs_cb, a_Chain_ID,
              a_FK_czk, a_FK_xyk, a_FK_djq, floor(coalesce(v_points, 0))::int, a_FK_JF, floor(coalesce(a_XF_JF, 0))::int,
              1, 4, nullif(current_setting('kv.pos_key', true), ''));
    else
      perform kv_CounterHead(a_id, a_Date_Time, a_DW_ID, a_DW_Name, a_W_Name, '', a_YS_je, a_SS_je, a_YH_je,
                             a_Personnel_Name, 'POS销售', 1, '现金', a_SS, a_sm, '', a_YH, a_FK_xj, a_FK_czk,
                             a_FK_xyk, a_FK_djq, a_U_Name, v_xs_cb, a_Chain_ID, '', floor(coalesce(v_points, 0))::int,
                             a_FK_JF, floor(coalesce(a_XF_JF, 0))::int, a_temp_id);
    end if;
  exception when others then
    get stacked diagnostics State = returned_sqlstate, Reason = message_text;
    Result := -1;
    perform p_Delete_T_Table(a_id);
  end;
end $$;
GO
-- The result of a one-call posting (p_SaveDJ's Result, State and Reason) as a statement
-- that fails with the posting's own state and message when it failed, so a statement
-- that claimed a number or a key with it commits nothing then.
create or replace function kv_PostedOrRaise(a_result int, a_state varchar, a_reason varchar)
returns int
language plpgsql as $$
begin
  if a_result <> 0 then
    raise exception using errcode = coalesce(nullif(a_state, ''), 'P0001'), message = coalesce(a_reason, '');
  end if;
  return a_result;
end $$;
