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
-- a_lines: the document's lines, when the call hands them over instead of leaving them
-- in the work table under its number (nothing then waits there to be read and removed).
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
-- (p_FifoConsume; those their oldest layer covers all at once, kv_FifoTakeLines). A
-- purchase return leaves at the warehouse cost, its Cb always per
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
drop function if exists p_PostLines(varchar, int, varchar, varchar, varchar, varchar, varchar, varchar, varchar,
                                    varchar, boolean, boolean, varchar, numeric[], varchar, varchar)
GO
-- A document line handed to the posting in the call itself (a_lines), as a work line
-- of T_Table holds it: its place among the lines, goods, quantity, price and rate as
-- typed, the unit and the line's remark, barcode and useful life.
drop function if exists p_PostLines(varchar, int, varchar, varchar, varchar, varchar, varchar, varchar, varchar,
                                    varchar, boolean, boolean, varchar, numeric[], varchar, varchar, kv_WorkLine[])
GO
drop type if exists kv_WorkLine
GO
create type kv_WorkLine as (
  n int, P_ID varchar, SL numeric, DJ numeric, dzl numeric, T_P_Unit varchar, bz varchar, T_P_Tm varchar,
  Useful_Life varchar)
GO
-- One work line of the document with its goods item, as the posting reads them once:
-- quantity (signed: an exchange's goods taken back and the counter's returned goods
-- are negative), price and rate as typed, with what the line comes to in base units
-- (q of the unsigned quantity, price per base unit) and whether it is in an
-- auxiliary unit.
drop type if exists kv_PostLine
GO
create type kv_PostLine as (
  n int, P_ID varchar, sl numeric, dj numeric, dzl numeric, unit varchar, bz varchar, tm varchar, life varchar,
  known boolean, P_Name varchar, P_Costing varchar, p_unit varchar, uc int, kc int, tc int, tc_money numeric,
  bought numeric, aux boolean, q numeric, price numeric)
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
  a_th_id varchar default '', a_back_W_Name varchar default null, a_lines kv_WorkLine[] default null)
returns void
language plpgsql set plan_cache_mode = force_generic_plan as $$
declare
  w kv_PostLine[];       -- the document's work lines, read once, in line order
  l kv_PostLine;
  j kv_JournalLine[] := '{}'; -- their journal rows, in the order they are written
  v_list text := '';
  v_w varchar;
  v_ctid tid;
  v_i int;
  v_j int;
  v_total numeric;
  v_per numeric;
  -- the line's Stock row before it (v_found: the row existed before this posting)
  v_sl numeric;
  v_cb numeric;
  v_val numeric;
  v_found boolean;
  -- what the line does: the row's quantity moves by v_dir × l.q; v_k is the exact value
  -- that moves with it, v_row_cb the unit cost the row keeps; the journal row shows v_cb_line
  -- per line unit and, for goods coming in, v_t as the layer's remainder
  v_dir int;
  v_k numeric;
  v_row_cb numeric;
  v_cb_line numeric;
  v_t numeric;
  v_layer numeric;
  -- a receipt's figures (kv_StockReceive), taken as one value: called as an expression
  -- it keeps its plan for the transaction, where a select from it was planned again at
  -- every line
  v_rcv record;
  v_back boolean;        -- goods coming back from the customer (a return, taken back)
  -- the locked Stock rows as the lock pass read them, then as the lines leave them;
  -- s_write holds the address of each row a line moved (written once, after the lines)
  s_key text[];
  s_sl numeric[];
  s_cb numeric[];
  s_val numeric[];
  s_made boolean[];
  s_ctid tid[];
  s_write tid[];
  v_group boolean;
  v_written int := 0;
  v_exchange boolean := a_zt = 4 and a_back_W_Name is not null;
  v_out boolean := a_zt in (3, 4);
  v_unknown int;         -- the first line of goods that do not exist
  v_bad int;             -- the first line with a refused quantity, price or rate
  v_kept int;            -- the first line of goods kept without stock
  k_goods varchar[] := '{}'; -- the Stock rows to lock, by line
  k_wares varchar[] := '{}';
  t_need numeric[];      -- by locked row: what the lines take from it
  -- by line: the goods, and what a first-in first-out line given out would take from
  -- its oldest layer (null: none); then the goods taken so, at what each cost
  f_pid varchar[] := '{}';
  f_q numeric[] := '{}';
  f_goods varchar[] := '{}';
  f_cost numeric[];
  f_any boolean := false;
  v_taken record;
  v_short boolean := false;
