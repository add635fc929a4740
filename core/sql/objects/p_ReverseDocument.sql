-- Taking a posted goods document out of the books, in one call and one transaction.
--
-- kv_ReverseShortage lists, read-only, the goods whose stock is below what the
-- document brought into the warehouse (purchase receipts, sales returns, the
-- receiving lines of transfers, overflows), in base units; goods kept without stock
-- and goods without a Stock row in the warehouse are never listed. The text form has
-- one line per goods item: "商品编码：" code "  库存数量：" stock, the quantity label
-- and the quantity, each ended by a carriage return.
create or replace function kv_ReverseShortage(a_id varchar, a_kinds int[])
returns table (P_ID varchar, W_Name varchar, Zt int, stock numeric, qty numeric)
language sql stable as $kv$
  select q.P_ID, q.W_Name, q.Zt, s.Part_SL, q.qty
    from (select c.P_ID, c.W_Name, min(c.Zt) as Zt, sum(abs(coalesce(c.Unit_SL, 0))) as qty
            from StockChange c
            join PartBasic p on p.P_ID = c.P_ID
           where c.id = a_id and c.Zt = any(a_kinds) and c.Zt in (2, 5, 8, 10) and coalesce(p.Kc_SP, 0) = 0
           group by c.P_ID, c.W_Name) q
    join Stock s on s.P_ID = q.P_ID and s.W_Name = q.W_Name
   where coalesce(s.Part_SL, 0) < q.qty
   order by q.P_ID, q.W_Name
$kv$
GO
create or replace function kv_ReverseShortageText(a_id varchar, a_kinds int[])
returns text
language sql stable as $kv$
  select coalesce(string_agg('商品编码：' || r.P_ID || '  库存数量：' || trim_scale(coalesce(r.stock, 0))::text
                             || case r.Zt when 2 then '  进货数量：' when 5 then '  退货数量：'
                                          when 8 then '  调入数量：' else '  报溢数量：' end
                             || trim_scale(r.qty)::text || E'\r', ''), '')
    from kv_ReverseShortage(a_id, a_kinds) r
$kv$
GO
-- The movement kinds of a document, by the kind of any of its rows.
create or replace function kv_ReverseKinds(a_kind int)
returns int[]
language sql immutable as $kv$
  select case when a_kind in (2, 3) then array[2, 3] when a_kind in (4, 5) then array[4, 5]
              when a_kind = 6 then array[6] when a_kind in (7, 8) then array[7, 8]
              when a_kind in (9, 10) then array[9, 10] else '{}'::int[] end
$kv$
GO
-- One operation-log row; its failure never stops the operation it records.
create or replace function kv_TryUseLog(a_now varchar, a_user varchar, a_log text)
returns void
language plpgsql as $kv$
begin
  if a_log is not null then
    insert into UseLog (Date_Time, U_Name, Content) values (a_now, a_user, a_log);
  end if;
exception when others then
  null;
end
$kv$
GO
-- p_ReverseDocument takes document a_id out of the books.
--   a_mode 1 red strike: head and lines are copied into Del_pj and Del_StockChange.
--   a_mode 2 un-settle: the lines become a held document of the same kind under a new
--            "T-" number (the first free second from a_now), which the function returns.
--   a_mode 3 delete: nothing is kept.
--   a_kind  a movement kind of the document (2 to 10); splits and bundles (11 to 14)
--           are not reversed.
-- Un-settling and deleting write one UseLog row (a_log, by a_user at a_now) when
-- a_log is given; a failure of that row never stops the operation.
-- Returns null when the document is not in the books (taken out meanwhile by another
-- workstation): nothing is changed then (the log row aside). Otherwise the held number
-- or ''.
--
-- Order of locks, as the postings take them: the head (a document without one: its
-- lines), the Stock rows in goods-code, warehouse order, the first-in first-out
-- layers, and the shared hot rows (partner balance; the account balance through the
-- head's triggers) last. A second operation on the same document waits for the head
-- and then finds nothing.
--
-- Stock: only existing Stock rows change; the unit cost Part_CB only of weighted-average
-- goods, to value ÷ quantity. Goods
-- kept without stock moved no stock on the sales side and move none back. The value
-- Part_ZJE moves by exactly what the document's lines moved it (weighted-average and
-- manual goods: their exact line cost CB_JE), and for first-in first-out goods by the
-- change in value of their layers:
--   * the document's takings (StockLayerUse) go back to exactly the layers they came
--     from; quantity no layer covered comes back at the warehouse's unit cost;
--   * the layers the document opened close; what later documents took from them is
--     taken from the other open layers of the goods in the warehouse, oldest first,
--     and those documents' takings are moved with it, so undoing them later still
--     gives back exactly. What no other layer covers leaves stock below the layers,
--     valued at the closed layer's unit value.
-- Refusal: a red strike whose incoming quantities exceed the stock, with negative
-- stock not allowed, is refused with the list (KV065), checked under the Stock locks.
-- A counter receipt ("LS") is never reversed here (KV064).
create or replace function p_ReverseDocument(a_mode int, a_id varchar, a_kind int, a_allow_negative boolean,
                                             a_now varchar, a_user varchar, a_log text default null)
