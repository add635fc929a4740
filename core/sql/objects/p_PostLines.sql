-- Posts every work line of a document in one call, in line order, the way a document
-- form posts them one by one: per line the Stock row (quantity, unit cost and exact
-- value), the cost and first-in first-out consumption; the journal rows of the lines
-- follow in one insert, in line order, with the same values p_Insert_StockSP writes
-- and each line's exact cost (CB_JE); an exchange writes its rows of goods taken back
-- before its given-out lines run, so those can take from the layers they open (a purchase
-- line also sets the goods' latest purchase price, a sale line the customer's latest
-- price, a sales-return line the customer's latest return price; where a goods item is
-- on several lines the last line's price stands).
-- a_zt (Codes::StockKind): 2 purchase receipt, 3 purchase return, 4 sale, 5 sales return.
-- a_counter marks the counter's costing and journal (no commission, cost per line
-- unit over the same layers as the back office's).
-- a_costs: the costs typed for manual-cost goods without a Stock row, by line order
-- (per main unit); such a line without a typed cost is refused, since no question
-- can be asked inside the transaction.
-- a_th_id: the document a return names. A sales return made from a posted sale:
-- first-in first-out goods come back at that sale's exact cost, shared by quantity. A
-- purchase return made from a receipt: first-in first-out goods leave that receipt's
-- layers first, at their cost, then the oldest.
-- a_back_W_Name: set for an exchange (kind 4): lines with a negative quantity are the
-- goods taken back, booked first into that warehouse as kind-4 rows with negative
-- quantities that open a first-in first-out layer at their cost; the lines with a
-- positive quantity then leave a_W_Name like a sale.
-- Before anything is written, lines with a quantity of 0 or below (an exchange: of 0),
-- a negative price or a negative discount rate are refused, and an outgoing document
-- whose lines exceed the warehouse stock is refused with the list of those goods
-- (unless negative stock is allowed). Refusals are raised with their own state
-- (KV001 ...) and only the variable part (goods, list) as the message; the program
-- turns the state into the text it shows.
-- The Stock rows of all lines are made (when missing) and locked first, in goods-code,
-- warehouse order (kv_LockStockRows), so documents never deadlock over them.
-- Costs: every Stock row keeps its exact value (Part_ZJE). A receipt comes in at its
-- net line amount (price × quantity × discount rate; kv_StockReceive: weighted-average
-- goods then cost value ÷ quantity, onto stock of 0 or below the receipt's net base
-- price; first-in first-out goods onto stock below 0 fill what is owed before they
-- open a layer). An outgoing line costs its share of the row's value,
-- rounded once, and the line that empties the row takes all that is left
-- (kv_StockShare); first-in first-out lines cost what they take from the layers
-- (p_FifoConsume). A purchase return leaves at the warehouse cost, its Cb always per
-- line unit. First-in first-out quantity that no layer covers is costed at the
-- warehouse cost. Goods sold out of a warehouse that holds no row of them are costed
-- at their last purchase price, else their planned purchase price 1. Goods coming
-- back from a customer keep the warehouse cost unchanged and are costed at it (at
-- their net base price when the warehouse holds no row yet). Goods kept without stock
-- cannot be returned to a supplier (KV018).
-- Commission (kv_LineCommission): per unit (the back office counts the line's unit,
-- the counter base units), of the line amount or of its gross profit over the line's
-- exact cost, on sales and returns alike; returned goods carry it negated. A line's Cb is its exact cost ÷ its quantity, rounded once (kv_LineCb).
-- The counter (a_counter): a line with a negative quantity is goods taken back inside
-- the sale; it comes back into the warehouse like a sales return, as a kind-4 row
-- with a negative quantity that opens a first-in first-out layer at its cost. A
-- counter line earns commission only with a handler and for goods kept in stock.
-- Every product and quotient is rounded to four decimals, half away from zero, like
-- the program's money type.
-- (the commission of a sales line is kv_LineCommission's now)
drop function if exists p_LineCommission(int, numeric, numeric, numeric, numeric, numeric)
GO
drop function if exists p_PostLines(varchar, int, varchar, varchar, varchar, varchar, varchar, varchar, varchar,
                                    varchar, boolean, boolean)
GO
drop function if exists p_PostLines(varchar, int, varchar, varchar, varchar, varchar, varchar, varchar, varchar,
                                    varchar, boolean, boolean, varchar, numeric[])
GO
-- Its statements (and those of the triggers and functions it runs) keep their one
-- generic plan: they find the document's work lines and rows by its number through
-- the same indexes whatever the number, and planned for each number, once the work
-- table has statistics with other documents' lines in it, every posting was planned
-- anew, which costs more than running the statements.
create or replace function p_PostLines(
  a_id varchar, a_zt int, a_Ztsm varchar, a_Date_Time varchar, a_U_Name varchar, a_W_Name varchar,
  a_DW_Name varchar, a_Settlement varchar, a_DW_ID varchar, a_Personnel_Name varchar,
  a_allow_negative boolean, a_counter boolean, a_InvoiceNO varchar default '', a_costs numeric[] default null,
  a_th_id varchar default '', a_back_W_Name varchar default null)
returns void
language plpgsql set plan_cache_mode = force_generic_plan as $$
declare
  l record;
  v_list text := '';
  v_state text;
  v_q numeric;
  v_price numeric;
  v_n numeric;
  v_sl numeric;
  v_cb numeric;
  v_val numeric;      -- the Stock row's value before the line
  v_k numeric;        -- the line's exact cost (in or out)
  v_row_cb numeric;   -- the unit cost the Stock row keeps
  v_found boolean;
  v_cost numeric;
  v_total numeric;
  v_per numeric;
  v_tc numeric;
  v_ctid tid;
  v_w varchar;
  v_key text;
  v_i int;
  s_key text[];        -- the locked Stock rows as the lock pass read them
  s_sl numeric[];
  s_cb numeric[];
  s_val numeric[];
  s_made boolean[];
  s_ctid tid[];
  u_key text[] := '{}'; -- the lines' Stock rows and their new figures, written after the lines
  u_ctid tid[] := '{}';
  u_sl numeric[] := '{}';
  u_cb numeric[] := '{}';
  u_val numeric[] := '{}';
  v_group boolean;
  v_written int := 0;
  v_exchange boolean := a_zt = 4 and a_back_W_Name is not null;
  v_out boolean := a_zt in (3, 4);
  j_pid varchar[] := '{}';
  j_dj numeric[] := '{}';
  j_sl numeric[] := '{}';
  j_cb numeric[] := '{}';
  j_cbje numeric[] := '{}';
  j_kc numeric[] := '{}';
  j_unit varchar[] := '{}';
  j_q numeric[] := '{}';
  j_t numeric[] := '{}';
  j_price numeric[] := '{}';
  j_tc numeric[] := '{}';
  j_dzl numeric[] := '{}';
  j_bz varchar[] := '{}';
  j_tm varchar[] := '{}';
  j_life varchar[] := '{}';
  j_w varchar[] := '{}';
  j_ztsm varchar[] := '{}';
  w_n int;               -- the document's work lines, read once, in line order
  w_pid varchar[];
  w_sl numeric[];
  w_dj numeric[];
  w_dzl numeric[];
  w_unit varchar[];
  w_bz varchar[];
  w_tm varchar[];
  w_life varchar[];
  w_known boolean[];     -- and their goods items (known: the goods item exists)
  w_pname varchar[];
  w_costing varchar[];
  w_p_unit varchar[];
  w_uc int[];
  w_kc int[];
  w_tc int[];
  w_tc_money numeric[];
  w_bought numeric[];
  v_bad int;             -- the first line with a refused quantity, price or rate
  v_kept int;            -- the first line of goods kept without stock
  v_gives boolean := false;
  k_goods varchar[] := '{}'; -- the Stock rows to lock, by line
  k_wares varchar[] := '{}';
  t_need numeric[];      -- by locked row: what the lines take from it
  v_j int;
  v_short boolean := false;
begin
  if a_zt not in (2, 3, 4, 5) then
    raise exception 'p_PostLines: unknown kind %', a_zt;
  end if;
  -- The work lines in one read, driven by the document's lines, each goods item looked
  -- up by its code, so the plan stays the same whatever the size of the catalogue;
  -- the checks, the lock pass and the lines below all work on this read.
  select count(*), array_agg(t.P_ID order by t.Auto_ID), array_agg(t.SL order by t.Auto_ID),
         array_agg(t.DJ order by t.Auto_ID), array_agg(t.dzl order by t.Auto_ID), array_agg(t.T_P_Unit order by t.Auto_ID),
         array_agg(t.bz order by t.Auto_ID), array_agg(t.T_P_Tm order by t.Auto_ID),
         array_agg(t.Useful_Life order by t.Auto_ID), array_agg(p.known is not null order by t.Auto_ID),
         array_agg(p.P_Name order by t.Auto_ID), array_agg(p.P_Costing order by t.Auto_ID),
         array_agg(p.P_Unit order by t.Auto_ID), array_agg(coalesce(p.Unit_Connec, 0) order by t.Auto_ID),
         array_agg(coalesce(p.Kc_SP, 0) order by t.Auto_ID), array_agg(coalesce(p.tc, 0) order by t.Auto_ID),
         array_agg(coalesce(p.Tc_Money, 0) order by t.Auto_ID), array_agg(p.bought_at order by t.Auto_ID)
    into w_n, w_pid, w_sl, w_dj, w_dzl, w_unit, w_bz, w_tm, w_life, w_known, w_pname, w_costing, w_p_unit, w_uc,
         w_kc, w_tc, w_tc_money, w_bought
    from T_Table t
    left join lateral (select true as known, g.P_Name, g.P_Costing, g.P_Unit, g.Unit_Connec, g.Kc_SP, g.tc, g.Tc_Money,
                              coalesce(nullif(g.Lately_PurchasePrice, 0), g.P_PurchasePrice1, 0) as bought_at
                         from PartBasic g where g.P_ID = t.P_ID limit 1) p on true
   where t.id = a_id;
  v_i := array_position(w_known, false);
  if v_i is not null then
    raise exception using errcode = 'KV004', message = w_pid[v_i];
  end if;
  for v_i in 1 .. w_n loop
    -- quantities, prices and rates that would corrupt stock, layers and costs; an
    -- exchange tells its two lists apart by the quantity's sign, so only 0 is refused there
    if v_bad is null and (coalesce(w_sl[v_i], 0) = 0 or (not v_exchange and not a_counter and w_sl[v_i] < 0)
                          or coalesce(w_dj[v_i], 0) < 0 or coalesce(w_dzl[v_i], 1) < 0) then
      v_bad := v_i;
    end if;
    if v_kept is null and w_kc[v_i] <> 0 then
      v_kept := v_i;
    end if;
    v_gives := v_gives or w_sl[v_i] > 0;
    -- the lines' Stock rows (goods kept without stock have none, except on a receipt)
    if a_zt = 2 or w_kc[v_i] = 0 then
      k_goods := k_goods || w_pid[v_i];
      k_wares := k_wares || case when v_exchange and w_sl[v_i] < 0 then a_back_W_Name else a_W_Name end;
    end if;
  end loop;
  if v_bad is not null then
    raise exception using errcode = case when coalesce(w_sl[v_bad], 0) = 0 or (not v_exchange and not a_counter and w_sl[v_bad] < 0)
                                         then 'KV005' when coalesce(w_dj[v_bad], 0) < 0 then 'KV006' else 'KV007' end,
                          message = coalesce(w_pname[v_bad], w_pid[v_bad]);
  end if;
  -- goods kept without stock are never returned to a supplier
  if a_zt = 3 and v_kept is not null then
    raise exception using errcode = 'KV018', message = w_pname[v_kept];
  end if;
  -- given-out goods need the warehouse they leave
  if v_exchange and coalesce(a_W_Name, '') = '' and v_gives then
    raise exception using errcode = 'KV011', message = a_id;
  end if;

  -- The document's Stock rows are made and locked in one global order before any is
  -- written, and read as they stand once locked in the same pass.
  select array_agg(r.goods || chr(1) || r.ware), array_agg(r.sl), array_agg(r.cb), array_agg(r.val), array_agg(r.made),
         array_agg(r.row_id)
    into s_key, s_sl, s_cb, s_val, s_made, s_ctid
    from kv_LockStockRead(k_goods, k_wares) r;

  if v_out and not a_allow_negative then
    -- Goods the outgoing warehouse holds less of than the lines take (summed by goods
    -- item, in base units), told from the rows as the lock pass read them (rows it made
    -- were not there and are not listed); the list is read only when some are short.
    -- An exchange's goods taken back into the outgoing warehouse count against what it
    -- gives out.
    t_need := array_fill(0::numeric, array[coalesce(cardinality(s_key), 0)]);
    for v_i in 1 .. w_n loop
      if w_kc[v_i] = 0 and not (w_sl[v_i] < 0 and a_back_W_Name is distinct from a_W_Name) then
        v_j := array_position(s_key, w_pid[v_i] || chr(1) || a_W_Name);
        if v_j is not null and not s_made[v_j] then
          t_need[v_j] := t_need[v_j] + case when coalesce(w_unit[v_i], '') <> coalesce(w_p_unit[v_i], '')
                                            then coalesce(w_sl[v_i], 0) * w_uc[v_i] else coalesce(w_sl[v_i], 0) end;
        end if;
      end if;
    end loop;
    for v_j in 1 .. coalesce(cardinality(s_key), 0) loop
      v_short := v_short or t_need[v_j] > s_sl[v_j];
    end loop;
    if v_short then
      select coalesce(string_agg('商品编码：' || s.P_ID || '  库存数量：' || s.Part_SL
                                 || case when a_zt = 3 then '  退货数量：' else '  销售数量：' end || s.tsl || E'\r', ''
                                 order by s.P_ID), '')
        into v_list
        from (select q.P_ID, s.Part_SL, q.tsl
                from (select w.pid as P_ID,
                             sum(case when w.sl < 0 and a_back_W_Name is distinct from a_W_Name then 0
                                      when coalesce(w.unit, '') <> coalesce(w.p_unit, '')
                                      then coalesce(w.sl, 0) * w.uc
                                      else coalesce(w.sl, 0) end) as tsl
                        from unnest(w_pid, w_sl, w_unit, w_p_unit, w_uc, w_kc) as w(pid, sl, unit, p_unit, uc, kc)
                       where w.kc = 0
                       group by w.pid) q
                join Stock s on s.P_ID = q.P_ID and s.W_Name = a_W_Name
                join unnest(s_key, s_made) as k(key, made) on k.key = q.P_ID || chr(1) || a_W_Name and not k.made
               where coalesce(s.Part_SL, 0) < q.tsl) s;
      if v_list <> '' then
        raise exception using errcode = case when a_zt = 3 then 'KV015' else 'KV001' end, message = v_list;
      end if;
    end if;
  end if;

  foreach v_group in array case when v_exchange then array[true, false] else array[false] end loop
  for l in
    select x.* from (
    select w.pid as P_ID, abs(coalesce(w.sl, 0)) as sl, coalesce(w.dj, 0) as dj, coalesce(w.dzl, 1) as dzl,
           w.unit as T_P_Unit, v_exchange and w.sl < 0 as back, a_counter and w.sl < 0 as ret,
           coalesce(w.bz, '') as bz, coalesce(w.tm, '') as tm, coalesce(w.life, '') as life,
           coalesce(w.unit, '') <> coalesce(w.p_unit, '') as aux, w.name as P_Name, w.costing as P_Costing,
           w.uc as unit_connec, w.kc as kc_sp, w.tc, w.tc_money, w.bought as bought_at, w.n::int as n
      from unnest(w_pid, w_sl, w_dj, w_dzl, w_unit, w_bz, w_tm, w_life, w_pname, w_costing, w_p_unit, w_uc, w_kc, w_tc,
                  w_tc_money, w_bought)
           with ordinality as w(pid, sl, dj, dzl, unit, bz, tm, life, name, costing, p_unit, uc, kc, tc, tc_money, bought, n)) x
     where x.back = v_group
     order by x.n
  loop
    if l.aux then
      v_q := l.sl * l.unit_connec;
      v_price := case when l.unit_connec = 0 then 0 else round(l.dj / l.unit_connec, 4) end;
    else
      v_q := l.sl;
      v_price := l.dj;
    end if;
    v_w := case when l.back then a_back_W_Name else a_W_Name end;
    v_sl := 0;
    v_cb := 0;
    v_val := 0;
    v_k := 0;
    v_found := false;
    if a_zt = 2 or l.kc_sp = 0 then
      -- read in the lock pass; a row made there is a row that did not exist. The
      -- goods' row again on a later line: what the earlier line left, read anew.
      v_key := l.P_ID || chr(1) || v_w;
      v_i := array_position(u_key, v_key);
      if v_i is null and v_key = any(s_key) then
        v_i := array_position(s_key, v_key);
        v_sl := s_sl[v_i];
        v_cb := s_cb[v_i];
        v_val := s_val[v_i];
        v_ctid := s_ctid[v_i];
        v_found := not s_made[v_i];
      else
        select r.sl, r.cb, r.val, r.row_id, r.existed into v_sl, v_cb, v_val, v_ctid, v_found
          from kv_StockRowAgain(l.P_ID, v_w, u_ctid[v_i], u_sl[v_i], u_cb[v_i], u_val[v_i]) r;
        if v_i is not null then
          u_key[v_i] := null;
          u_ctid[v_i] := null;
        end if;
      end if;
    end if;

    if a_zt = 2 then
      -- in at the line's net amount, at its net base price (kv_StockReceive)
      if l.P_Costing = '手工指定法' and not v_found and (a_costs is null or a_costs[l.n] is null) then
        raise exception using errcode = 'KV012', message = l.P_Name;
      end if;
      select r.sl, r.cb, r.val, r.moved, r.layer_sl into v_n, v_cost, v_val, v_k, v_per
        from kv_StockReceive(l.P_Costing, v_found, v_sl, v_cb, v_val, v_q, kv_LineAmount(l.dj, l.sl, l.dzl),
                             case when l.aux then case when l.unit_connec = 0 then 0 else round(l.dj * l.dzl / l.unit_connec, 4) end
                                  else round(l.dj * l.dzl, 4) end,
                             a_costs[l.n]) r;
      u_key := u_key || v_key; u_ctid := u_ctid || v_ctid; u_sl := u_sl || v_n;
      u_cb := u_cb || v_cost; u_val := u_val || v_val;
      j_pid := j_pid || l.P_ID; j_dj := j_dj || l.dj; j_sl := j_sl || l.sl; j_cb := j_cb || v_cost;
      j_cbje := j_cbje || v_k;
      j_kc := j_kc || v_n; j_unit := j_unit || l.T_P_Unit; j_q := j_q || v_q; j_t := j_t || v_per;
      j_price := j_price || v_price; j_tc := j_tc || 0::numeric; j_dzl := j_dzl || l.dzl;
      j_bz := j_bz || l.bz; j_tm := j_tm || l.tm; j_life := j_life || l.life;
      j_w := j_w || a_W_Name; j_ztsm := j_ztsm || a_Ztsm;
    elsif a_zt = 3 then
      if not a_allow_negative and v_q > v_sl then
        raise exception using errcode = 'KV016', message = l.P_Name;
      end if;
      if l.P_Costing = '先进先出法' and v_q > v_sl then
        raise exception using errcode = 'KV017', message = l.P_Name;
      end if;
      if v_found then
        v_cost := v_cb;
      elsif l.P_Costing = '手工指定法' then
        if a_costs is null or a_costs[l.n] is null then
          raise exception using errcode = 'KV012', message = l.P_Name;
        end if;
        v_cost := round(a_costs[l.n], 4);
      else
        v_cost := v_price;
      end if;
      v_row_cb := v_cost;
      if l.P_Costing = '先进先出法' and v_q <> 0 then
        v_k := p_FifoConsume(l.P_ID, a_W_Name, v_q, false, a_id, v_cost, nullif(a_th_id, ''));
      else
        v_k := kv_StockShare(v_sl, v_val, v_cost, v_q);
      end if;
      v_cost := kv_LineCb(v_k, l.sl);
      u_key := u_key || v_key; u_ctid := u_ctid || v_ctid; u_sl := u_sl || (v_sl - v_q);
      u_cb := u_cb || v_row_cb; u_val := u_val || case when v_sl - v_q = 0 then 0::numeric else v_val - v_k end;
      j_pid := j_pid || l.P_ID; j_dj := j_dj || l.dj; j_sl := j_sl || (-l.sl); j_cb := j_cb || v_cost;
      j_cbje := j_cbje || (-v_k);
      j_kc := j_kc || (v_sl - v_q); j_unit := j_unit || l.T_P_Unit; j_q := j_q || (-v_q); j_t := j_t || v_q;
      j_price := j_price || v_price; j_tc := j_tc || 0::numeric; j_dzl := j_dzl || 1::numeric;
      j_bz := j_bz || l.bz; j_tm := j_tm || l.tm; j_life := j_life || ''::varchar;
      j_w := j_w || a_W_Name; j_ztsm := j_ztsm || a_Ztsm;
    elsif a_zt = 5 or l.back or l.ret then
      -- goods coming back from the customer: into stock at the warehouse cost, which
      -- stays as it is; the row opens a layer of what came back, worth its exact cost
      v_n := round(v_price * l.dzl, 4);
      v_cost := 0;
      if l.kc_sp = 0 then
        v_cost := case when v_found then v_cb else v_n end;
        if not v_found and l.P_Costing = '手工指定法' then
          if a_costs is null or a_costs[l.n] is null then
            raise exception using errcode = 'KV012', message = l.P_Name;
          end if;
          v_cost := round(a_costs[l.n], 4);
        end if;
        v_row_cb := v_cost;
        v_k := round(v_q * v_cost, 4);
        if a_zt = 5 and l.P_Costing = '先进先出法' and coalesce(a_th_id, '') <> '' then
          -- a return of a posted sale comes back at its share of what that sale cost
          select sum(coalesce(c.CB_JE, round(c.Cb * c.Sl, 4))), sum(c.Unit_SL) into v_total, v_per from StockChange c
           where c.id = a_th_id and c.P_ID = l.P_ID and c.Zt = 4 and c.Unit_SL > 0;
          if coalesce(v_per, 0) > 0 then
            v_cost := round(v_total / v_per, 4);
            v_k := kv_StockShare(v_per, v_total, v_cost, v_q);
            if not v_found then
              v_row_cb := v_cost;
            end if;
          end if;
        end if;
        u_key := u_key || v_key; u_ctid := u_ctid || v_ctid; u_sl := u_sl || (v_sl + v_q);
        u_cb := u_cb || v_row_cb; u_val := u_val || case when v_sl + v_q = 0 then 0::numeric else v_val + v_k end;
        v_cost := kv_LineCb(v_k, l.sl);
      end if;
      v_tc := case when a_counter and (coalesce(a_Personnel_Name, '') = '' or l.kc_sp <> 0) then 0
                   else kv_LineCommission(l.tc, l.tc_money, kv_LineAmount(l.dj, l.sl, l.dzl), case when a_counter then v_q else l.sl end, v_k) end;
      j_pid := j_pid || l.P_ID; j_dj := j_dj || l.dj; j_sl := j_sl || (-l.sl); j_cb := j_cb || v_cost;
      j_cbje := j_cbje || (-v_k);
      j_kc := j_kc || (v_sl + v_q); j_unit := j_unit || l.T_P_Unit; j_q := j_q || (-v_q); j_t := j_t || v_q;
      j_price := j_price || v_n; j_tc := j_tc || (-v_tc); j_dzl := j_dzl || l.dzl;
      j_bz := j_bz || l.bz; j_tm := j_tm || l.tm; j_life := j_life || ''::varchar;
      j_w := j_w || v_w;
      j_ztsm := j_ztsm || case when l.back then '销售换货退回'::varchar else a_Ztsm end;
    else
      v_n := round(v_price * l.dzl, 4);
      v_cost := 0;
      if l.kc_sp = 0 then
        if not a_allow_negative and v_q > v_sl then
          raise exception using errcode = 'KV002', message = l.P_Name;
        end if;
        -- (a counter receipt replayed from an offline file sets kv.replay: its goods
        -- have left already, so what no layer covers is costed, not refused)
        if l.P_Costing = '先进先出法' and v_q > v_sl and coalesce(current_setting('kv.replay', true), '') <> 'on' then
          raise exception using errcode = 'KV003', message = l.P_Name;
        end if;
        if v_found then
          v_cost := v_cb;
        elsif l.P_Costing = '手工指定法' and not a_counter then
          if a_costs is null or a_costs[l.n] is null then
            raise exception using errcode = 'KV012', message = l.P_Name;
          end if;
          v_cost := round(a_costs[l.n], 4);
        else
          -- no stock row: what the goods were bought at, not what they sell for
          v_cost := round(l.bought_at, 4);
        end if;
        v_row_cb := v_cost;
        if l.P_Costing = '先进先出法' and v_q <> 0 then
          -- the counter draws on the same layers as the back office
          v_k := p_FifoConsume(l.P_ID, v_w, v_q, false, a_id, v_cost);
        else
          v_k := kv_StockShare(v_sl, v_val, v_cost, v_q);
        end if;
        v_cost := kv_LineCb(v_k, l.sl);
        u_key := u_key || v_key; u_ctid := u_ctid || v_ctid; u_sl := u_sl || (v_sl - v_q);
        u_cb := u_cb || v_row_cb; u_val := u_val || case when v_sl - v_q = 0 then 0::numeric else v_val - v_k end;
      end if;
      v_tc := case when a_counter and (coalesce(a_Personnel_Name, '') = '' or l.kc_sp <> 0) then 0
                   else kv_LineCommission(l.tc, l.tc_money, kv_LineAmount(l.dj, l.sl, l.dzl), case when a_counter then v_q else l.sl end, v_k) end;
      j_pid := j_pid || l.P_ID; j_dj := j_dj || l.dj; j_sl := j_sl || l.sl; j_cb := j_cb || v_cost;
      j_cbje := j_cbje || v_k;
      j_kc := j_kc || (v_sl - v_q); j_unit := j_unit || l.T_P_Unit; j_q := j_q || v_q; j_t := j_t || v_q;
      j_price := j_price || v_n; j_tc := j_tc || v_tc; j_dzl := j_dzl || l.dzl;
      j_bz := j_bz || l.bz; j_tm := j_tm || l.tm;
      j_life := j_life || case when v_exchange then ''::varchar else l.life end;
      j_w := j_w || v_w;
      j_ztsm := j_ztsm || case when v_exchange then '销售换货换出'::varchar else a_Ztsm end;
    end if;
  end loop;

  -- the journal rows of this group of lines (an exchange's goods taken back are in
  -- the journal, as open layers, before its given-out lines run); their branch is the
  -- one the transaction names (kv.chain: a replayed counter receipt knows it), else
  -- empty, for the head to fill in
  insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, CB_JE, Date_Time, U_Name, W_Name, DW_Name, bz,
                           Settlement, DW_ID, Personnel_Name, KC_sl, InvoiceNO, T_P_Unit, T_P_Tm,
                           Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl)
  select a_id, a_zt, j.ztsm, j.pid, j.dj, j.sl, j.cb, j.cbje, a_Date_Time, a_U_Name,
         j.w, a_DW_Name, j.bz, a_Settlement, a_DW_ID, a_Personnel_Name, j.kc, coalesce(a_InvoiceNO, ''), j.unit,
         j.tm, j.life, j.t, j.q, coalesce(current_setting('kv.chain', true), ''), j.tc, j.dzl
    from unnest(j_pid, j_dj, j_sl, j_cb, j_cbje, j_kc, j_unit, j_q, j_t, j_tc, j_dzl, j_bz, j_tm, j_life, j_w, j_ztsm)
         with ordinality as j(pid, dj, sl, cb, cbje, kc, unit, q, t, tc, dzl, bz, tm, life, w, ztsm, n)
   where j.n > v_written
   order by j.n;
  v_written := coalesce(cardinality(j_pid), 0);
  end loop;

  -- the lines' Stock rows, each written once
  perform kv_WriteStockRows(u_ctid, u_sl, u_cb, u_val);

  -- Latest prices: the last line of each goods item, goods in code order so that
  -- concurrent postings take the rows' locks in the same order. An exchange books its
  -- goods taken back first, so a goods item on both lists keeps the given-out price.
  if a_zt = 2 then
    update PartBasic p set Lately_PurchasePrice = x.price
      from (select distinct on (j.pid) j.pid, j.price
              from unnest(j_pid, j_price) with ordinality as j(pid, price, n)
             order by j.pid, j.n desc) x
     where p.P_ID = x.pid;
  elsif a_zt in (4, 5) then
    if a_zt = 4 then
      insert into khxsje (C_id, P_id, je, dzl, T_P_Unit)
      select distinct on (j.pid) coalesce(a_DW_ID, ''), j.pid, j.dj, j.dzl, coalesce(j.unit, '')
        from unnest(j_pid, j_dj, j_dzl, j_unit) with ordinality as j(pid, dj, dzl, unit, n)
       order by j.pid, j.n desc
      on conflict (C_id, P_id) do update set je = excluded.je, dzl = excluded.dzl, T_P_Unit = excluded.T_P_Unit;
    else
      insert into khxsthje (C_id, P_id, je, dzl)
      select distinct on (j.pid) coalesce(a_DW_ID, ''), j.pid, j.dj, j.dzl
        from unnest(j_pid, j_dj, j_dzl) with ordinality as j(pid, dj, dzl, n)
       order by j.pid, j.n desc
      on conflict (C_id, P_id) do update set je = excluded.je, dzl = excluded.dzl;
    end if;
  end if;
end $$;