begin
  if a_zt not in (2, 3, 4, 5) then
    raise exception 'p_PostLines: unknown kind %', a_zt;
  end if;
  -- The work lines in one read (those waiting in the work table under the number, or
  -- the lines the call hands over), driven by the document's lines, each goods item looked
  -- up by its code, so the plan stays the same whatever the size of the catalogue;
  -- the checks, the lock pass and the lines below all work on this read. (The work
  -- table is read only when no lines are handed over, by a sub-select: one source of
  -- lines instead of a union of both is less for the statement to set up each time.)
  select array_agg(row(x.n, x.P_ID, x.sl, x.dj, x.dzl, x.unit, x.bz, x.tm, x.life, x.known, x.P_Name, x.P_Costing,
                       x.p_unit, x.uc, x.kc, x.tc, x.tc_money, x.bought, x.aux,
                       case when x.aux then abs(x.sl) * x.uc else abs(x.sl) end,
                       case when not x.aux then x.dj when x.uc = 0 then 0 else round(x.dj / x.uc, 4) end)::kv_PostLine
                   order by x.n)
    into w
    from (select row_number() over (order by t.n)::int as n, t.P_ID, coalesce(t.SL, 0) as sl,
                 coalesce(t.DJ, 0) as dj, coalesce(t.dzl, 1) as dzl, t.T_P_Unit as unit, coalesce(t.bz, '') as bz,
                 coalesce(t.T_P_Tm, '') as tm, coalesce(t.Useful_Life, '') as life, p.known is not null as known,
                 p.P_Name, p.P_Costing, p.P_Unit as p_unit, coalesce(p.Unit_Connec, 0) as uc,
                 coalesce(p.Kc_SP, 0) as kc, coalesce(p.tc, 0) as tc, coalesce(p.Tc_Money, 0) as tc_money,
                 p.bought_at as bought, coalesce(t.T_P_Unit, '') <> coalesce(p.P_Unit, '') as aux
            from unnest(coalesce(a_lines,
                                 (select array_agg(row(w.Auto_ID, w.P_ID, w.SL, w.DJ, w.dzl, w.T_P_Unit, w.bz, w.T_P_Tm,
                                                       w.Useful_Life)::kv_WorkLine)
                                    from kv_WorkLines(a_id) w))) t
            left join lateral (select true as known, g.P_Name, g.P_Costing, g.P_Unit, g.Unit_Connec, g.Kc_SP, g.tc,
                                      g.Tc_Money, coalesce(nullif(g.Lately_PurchasePrice, 0), g.P_PurchasePrice1, 0) as bought_at
                                 from PartBasic g where g.P_ID = t.P_ID limit 1) p on true) x;
  -- a document without lines is refused before anything is written: no head follows it
  if w is null then
    raise exception using errcode = 'KV010', message = a_id;
  end if;
  foreach l in array w loop
    -- quantities, prices and rates that would corrupt stock, layers and costs; an
    -- exchange tells its two lists apart by the quantity's sign, so only 0 is refused there
    if not l.known or l.kc <> 0 or kv_LineRefusal(l.sl, l.dj, l.dzl, v_exchange or a_counter) is not null then
      if v_unknown is null and not l.known then
        v_unknown := l.n;
      end if;
      if v_bad is null and kv_LineRefusal(l.sl, l.dj, l.dzl, v_exchange or a_counter) is not null then
        v_bad := l.n;
      end if;
      if v_kept is null and l.kc <> 0 then
        v_kept := l.n;
      end if;
    end if;
    -- a line given out of first-in first-out stock tries its oldest layer with the
    -- others' below (not a purchase return naming its receipt: those layers go first)
    f_pid := f_pid || l.P_ID;
    f_q := f_q || case when v_out and l.sl > 0 and l.kc = 0 and l.P_Costing = '先进先出法'
                             and not (a_zt = 3 and coalesce(a_th_id, '') <> '') then l.q end;
    -- the lines' Stock rows (goods kept without stock have none, except on a receipt)
    if a_zt = 2 or l.kc = 0 then
      k_goods := k_goods || l.P_ID;
      k_wares := k_wares || case when v_exchange and l.sl < 0 then a_back_W_Name else a_W_Name end;
    end if;
  end loop;
  f_any := cardinality(array_remove(f_q, null)) > 0;
  if v_unknown is not null then
    raise exception using errcode = 'KV004', message = (w[v_unknown]).P_ID;
  end if;
  if v_bad is not null then
    l := w[v_bad];
    raise exception using errcode = kv_LineRefusal(l.sl, l.dj, l.dzl, v_exchange or a_counter),
                          message = coalesce(l.P_Name, l.P_ID);
  end if;
  -- goods kept without stock are never returned to a supplier
  if a_zt = 3 and v_kept is not null then
    raise exception using errcode = 'KV018', message = (w[v_kept]).P_Name;
  end if;
  -- given-out goods need the warehouse they leave
  if v_exchange and coalesce(a_W_Name, '') = '' then
    if exists (select 1 from unnest(w) x where x.sl > 0) then
      raise exception using errcode = 'KV011', message = a_id;
    end if;
  end if;

  -- The document's Stock rows are made and locked in one global order before any is
  -- written, and read as they stand once locked in the same pass.
  select array_agg(r.goods || chr(1) || r.ware), array_agg(r.sl), array_agg(r.cb), array_agg(r.val), array_agg(r.made),
         array_agg(r.row_id)
    into s_key, s_sl, s_cb, s_val, s_made, s_ctid
    from kv_LockStockRead(k_goods, k_wares) r;
  s_key := coalesce(s_key, '{}');
  s_write := array_fill(null::tid, array[cardinality(s_key)]);

  if v_out and not a_allow_negative then
    -- Goods the outgoing warehouse holds less of than the lines take (summed by goods
    -- item, in base units), told from the rows as the lock pass read them (rows it made
    -- were not there and are not listed); the list is read only when some are short.
    -- An exchange's goods taken back into the outgoing warehouse count against what it
    -- gives out; goods the lines bring back on balance are never short, whatever the
    -- stock they come back to (it may stand below 0).
    t_need := array_fill(0::numeric, array[cardinality(s_key)]);
    foreach l in array w loop
      v_j := case when l.kc = 0 and not (l.sl < 0 and a_back_W_Name is distinct from a_W_Name)
                  then array_position(s_key, l.P_ID || chr(1) || a_W_Name) end;
      if not s_made[v_j] then
        t_need[v_j] := t_need[v_j] + case when l.aux then l.sl * l.uc else l.sl end;
      end if;
    end loop;
    for v_j in 1 .. cardinality(s_key) loop
      v_short := v_short or (t_need[v_j] > 0 and t_need[v_j] > s_sl[v_j]);
    end loop;
    if v_short then
      select coalesce(string_agg('商品编码：' || s.P_ID || '  库存数量：' || s.Part_SL
                                 || case when a_zt = 3 then '  退货数量：' else '  销售数量：' end || s.tsl || E'\r', ''
                                 order by s.P_ID), '')
        into v_list
        from (select q.P_ID, s.Part_SL, q.tsl
                from (select x.P_ID,
                             sum(case when x.sl < 0 and a_back_W_Name is distinct from a_W_Name then 0
                                      when x.aux then x.sl * x.uc else x.sl end) as tsl
                        from unnest(w) x
                       where x.kc = 0
                       group by x.P_ID) q
                join Stock s on s.P_ID = q.P_ID and s.W_Name = a_W_Name
                join unnest(s_key, s_made) as k(key, made) on k.key = q.P_ID || chr(1) || a_W_Name and not k.made
               where q.tsl > 0 and coalesce(s.Part_SL, 0) < q.tsl) s;
      if v_list <> '' then
        raise exception using errcode = case when a_zt = 3 then 'KV015' else 'KV001' end, message = v_list;
      end if;
    end if;
  end if;

  -- The first-in first-out lines given out whose goods' oldest open layer covers them,
  -- taken in one statement now that their Stock rows are locked; each of the others
  -- (its oldest layer does not cover it, or its goods item is on another line too and
  -- is taken in turn) walks its layers in the loop. An exchange's goods taken back open
  -- their layers before its given-out lines run, so a goods item on both lists is on
  -- two lines and waits for its turn.
  if f_any then
    v_taken := kv_FifoTakeLines(f_pid, a_W_Name, f_q, false, a_id);
    f_goods := v_taken.goods;
    f_cost := v_taken.cost;
  end if;

  -- The lines in line order (an exchange: its goods taken back first). Each line first
  -- works out what it moves by its kind, then one tail moves its Stock row and adds its
  -- journal row.
  foreach v_group in array case when v_exchange then array[true, false] else array[false] end loop
  foreach l in array w loop
    continue when (v_exchange and l.sl < 0) <> v_group;
    v_back := a_zt = 5 or (a_zt = 4 and l.sl < 0 and (v_exchange or a_counter));
    v_w := case when v_exchange and l.sl < 0 then a_back_W_Name else a_W_Name end;
    if a_zt = 2 or l.kc = 0 then
      -- the row as the lock pass read it, or as an earlier line of the same goods left it
      v_i := array_position(s_key, l.P_ID || chr(1) || v_w);
      if v_i is null then
        -- (a row the lock pass could not name: no warehouse given)
        select r.sl, r.cb, r.val, r.row_id, r.existed into v_sl, v_cb, v_val, v_ctid, v_found
          from kv_StockRowAgain(l.P_ID, v_w, null, null, null, null) r;
        s_key := s_key || (l.P_ID || chr(1) || v_w);
        v_i := cardinality(s_key);
        s_sl[v_i] := v_sl; s_cb[v_i] := v_cb; s_val[v_i] := v_val; s_made[v_i] := not v_found; s_ctid[v_i] := v_ctid;
      end if;
      v_sl := s_sl[v_i];
      v_cb := s_cb[v_i];
      v_val := s_val[v_i];
      -- (a row an earlier line moved is there now)
      v_found := not s_made[v_i] or s_write[v_i] is not null;
    else
      -- goods kept without stock: no row, nothing of value moves
      v_i := null;
      v_sl := 0;
      v_cb := 0;
      v_val := 0;
      v_found := false;
      v_k := 0;
    end if;

    -- Each kind first works out what its line moves; the tail after them moves the
    -- row and adds the journal row, with the figures that differ by kind (direction,
    -- sign, the layer's remainder, rate and life) told there from the kind.
    if a_zt = 2 then
      -- in at the line's net amount, at its net base price (kv_StockReceive)
      if l.P_Costing = '手工指定法' and not v_found and (a_costs is null or a_costs[l.n] is null) then
        raise exception using errcode = 'KV012', message = l.P_Name;
      end if;
      v_rcv := kv_StockReceive(l.P_Costing, v_found, v_sl, v_cb, v_val, l.q, kv_LineAmount(l.dj, abs(l.sl), l.dzl),
                               case when not l.aux then round(l.dj * l.dzl, 4) when l.uc = 0 then 0
                                    else round(l.dj * l.dzl / l.uc, 4) end,
                               a_costs[l.n]);
      v_row_cb := v_rcv.cb; v_k := v_rcv.moved; v_t := v_rcv.layer_sl;
      v_cb_line := v_row_cb;
      v_layer := null;
    elsif v_back then
      -- goods coming back from the customer: into stock at the warehouse cost, which
      -- stays as it is; the row opens a layer of what came back, worth its exact cost
      -- (onto first-in first-out stock below 0 they fill what is owed first, as a
      -- receipt does, and only what goes above 0 opens the layer)
      v_cb_line := 0;
      v_t := l.q;
      v_layer := null;
      if l.kc = 0 then
        v_row_cb := case when v_found then v_cb else round(l.price * l.dzl, 4) end;
        if not v_found and l.P_Costing = '手工指定法' then
          if a_costs is null or a_costs[l.n] is null then
            raise exception using errcode = 'KV012', message = l.P_Name;
          end if;
          v_row_cb := round(a_costs[l.n], 4);
        end if;
        v_k := round(l.q * v_row_cb, 4);
        if a_zt = 5 and l.P_Costing = '先进先出法' and coalesce(a_th_id, '') <> '' then
          -- a return of a posted sale comes back at its share of what that sale cost
          select sum(coalesce(c.CB_JE, round(c.Cb * c.Sl, 4))), sum(c.Unit_SL) into v_total, v_per from StockChange c
           where c.id = a_th_id and c.P_ID = l.P_ID and c.Zt = 4 and c.Unit_SL > 0;
          if coalesce(v_per, 0) > 0 then
            v_k := kv_StockShare(v_per, v_total, round(v_total / v_per, 4), l.q);
            if not v_found then
              v_row_cb := round(v_total / v_per, 4);
            end if;
          end if;
        end if;
        v_cb_line := kv_LineCb(v_k, abs(l.sl));
        if l.P_Costing = '先进先出法' and v_sl < 0 then
          v_rcv := kv_StockReceive(l.P_Costing, true, v_sl, v_cb, v_val, l.q, v_k, v_row_cb);
          v_k := v_rcv.moved; v_t := v_rcv.layer_sl; v_layer := v_rcv.layer_je;
        end if;
      end if;
    elsif l.kc = 0 then
      -- out of the warehouse: a purchase return, or a sale (the back office's, the
      -- counter's, an exchange's given-out goods). Refused beyond the stock (first in,
      -- first out: beyond the layers, except a counter receipt replayed from an
      -- offline file, kv.replay, whose goods have left already, so what no layer
      -- covers is costed), and a manual-cost goods item new to the warehouse without
      -- a typed cost.
      if (l.q > v_sl and (not a_allow_negative
                          or (l.P_Costing = '先进先出法'
                              and (a_zt = 3 or coalesce(current_setting('kv.replay', true), '') <> 'on'))))
         or (not v_found and l.P_Costing = '手工指定法' and not (a_zt = 4 and a_counter)
             and (a_costs is null or a_costs[l.n] is null)) then
        raise exception using errcode = case when l.q > v_sl and not a_allow_negative
                                                  then case when a_zt = 3 then 'KV016' else 'KV002' end
                                             when l.q > v_sl and l.P_Costing = '先进先出法'
                                                  and (a_zt = 3 or coalesce(current_setting('kv.replay', true), '') <> 'on')
                                                  then case when a_zt = 3 then 'KV017' else 'KV003' end
                                             else 'KV012' end,
                              message = l.P_Name;
      end if;
      -- the unit cost: the warehouse's; without a row the typed cost (manual goods), a
      -- return to the supplier its price, a sale what the goods were bought at (not
      -- what they sell for)
      v_row_cb := case when v_found then v_cb
                       when l.P_Costing = '手工指定法' and not (a_zt = 4 and a_counter) then round(a_costs[l.n], 4)
                       when a_zt = 3 then l.price
                       else round(l.bought, 4) end;
      -- first in, first out: what the taking of the lines covered by their oldest layer
      -- cost, else the walk of the layers (a purchase return leaves the layers of the
      -- receipt it names first; the counter draws on the same layers as the back office)
      v_k := case when l.P_Costing = '先进先出法' and l.q <> 0 then f_cost[array_position(f_goods, l.P_ID)]
                  else kv_StockShare(v_sl, v_val, v_row_cb, l.q) end;
      if v_k is null then
        v_k := p_FifoConsume(l.P_ID, v_w, l.q, false, a_id, v_row_cb, case when a_zt = 3 then nullif(a_th_id, '') end);
      end if;
      v_cb_line := kv_LineCb(v_k, abs(l.sl));
      v_layer := null;
    else
      v_cb_line := 0;
      v_layer := null;
    end if;

    -- the tail: the row moves by the line's quantity and exact value (in on a receipt
    -- and for goods coming back, else out; a row brought to 0 is worth 0), and the
    -- line's journal row is added, its figures signed as the journal keeps them
    v_dir := case when a_zt = 2 or v_back then 1 else -1 end;
    if v_i is not null then
      s_sl[v_i] := v_sl + v_dir * l.q;
      s_cb[v_i] := v_row_cb;
      s_val[v_i] := case when s_sl[v_i] = 0 then 0 else v_val + v_dir * v_k end;
      s_write[v_i] := s_ctid[v_i];
    end if;
    j := j || row(a_zt, case when v_exchange and l.sl < 0 then '销售换货退回'::varchar
                             when v_exchange then '销售换货换出'::varchar else a_Ztsm end,
                  l.P_ID, l.dj, case when v_back or a_zt = 3 then -1 else 1 end * abs(l.sl), v_cb_line,
                  case when v_back or a_zt = 3 then -1 else 1 end * v_k, v_w, l.bz, v_sl + v_dir * l.q, l.unit, l.tm,
                  case when a_zt = 2 or not (v_back or a_zt = 3 or v_exchange) then l.life else '' end,
                  case when a_zt = 2 or v_back then v_t else l.q end, case when v_back or a_zt = 3 then -1 else 1 end * l.q,
                  -- commission (none on receipts and returns to suppliers, nor at the
                  -- counter without a handler or for goods kept without stock)
                  case when v_back or a_zt = 3 then -1 else 1 end
                    * case when a_zt in (2, 3) or (a_counter and (coalesce(a_Personnel_Name, '') = '' or l.kc <> 0)) then 0
                           else kv_LineCommission(l.tc, l.tc_money, kv_LineAmount(l.dj, abs(l.sl), l.dzl),
                                                  case when a_counter then l.q else abs(l.sl) end, coalesce(v_layer, v_k)) end,
                  case when a_zt = 3 then 1 else l.dzl end, v_layer)::kv_JournalLine;
  end loop;

  -- the journal rows of this group of lines (an exchange's goods taken back are in
  -- the journal, as open layers, before its given-out lines run); their branch is the
  -- one the transaction names (kv.chain: a replayed counter receipt knows it), else
  -- empty, for the head to fill in
  perform kv_WriteJournal(a_id, a_Date_Time, a_U_Name, a_DW_Name, a_Settlement, a_DW_ID, a_Personnel_Name,
                          coalesce(a_InvoiceNO, ''), coalesce(current_setting('kv.chain', true), ''), j, v_written);
  v_written := cardinality(j);
  end loop;

  -- the lines' Stock rows, each written once
  perform kv_WriteStockRows(s_write, s_sl, s_cb, s_val);

  -- Latest prices: the last line of each goods item, goods in code order so that
  -- concurrent postings take the rows' locks in the same order. An exchange books its
  -- goods taken back first, so a goods item on both lists keeps the given-out price.
  -- A price that stays as it was is not written again (a customer's price row is
  -- locked all the same).
  if a_zt = 2 then
    update PartBasic p set Lately_PurchasePrice = x.price
      from (select distinct on (x.P_ID) x.P_ID, x.price from unnest(w) x order by x.P_ID, x.n desc) x
     where p.P_ID = x.P_ID and p.Lately_PurchasePrice is distinct from x.price;
  elsif coalesce(a_DW_ID, '') = '' then
    -- a sale or return without a customer (the counter's walk-in customer) keeps no
    -- customer price: no row under an empty customer that every counter would share
    null;
  elsif a_zt = 4 then
    insert into khxsje as k (C_id, P_id, je, dzl, T_P_Unit)
    select distinct on (x.P_ID) a_DW_ID, x.P_ID, x.Dj, x.dzl, coalesce(x.T_P_Unit, '')
      from unnest(j) with ordinality as x(Zt, Ztsm, P_ID, Dj, Sl, Cb, CB_JE, W_Name, bz, KC_sl, T_P_Unit, T_P_Tm,
                                          Useful_Life, t_sl, Unit_SL, tcje, dzl, Layer_JE, n)
     order by x.P_ID, x.n desc
    on conflict (C_id, P_id) do update set je = excluded.je, dzl = excluded.dzl, T_P_Unit = excluded.T_P_Unit
     where (k.je, k.dzl, k.T_P_Unit) is distinct from (excluded.je, excluded.dzl, excluded.T_P_Unit);
  elsif a_zt = 5 then
    insert into khxsthje as k (C_id, P_id, je, dzl)
    select distinct on (x.P_ID) a_DW_ID, x.P_ID, x.dj, x.dzl from unnest(w) x order by x.P_ID, x.n desc
    on conflict (C_id, P_id) do update set je = excluded.je, dzl = excluded.dzl
     where (k.je, k.dzl) is distinct from (excluded.je, excluded.dzl);
  end if;
end $$;