returns varchar
language plpgsql as $kv$
declare
  v_kinds int[] := kv_ReverseKinds(a_kind);
  v_group int := case when a_kind in (2, 3) then 2 when a_kind in (4, 5) then 4 when a_kind = 6 then 6
                      when a_kind in (7, 8) then 7 when a_kind in (9, 10) then 9 else 0 end;
  -- + for documents whose posting took goods out (the reversal brings them back)
  v_s int := case when a_kind in (4, 5, 6) then 1 else -1 end;
  v_ck PJ_CK%rowtype;
  v_rk PJ_RK%rowtype;
  v_found boolean;
  v_list text;
  v_held varchar := '';
  v_ts timestamp;
  v_lp varchar[] := '{}';  -- first-in first-out value changes: goods
  v_lw varchar[] := '{}';  --                                    warehouse
  v_lv numeric[] := '{}';  --                                    value
  v_legacy boolean;
  r record;
  o record;
  u record;
  v_used numeric;
  v_rest numeric;
  v_take numeric;
  q_layer int[];
  q_take numeric[];
  v_i int;
  v_left numeric;
  v_part numeric;
begin
  if coalesce(a_id, '') = '' or v_group = 0 then
    return null;
  end if;
  if a_id like 'LS%' then
    raise exception using errcode = 'KV064', message = a_id;
  end if;

  -- the head, or the lines of a document without one
  if v_group = 2 then
    select * into v_rk from PJ_RK where id = a_id and Dj_zt in (1, 2) for update;
    v_found := found;
  elsif v_group in (4, 6) then
    select * into v_ck from PJ_CK where id = a_id and Dj_zt = any(case when v_group = 4 then array[1, 2] else array[4] end)
       for update;
    v_found := found;
  else
    perform 1 from StockChange where id = a_id and Zt = any(v_kinds) order by Auto_ID for update;
    v_found := found;
  end if;
  if not v_found then
    if a_mode in (2, 3) then
      perform kv_TryUseLog(a_now, a_user, a_log);
    end if;
    return null;
  end if;

  -- the Stock rows the document moved, in the postings' order
  perform 1 from Stock s
    join (select distinct c.P_ID, c.W_Name from StockChange c where c.id = a_id and c.Zt = any(v_kinds)) k
      on s.P_ID = k.P_ID and s.W_Name = k.W_Name
   order by s.P_ID, s.W_Name
     for update of s;
  if a_mode = 1 and not a_allow_negative then
    v_list := kv_ReverseShortageText(a_id, v_kinds);
    if v_list <> '' then
      raise exception using errcode = 'KV065', message = v_list;
    end if;
  end if;

  -- 1. the document's takings go back to their layers
  v_legacy := not exists (select 1 from StockLayerUse where id = a_id)
              and exists (select 1 from StockChange c join PartBasic p on p.P_ID = c.P_ID
                           where c.id = a_id and c.Zt = any(v_kinds) and p.P_Costing = '先进先出法'
                             and c.Zt in (3, 4, 6, 7, 9) and not (c.Zt = 4 and c.Unit_SL < 0));
  if v_legacy then
    -- posted before takings were recorded: the quantities go back newest layer first
    perform p_FifoRestore(a_id);
  else
    with t as (select Layer_ID, sum(SL) as q from StockLayerUse
                where id = a_id and coalesce(Restored, 0) = 0 group by Layer_ID),
         l as (select c.Auto_ID, coalesce(c.t_sl, 0) as t0, abs(coalesce(c.Unit_SL, 0)) as full_q, t.q,
                      kv_LayerFullValue(c.Zt, c.Dj, c.Sl, c.dzl, c.Cb, c.CB_JE, c.Layer_JE) as lv
                 from StockChange c join t on c.Auto_ID = t.Layer_ID
                order by c.Auto_ID
                  for update of c),
         up as (update StockChange c set t_sl = least(l.t0 + l.q, l.full_q), Layer_Spent = kv_LayerSpent(least(l.t0 + l.q, l.full_q))
                  from l where c.Auto_ID = l.Auto_ID
                returning c.P_ID, c.W_Name,
                          kv_LayerValue(l.lv, l.full_q, least(l.t0 + l.q, l.full_q)) - kv_LayerValue(l.lv, l.full_q, l.t0) as dv,
                          l.q)
    select coalesce(array_agg(up.P_ID), '{}'), coalesce(array_agg(up.W_Name), '{}'), coalesce(array_agg(up.dv), '{}')
      into v_lp, v_lw, v_lv
      from up;
    -- quantity that no layer covered comes back at the warehouse's unit cost
    for r in
      select c.P_ID, c.W_Name, sum(abs(c.Unit_SL)) as q,
             coalesce((select sum(x.SL) from StockLayerUse x join StockChange y on y.Auto_ID = x.Layer_ID
                        where x.id = a_id and y.P_ID = c.P_ID and y.W_Name = c.W_Name), 0) as covered,
             (select coalesce(s.Part_CB, 0) from Stock s where s.P_ID = c.P_ID and s.W_Name = c.W_Name) as cb
        from StockChange c join PartBasic p on p.P_ID = c.P_ID
       where c.id = a_id and c.Zt = any(v_kinds) and p.P_Costing = '先进先出法' and coalesce(p.Kc_SP, 0) = 0
         and c.Zt in (3, 4, 6, 7, 9) and not (c.Zt = 4 and c.Unit_SL < 0) and coalesce(c.wx_zt, 0) <> 1
       group by c.P_ID, c.W_Name
    loop
      if r.q > r.covered and r.cb is not null then
        v_lp := v_lp || r.P_ID; v_lw := v_lw || r.W_Name; v_lv := v_lv || round((r.q - r.covered) * r.cb, 4);
      end if;
    end loop;
    -- the number may be given to a new document once this one is gone
    delete from StockLayerUse where id = a_id;
  end if;

  -- 2. the layers the document opened close. A row that came in onto stock below 0
  -- first filled what was owed (the stock after it, KC_sl, tells how much: only what
  -- went above 0 opened its layer); that part goes back to being owed, taking out what
  -- it moved the stock by beyond the layer it opened.
  for r in
    select c.Auto_ID, c.P_ID, c.W_Name, coalesce(c.t_sl, 0) as t0, abs(coalesce(c.Unit_SL, 0)) as full_q,
           greatest(least(abs(coalesce(c.Unit_SL, 0)), coalesce(c.KC_sl, abs(coalesce(c.Unit_SL, 0)))), 0) as opened,
           abs(coalesce(c.CB_JE, round(coalesce(c.Cb, 0) * coalesce(c.Sl, 0), 4))) as moved,
           kv_LayerFullValue(c.Zt, c.Dj, c.Sl, c.dzl, c.Cb, c.CB_JE, c.Layer_JE) as lv
      from StockChange c join PartBasic p on p.P_ID = c.P_ID
     where c.id = a_id and c.Zt = any(v_kinds) and p.P_Costing = '先进先出法'
       and (c.Zt in (1, 2, 5, 8, 10, 12, 13) or (c.Zt = 4 and c.Unit_SL < 0))
     order by c.Auto_ID
  loop
    continue when r.full_q <= 0;
    v_lp := v_lp || r.P_ID; v_lw := v_lw || r.W_Name; v_lv := v_lv || (-kv_LayerValue(r.lv, r.full_q, r.t0));
    if r.opened < r.full_q then
      v_lp := v_lp || r.P_ID; v_lw := v_lw || r.W_Name;
      v_lv := v_lv || (kv_LayerValue(r.lv, r.full_q, r.opened) - r.moved);
    end if;
    -- what later documents took from the layer
    v_used := r.opened - least(r.t0, r.opened);
    continue when v_used <= 0;
    -- what later documents took from it comes out of the other open layers
    v_rest := v_used;
    q_layer := '{}';
    q_take := '{}';
    for o in
      select c.Auto_ID, c.t_sl, abs(coalesce(c.Unit_SL, 0)) as full_q,
             kv_LayerFullValue(c.Zt, c.Dj, c.Sl, c.dzl, c.Cb, c.CB_JE, c.Layer_JE) as lv
        from StockChange c
       where c.P_ID = r.P_ID and c.W_Name = r.W_Name and c.id <> a_id
         and c.Layer_Spent is not true and (c.Zt in (1, 2, 5, 8, 10, 12, 13) or (c.Zt = 4 and c.Unit_SL < 0))
         and c.t_sl > 0
       order by c.Auto_ID
         for update
    loop
      v_take := least(o.t_sl, v_rest);
      update StockChange set t_sl = t_sl - v_take, Layer_Spent = kv_LayerSpent(t_sl - v_take) where Auto_ID = o.Auto_ID;
      v_lp := v_lp || r.P_ID; v_lw := v_lw || r.W_Name;
      v_lv := v_lv || (kv_LayerValue(o.lv, o.full_q, o.t_sl - v_take) - kv_LayerValue(o.lv, o.full_q, o.t_sl));
      q_layer := q_layer || o.Auto_ID;
      q_take := q_take || v_take;
      v_rest := v_rest - v_take;
      exit when v_rest <= 0;
    end loop;
    if v_rest > 0 then
      v_lp := v_lp || r.P_ID; v_lw := v_lw || r.W_Name; v_lv := v_lv || (-round(r.lv * v_rest / r.full_q, 4));
    end if;
    -- the takings recorded against the closed layer move to the layers that carry them
    -- now; what nothing carries is no longer a taking of any layer
    v_i := 1;
    v_left := case when cardinality(q_take) > 0 then q_take[1] else 0 end;
    for u in
      select Auto_ID, id, SL from StockLayerUse
       where Layer_ID = r.Auto_ID and coalesce(Restored, 0) = 0 and id <> a_id
       order by Auto_ID
    loop
      v_rest := u.SL;
      while v_rest > 0 and v_i <= cardinality(q_take) loop
        v_part := least(v_rest, v_left);
        if v_part > 0 then
          insert into StockLayerUse (id, Layer_ID, SL) values (u.id, q_layer[v_i], v_part);
        end if;
        v_rest := v_rest - v_part;
        v_left := v_left - v_part;
        if v_left <= 0 then
          v_i := v_i + 1;
          v_left := case when v_i <= cardinality(q_take) then q_take[v_i] else 0 end;
        end if;
      end loop;
      delete from StockLayerUse where Auto_ID = u.Auto_ID;
    end loop;
  end loop;

  -- 3. stock: quantity and exact value, existing rows only
  update Stock s
     set Part_SL = coalesce(s.Part_SL, 0) + d.q,
         Part_ZJE = case when coalesce(s.Part_SL, 0) + d.q = 0 then 0
                         else coalesce(s.Part_ZJE, round(coalesce(s.Part_SL, 0) * coalesce(s.Part_CB, 0), 4)) + d.v end,
         -- weighted-average goods: the unit cost the value and quantity left give, so the
         -- value stays quantity × unit cost (a reversed receipt takes its part of the
         -- average back out)
         Part_CB = case when d.avg and coalesce(s.Part_SL, 0) + d.q > 0
                        then round((coalesce(s.Part_ZJE, round(coalesce(s.Part_SL, 0) * coalesce(s.Part_CB, 0), 4)) + d.v)
                                   / (coalesce(s.Part_SL, 0) + d.q), 4)
                        else s.Part_CB end
    from (select x.P_ID, x.W_Name, sum(x.q) as q, sum(x.v) as v
            from (select c.P_ID, c.W_Name, v_s * coalesce(c.Unit_SL, 0) as q,
                         case when p.P_Costing = '先进先出法'
                                   and (not v_legacy or c.Zt in (1, 2, 5, 8, 10, 12, 13) or (c.Zt = 4 and c.Unit_SL < 0))
                              then 0
                              else v_s * coalesce(c.CB_JE, round(coalesce(c.Cb, 0) * coalesce(c.Sl, 0), 4)) end as v
                    from StockChange c join PartBasic p on p.P_ID = c.P_ID
                   where c.id = a_id and c.Zt = any(v_kinds)
                     and (v_group not in (4, 6) or coalesce(p.Kc_SP, 0) = 0)
                     and coalesce(c.wx_zt, 0) <> 1
                  union all
                  select f.p, f.w, 0, f.v from unnest(v_lp, v_lw, v_lv) as f(p, w, v)) x
           group by x.P_ID, x.W_Name) d0
           cross join lateral (select d0.*, exists (select 1 from PartBasic g where g.P_ID = d0.P_ID
                                                      and g.P_Costing = '加权平均法') as avg) d
   where s.P_ID = d.P_ID and s.W_Name = d.W_Name;

  -- 4. the copies (red strike) or the held document (un-settle)
  if a_mode = 1 then
    if v_group = 2 then
      insert into Del_pj (id, Date_Time, dw_id, dw_Name, W_Name, InvoiceNO, YFK_JE, YS_je, SS_je, YH_je, Personnel_Name,
                          bz, dj_zt, Settlement, SS, sm, YH, U_Name)
      values (v_rk.id, v_rk.Date_Time, v_rk.Provide_id, v_rk.Provide_Name, v_rk.W_Name, v_rk.InvoiceNO, v_rk.yfk_je,
              v_rk.YF_je, v_rk.SF_je, v_rk.YH_je, v_rk.Personnel_Name, v_rk.bz, v_rk.Dj_zt, v_rk.Settlement, v_rk.SF,
              v_rk.Sm, v_rk.YH, v_rk.U_Name);
    elsif v_group = 4 then
      insert into Del_pj (id, Date_Time, dw_id, dw_Name, W_Name, InvoiceNO, YFK_JE, YS_je, SS_je, YH_je, Personnel_Name,
                          bz, dj_zt, Settlement, SS, sm, HK_Date_Time, YH, U_Name)
      values (v_ck.id, v_ck.Date_Time, v_ck.C_id, v_ck.C_Name, v_ck.W_Name, v_ck.InvoiceNO, v_ck.yfk_je, v_ck.YS_je,
              v_ck.SS_je, v_ck.YH_je, v_ck.Personnel_Name, v_ck.bz, v_ck.Dj_zt, v_ck.Settlement, v_ck.SS, v_ck.sm,
              v_ck.HK_Date_Time, v_ck.YH, v_ck.U_Name);
    elsif v_group = 6 then
      insert into Del_pj (id, Date_Time, dw_id, dw_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name, bz,
                          dj_zt, Settlement, SS, sm, HK_Date_Time, YH, CarNO, Other_je, Linkman, Tel, CType,
                          JC_Date_Time, pj_je, wx_je)
      values (v_ck.id, v_ck.Date_Time, v_ck.C_id, v_ck.C_Name, v_ck.W_Name, v_ck.InvoiceNO, v_ck.YS_je, v_ck.SS_je,
              v_ck.YH_je, v_ck.Personnel_Name, v_ck.bz, v_ck.Dj_zt, v_ck.Settlement, v_ck.SS, v_ck.sm,
              v_ck.HK_Date_Time, v_ck.YH, v_ck.CarNO, v_ck.Other_je, v_ck.Linkman, v_ck.Tel, v_ck.CType,
              v_ck.JC_Date_Time, v_ck.pj_je, v_ck.wx_je);
    end if;
    insert into Del_StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, CB_JE, Date_Time, U_Name, W_Name, DW_Name, bz,
                                 Settlement, DW_ID, Personnel_Name, KC_sl, T_P_Unit, T_P_Tm, InvoiceNO, dzl, wx_zt,
                                 Personnel_Name_wx, tc, ze)
    select c.id, c.Zt, c.Ztsm, c.P_ID, c.Dj, c.Sl, c.Cb, c.CB_JE, c.Date_Time, c.U_Name, c.W_Name, c.DW_Name, c.bz,
           c.Settlement, c.DW_ID, c.Personnel_Name, c.KC_sl,
           case when c.Zt <> 6 then c.T_P_Unit end, case when c.Zt <> 6 then c.T_P_Tm end,
           case when c.Zt between 2 and 6 then c.InvoiceNO end, case when c.Zt between 2 and 5 then c.dzl end,
           case when c.Zt = 6 then c.wx_zt end, case when c.Zt = 6 then c.Personnel_Name_wx end,
           case when c.Zt = 6 then c.tc end, case when c.Zt = 6 then c.ze end
      from StockChange c
     where c.id = a_id and c.Zt = any(v_kinds)
     order by c.Auto_ID;
  elsif a_mode = 2 and v_group in (2, 4) then
    -- a new held number: the first free second from now, chosen under the lock the
    -- program's holds take, so two holds never share a number
    perform pg_advisory_xact_lock(1263944515, hashtext('TempSheet.T-'));
    v_ts := to_timestamp(regexp_replace(a_now, '[^0-9]', '', 'g'), 'YYYYMMDDHH24MISS')::timestamp;
    loop
      v_held := 'T-' || to_char(v_ts, 'YYYYMMDDHH24MISS');
      exit when not exists (select 1 from TempSheet where id = v_held);
      v_ts := v_ts + interval '1 second';
    end loop;
    insert into TempSheet (id, P_ID, sl, dj, W_Name, Date_Time, InvoiceNO, bz, Personnel_Name, T_P_Unit, T_P_Tm,
                           Useful_Life, dzl, Chain_ID, Settlement, Provide_id, Provide_Name, zt, SaveZT, JhRQ, YFJE,
                           dj_bz)
    select v_held, c.P_ID, c.Sl, c.Dj, c.W_Name, c.Date_Time, c.InvoiceNO, c.bz, c.Personnel_Name, c.T_P_Unit,
           c.T_P_Tm, c.Useful_Life, c.dzl, c.Chain_ID, c.Settlement, c.DW_ID, c.DW_Name,
           case when v_group = 4 then v_ck.Dj_zt + 3 else v_rk.Dj_zt + 1 end, 0, '', 0, '反结帐单据:' || a_id
      from StockChange c
     where c.id = a_id and c.Zt = any(v_kinds)
     order by c.Auto_ID;
  end if;

  -- 5. the lines, the partner's balance, the document's own payment rows, the head
  delete from StockChange where id = a_id and Zt = any(v_kinds);
  if v_group = 2 then
    update ProvideBasic
       set Provide_Money = coalesce(Provide_Money, 0)
                           - (coalesce(v_rk.YF_je, 0) - coalesce(v_rk.SF_je, 0) - coalesce(v_rk.YH_je, 0) - coalesce(v_rk.yfk_je, 0))
     where Provide_id = v_rk.Provide_id;
    delete from GhsFk where Fk_ID = a_id;
    delete from PJ_RK where id = a_id and Dj_zt in (1, 2);
  elsif v_group in (4, 6) then
    update CustomerBasic
       set C_Money = coalesce(C_Money, 0)
                     - (coalesce(v_ck.YS_je, 0) - coalesce(v_ck.SS_je, 0) - coalesce(v_ck.YH_je, 0)
                        - case when v_group = 4 then coalesce(v_ck.yfk_je, 0) else 0 end)
     where C_ID = v_ck.C_id;
    delete from KhFk where Fk_ID = a_id;
    delete from PJ_CK where id = a_id and Dj_zt = v_ck.Dj_zt;
  end if;
  if a_mode in (2, 3) then
    perform kv_TryUseLog(a_now, a_user, a_log);
  end if;
  return v_held;
end
$kv$
GO
-- A reversal deletes a document's payment rows by its number and looks up the
-- takings recorded against a layer it closes.
create index if not exists ix_rv_khfk_fk_id on KhFk (Fk_ID)
GO
create index if not exists ix_rv_ghsfk_fk_id on GhsFk (Fk_ID)
GO
create index if not exists stocklayeruse_layer on StockLayerUse (Layer_ID) where coalesce(Restored, 0) = 0
GO
