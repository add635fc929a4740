-- The stock documents' side of posting: a warehouse transfer (kind 7 out of a_W_Name,
-- kind 8 into a_W_Name2), a loss (kind 9) or an overflow (kind 10) posts every work
-- line of document a_id in one call, in line order. No head, partner or payment:
-- the Stock rows move by quantity only (Part_CB stays), and one journal row per line
-- (a transfer: its out row, then its in row) is written with the document date and
-- the one time of day in a_Date_Time. Each row's exact value (Part_ZJE) moves by what
-- the line took or brought, which its journal row keeps (CB_JE): out at its layers'
-- value (first-in first-out) or its share of the row's value, in at the line amount
-- (overflow), the layers carried across or the receiving warehouse's cost (transfer).
--
-- Quantities are compared and booked in base units (auxiliary-unit lines times the
-- goods' unit factor, their price divided by it). A Stock row the document needs and
-- that does not exist yet is created first, in key order and before the rows are
-- locked, with quantity 0 and the line's base price as cost (overflow of
-- manual-cost goods: the cost typed for the first line of those goods in a_costs, by
-- line order; without one the posting is refused with KV012, since nothing can be
-- asked inside the transaction).
--
-- Refusals, raised under the row locks so they see what other postings committed:
--   KV005 / KV006  a line with a quantity of 0 or below, a price below 0;
--   KV019          a transfer beyond the sending warehouse's stock (negative stock
--                  not allowed); the message is the list of those goods;
--   KV021          a loss line beyond the stock (negative stock not allowed);
--   KV022          a loss line of first-in first-out goods beyond the stock, always.
--
-- First-in first-out goods leaving a warehouse consume its open layers oldest first
-- (p_FifoConsume, which records the takings); other goods leave at their share of
-- the row's value (kv_StockShare). A transfer carries that value across: its out row
-- and its in row are both in the line's unit with the line's price, and both record
-- the value that moved (CB_JE) and its cost per line unit (Cb), so the two
-- warehouses' value together stays as it was. The in row opens one first-in first-out
-- layer worth that value; weighted-average goods take it into their unit cost. Two
-- cases move the receiving warehouse by another figure, which its in row records:
-- first-in first-out stock below 0 there is filled first at the value that moved (as
-- a receipt fills it), and manual-cost goods come in at the receiving row's own unit
-- cost (its value stays quantity × unit cost, so goods moved between warehouses of
-- different costs change their value by the difference). An
-- overflow keeps the unit cost: first-in first-out goods come in at the line amount
-- (a layer at the line's price), other goods at the row's own unit value.
-- Its statements (and those of the triggers and functions it runs) keep their one
-- generic plan: they find the document's work lines and rows by its number through
-- the same indexes whatever the number, and planned for each number, once the work
-- table has statistics with other documents' lines in it, every posting was planned
-- anew, which costs more than running the statements.
create or replace function p_PostStockLines(
  a_id varchar, a_zt int, a_Date_Time varchar, a_U_Name varchar, a_W_Name varchar, a_W_Name2 varchar,
  a_Personnel_Name varchar, a_InvoiceNO varchar, a_Chain_ID varchar, a_allow_negative boolean,
  a_costs numeric[] default null)
returns void
language plpgsql set plan_cache_mode = force_generic_plan as $$
declare
  l record;
  v_list text := '';
  v_state text;
  v_q numeric;
  v_price numeric;
  v_sl numeric;
  v_cb numeric;
  v_sl2 numeric;
  v_cb2 numeric;
  v_cost numeric;
  v_taken numeric;
  v_mark int;
  v_fifo boolean;
  -- a receipt's figures (kv_StockReceive), taken as one value: called as an expression
  -- it keeps its plan for the transaction, where a select from it was planned again at
  -- every line
  v_rcv record;
  j_zt int[] := '{}';
  j_ztsm varchar[] := '{}';
  j_pid varchar[] := '{}';
  j_dj numeric[] := '{}';
  j_sl numeric[] := '{}';
  j_cb numeric[] := '{}';
  j_kc numeric[] := '{}';
  j_unit varchar[] := '{}';
  j_tm varchar[] := '{}';
  j_q numeric[] := '{}';
  j_t numeric[] := '{}';
  j_life varchar[] := '{}';
  j_w varchar[] := '{}';
  j_bz varchar[] := '{}';
  j_cbje numeric[] := '{}';
  j_layer numeric[] := '{}';
  v_val numeric;
  v_val2 numeric;
  v_layer numeric;
  v_k numeric;
  v_in numeric;
  v_i int;
  w_n int;               -- the document's work lines, read once, in line order
  w_pid varchar[];
  w_sl numeric[];
  w_dj numeric[];
  w_unit varchar[];
  w_tm varchar[];
  w_bz varchar[];
  w_known boolean[];     -- and their goods items (known: the goods item exists)
  w_pname varchar[];
  w_p_unit varchar[];
  w_p_tm varchar[];
  w_costing varchar[];
  w_uc int[];
  s_key text[];          -- the document's Stock rows as locked (goods || chr(1) || warehouse),
  s_sl numeric[];        -- their figures as the lines leave them,
  s_cb numeric[];
  s_val numeric[];
  s_ctid tid[];
  s_write tid[];         -- and the address of each row a line moved (null: not moved)
  v_j int;
begin
  if a_zt not in (7, 9, 10) then
    raise exception 'p_PostStockLines: unknown kind %', a_zt;
  end if;
  if a_zt = 7 and a_W_Name2 is not distinct from a_W_Name then
    raise exception 'p_PostStockLines: a transfer needs two different warehouses';
  end if;
  -- The work lines in one read, driven by the document's lines, each goods item looked
  -- up by its code, so the plan stays the same whatever the size of the catalogue;
  -- the checks, the Stock rows and the lines below all work on this read.
  select count(*), array_agg(t.P_ID order by t.Auto_ID), array_agg(t.SL order by t.Auto_ID),
         array_agg(t.DJ order by t.Auto_ID), array_agg(t.T_P_Unit order by t.Auto_ID),
         array_agg(t.T_P_Tm order by t.Auto_ID), array_agg(t.bz order by t.Auto_ID),
         array_agg(p.known is not null order by t.Auto_ID), array_agg(p.P_Name order by t.Auto_ID),
         array_agg(p.P_Unit order by t.Auto_ID), array_agg(p.P_Tm order by t.Auto_ID),
         array_agg(p.P_Costing order by t.Auto_ID), array_agg(coalesce(p.Unit_Connec, 0) order by t.Auto_ID)
    into w_n, w_pid, w_sl, w_dj, w_unit, w_tm, w_bz, w_known, w_pname, w_p_unit, w_p_tm, w_costing, w_uc
    from kv_WorkLines(a_id) t
    left join lateral (select true as known, g.P_Name, g.P_Unit, g.P_Tm, g.P_Costing, g.Unit_Connec
                         from PartBasic g where g.P_ID = t.P_ID limit 1) p on true;
  v_i := array_position(w_known, false);
  if v_i is not null then
    raise exception using errcode = 'KV004', message = w_pid[v_i];
  end if;
  for v_i in 1 .. w_n loop
    if coalesce(w_sl[v_i], 0) <= 0 or coalesce(w_dj[v_i], 0) < 0 then
      raise exception using errcode = case when coalesce(w_sl[v_i], 0) <= 0 then 'KV005' else 'KV006' end,
                            message = coalesce(w_pname[v_i], w_pid[v_i]);
    end if;
  end loop;
  if w_n = 0 then
    raise exception using errcode = 'KV010', message = a_id;
  end if;

  -- Missing Stock rows first, in key order, so two documents creating rows of the
  -- same goods wait for each other in one order; a later line of the same goods
  -- finds the row as the Part has it (its cost is the creation cost).
  if a_zt = 10 then
    select w.name into v_list
      from unnest(w_pid, w_pname, w_costing) with ordinality as w(pid, name, costing, n)
     where w.costing = '手工指定法' and w.n = array_position(w_pid, w.pid)
       and not exists (select 1 from Stock s where s.P_ID = w.pid and s.W_Name = a_W_Name)
       and (a_costs is null or a_costs[w.n] is null)
     order by w.n limit 1;
    if found then
      raise exception using errcode = 'KV012', message = v_list;
    end if;
  end if;
  -- (the insert only when a row is missing: most documents move goods both warehouses
  -- hold already, and a plain look-up costs less than setting up the insert)
  if exists (select 1 from unnest(w_pid) as p(pid)
              cross join (select a_W_Name as W_Name union all select a_W_Name2 where a_zt = 7) w
              where not exists (select 1 from Stock s where s.P_ID = p.pid and s.W_Name = w.W_Name)) then
  with firsts as (
    select distinct on (w.pid) w.pid as P_ID, w.n,
           case when coalesce(w.unit, '') <> coalesce(w.p_unit, '')
                then case when w.uc = 0 then 0 else round(coalesce(w.dj, 0) / w.uc, 4) end
                else coalesce(w.dj, 0) end as price,
           w.costing as P_Costing
      from unnest(w_pid, w_dj, w_unit, w_p_unit, w_uc, w_costing) with ordinality as w(pid, dj, unit, p_unit, uc, costing, n)
     order by w.pid, w.n),
  wanted as (
    select f.P_ID, w.W_Name,
           case when a_zt = 10 and f.P_Costing = '手工指定法' then round(a_costs[f.n], 4) else f.price end as cost
      from firsts f
     cross join (select a_W_Name as W_Name union all select a_W_Name2 where a_zt = 7) w),
  made as (
    insert into Stock (W_Name, P_ID, Part_SL, Part_CB)
    select w.W_Name, w.P_ID, 0, w.cost from wanted w
     where not exists (select 1 from Stock s where s.P_ID = w.P_ID and s.W_Name = w.W_Name)
     order by w.P_ID, w.W_Name
    on conflict (P_ID, W_Name) do nothing
    returning 1)
  select count(*) into v_mark from made;
  end if;

  -- Every Stock row of the document, locked in one global order (goods, warehouse) and
  -- read as it stands once locked, in the same statement; the lines move these figures
  -- and each row moved is written once, before the journal rows.
  select coalesce(array_agg(s.P_ID || chr(1) || s.W_Name), '{}'), array_agg(s.sl), array_agg(s.cb),
         array_agg(s.val), array_agg(s.ctid)
    into s_key, s_sl, s_cb, s_val, s_ctid
    from (select s.P_ID, s.W_Name, coalesce(s.Part_SL, 0) as sl, s.Part_CB as cb,
                 coalesce(s.Part_ZJE, round(coalesce(s.Part_SL, 0) * coalesce(s.Part_CB, 0), 4)) as val, s.ctid
            from Stock s
           where s.W_Name in (a_W_Name, coalesce(a_W_Name2, a_W_Name))
             and s.P_ID = any(w_pid)
           order by s.P_ID, s.W_Name
             for update of s) s;
  s_write := array_fill(null::tid, array[cardinality(s_key)]);

  if a_zt = 7 and not a_allow_negative then
    select coalesce(string_agg(x.line, '' order by x.P_ID), '') into v_list
      from p_StockShortList(a_id, a_W_Name, '调出数量：') x;
    if v_list <> '' then
      raise exception using errcode = 'KV019', message = v_list;
    end if;
  end if;

  for l in
    select w.pid as P_ID, coalesce(w.sl, 0) as sl, coalesce(w.dj, 0) as dj, coalesce(w.unit, '') as unit,
           coalesce(w.tm, '') as tm, coalesce(w.bz, '') as bz,
           coalesce(w.unit, '') <> coalesce(w.p_unit, '') as aux, w.name as P_Name, w.p_unit as P_Unit, w.p_tm as P_Tm,
           w.costing as P_Costing, w.uc as unit_connec
      from unnest(w_pid, w_sl, w_dj, w_unit, w_tm, w_bz, w_pname, w_p_unit, w_p_tm, w_costing, w_uc)
           with ordinality as w(pid, sl, dj, unit, tm, bz, name, p_unit, p_tm, costing, uc, n)
     order by w.n
  loop
    if l.aux then
      v_q := l.sl * l.unit_connec;
      v_price := case when l.unit_connec = 0 then 0 else round(l.dj / l.unit_connec, 4) end;
    else
      v_q := l.sl;
      v_price := l.dj;
    end if;
    v_fifo := l.P_Costing = '先进先出法';

    -- the row as the lock read it, or as an earlier line of the same goods left it
    v_i := array_position(s_key, l.P_ID || chr(1) || a_W_Name);
    if v_i is null then
      raise exception 'p_PostStockLines: no Stock row of % in %', l.P_ID, a_W_Name;
    end if;
    v_sl := s_sl[v_i]; v_cb := coalesce(s_cb[v_i], 0); v_val := s_val[v_i];

    if a_zt = 9 then
      if not a_allow_negative and v_q > v_sl then
        raise exception using errcode = 'KV021', message = l.P_Name;
      end if;
      if v_fifo and v_q > v_sl then
        raise exception using errcode = 'KV022', message = l.P_Name;
      end if;
    end if;

    if a_zt = 10 then
      -- the unit cost stays; first in, first out: in at the line amount, the value of
      -- the layer the row opens (onto stock below 0 only what goes above 0 opens one);
      -- other goods: in at the row's own unit value
      if v_fifo then
        v_rcv := kv_StockReceive(l.P_Costing, true, v_sl, v_cb, v_val, v_q, kv_LineAmount(l.dj, l.sl), v_price);
        v_val2 := v_rcv.val; v_k := v_rcv.moved; v_in := v_rcv.layer_sl;
      else
        v_k := kv_StockGain(v_sl, v_val, v_cb, v_q);
        v_val2 := v_val + v_k;
        v_in := v_q;
      end if;
      s_sl[v_i] := v_sl + v_q;
      s_val[v_i] := case when v_sl + v_q = 0 then 0 else v_val2 end;
      s_write[v_i] := s_ctid[v_i];
      j_cbje := j_cbje || v_k; j_layer := j_layer || null::numeric;
      j_zt := j_zt || 10; j_ztsm := j_ztsm || '商品报溢'::varchar; j_pid := j_pid || l.P_ID;
      j_dj := j_dj || l.dj; j_sl := j_sl || l.sl; j_cb := j_cb || l.dj; j_kc := j_kc || (v_sl + v_q);
      j_unit := j_unit || l.unit; j_tm := j_tm || l.tm; j_q := j_q || v_q; j_t := j_t || v_in;
      j_life := j_life || ''::varchar; j_w := j_w || a_W_Name; j_bz := j_bz || l.bz;
      continue;
    end if;

    -- out of a_W_Name (transfer out, loss)
    -- out at what it takes from the row: its layers, or a share of the row's value;
    -- a transfer's two halves carry that value, per line unit
    if v_fifo then
      v_k := p_FifoConsume(l.P_ID, a_W_Name, v_q, false, a_id, v_cb);
    else
      v_k := kv_StockShare(v_sl, v_val, v_cb, v_q);
    end if;
    v_cost := kv_LineCb(v_k, l.sl);
    s_sl[v_i] := v_sl - v_q;
    s_val[v_i] := case when v_sl - v_q = 0 then 0 else v_val - v_k end;
    s_write[v_i] := s_ctid[v_i];
    j_cbje := j_cbje || (-v_k); j_layer := j_layer || null::numeric;
    j_zt := j_zt || a_zt; j_pid := j_pid || l.P_ID; j_dj := j_dj || l.dj; j_sl := j_sl || (-l.sl);
    j_cb := j_cb || case when a_zt = 9 then l.dj else v_cost end; j_kc := j_kc || (v_sl - v_q);
    j_unit := j_unit || l.unit; j_tm := j_tm || l.tm; j_q := j_q || (-v_q); j_t := j_t || null::numeric;
    j_life := j_life || null::varchar; j_w := j_w || a_W_Name; j_bz := j_bz || l.bz;
    j_ztsm := j_ztsm || case when a_zt = 9 then '商品报损'::varchar else '调拔出库'::varchar end;
    continue when a_zt = 9;

    -- into a_W_Name2 (transfer in): the value that moved, in the line's unit; first in,
    -- first out: one layer of it (onto stock below 0 what is owed is filled first and
    -- only what goes above 0 opens a layer, worth its part of the value that moved,
    -- which the row keeps as Layer_JE), the unit cost unchanged; weighted average: value
    -- and quantity add up (kv_StockReceive); manual cost: in at the receiving row's own
    -- cost, which its Cb shows (the row's value stays quantity × unit cost)
    v_j := array_position(s_key, l.P_ID || chr(1) || a_W_Name2);
    if v_j is null then
      raise exception 'p_PostStockLines: no Stock row of % in %', l.P_ID, a_W_Name2;
    end if;
    v_sl2 := s_sl[v_j]; v_cb2 := coalesce(s_cb[v_j], 0); v_val2 := s_val[v_j];
    v_rcv := kv_StockReceive(l.P_Costing, true, v_sl2, v_cb2, v_val2, v_q, v_k, kv_LineCb(v_k, v_q));
    v_cb := v_rcv.cb; v_val := v_rcv.val; v_in := v_rcv.moved; v_taken := v_rcv.layer_sl; v_layer := v_rcv.layer_je;
    s_sl[v_j] := v_sl2 + v_q;
    s_val[v_j] := v_val;
    if l.P_Costing = '加权平均法' then
      s_cb[v_j] := v_cb;
    end if;
    s_write[v_j] := s_ctid[v_j];
    j_cbje := j_cbje || v_in;
    j_layer := j_layer || v_layer;
    j_zt := j_zt || 8; j_ztsm := j_ztsm || '调拔入库'::varchar; j_pid := j_pid || l.P_ID;
    j_dj := j_dj || l.dj; j_sl := j_sl || l.sl;
    j_cb := j_cb || case when l.P_Costing = '手工指定法' then kv_LineCb(v_in, l.sl) else v_cost end;
    j_kc := j_kc || (v_sl2 + v_q);
    j_unit := j_unit || l.unit; j_tm := j_tm || l.tm; j_q := j_q || v_q; j_t := j_t || v_taken;
    j_life := j_life || null::varchar; j_w := j_w || a_W_Name2; j_bz := j_bz || l.bz;
  end loop;

  perform kv_WriteStockRows(s_write, s_sl, s_cb, s_val);

  insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, CB_JE, Layer_JE, Date_Time, U_Name, W_Name, DW_Name, bz,
                           Settlement, DW_ID, Personnel_Name, KC_sl, InvoiceNO, T_P_Unit, T_P_Tm,
                           Useful_Life, t_sl, Unit_SL, Chain_ID)
  select a_id, j.zt, j.ztsm, j.pid, j.dj, j.sl, j.cb, j.cbje, j.layer, a_Date_Time, a_U_Name, j.w, '', j.bz, '', '',
         a_Personnel_Name, j.kc, case when a_zt = 7 then trim(coalesce(a_InvoiceNO, '')) end, j.unit, j.tm,
         j.life, j.t, j.q, coalesce(a_Chain_ID, '')
    from unnest(j_zt, j_ztsm, j_pid, j_dj, j_sl, j_cb, j_kc, j_unit, j_tm, j_q, j_t, j_life, j_w, j_bz, j_cbje, j_layer)
         with ordinality as j(zt, ztsm, pid, dj, sl, cb, kc, unit, tm, q, t, life, w, bz, cbje, layer, n)
   order by j.n;

  perform p_Delete_T_Table(a_id);
end $$;
GO
-- The goods of a stock document's work lines whose summed base quantity exceeds the
-- warehouse stock (a goods item without a Stock row there has stock 0), one text line
-- each: "商品编码：" code, "  库存数量：" stock, two blanks, a_word, the sum and a
-- carriage return.
create or replace function p_StockShortList(a_id varchar, a_W_Name varchar, a_word varchar)
returns table (P_ID varchar, Part_SL numeric, tsl numeric, line text)
language sql stable as $$
  select q.P_ID::varchar, coalesce(s.Part_SL, 0)::numeric, q.tsl::numeric,
         '商品编码：' || q.P_ID || '  库存数量：' || trim_scale(coalesce(s.Part_SL, 0)) || '  ' || a_word
         || trim_scale(q.tsl) || E'\r'
    from (select l.P_ID,
                 sum(case when coalesce(l.T_P_Unit, '') <> coalesce(p.P_Unit, '')
                          then coalesce(l.SL, 0) * coalesce(p.Unit_Connec, 0)
                          else coalesce(l.SL, 0) end) as tsl
            from T_Table l
            join PartBasic p on p.P_ID = l.P_ID
           where l.id = a_id
           group by l.P_ID) q
    left join Stock s on s.P_ID = q.P_ID and s.W_Name = a_W_Name
   where coalesce(s.Part_SL, 0) < q.tsl
   order by q.P_ID
$$;
