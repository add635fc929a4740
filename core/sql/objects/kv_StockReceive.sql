-- The building blocks every posting uses for a line that moves stock, so the rules
-- of value are written once:
--   kv_LayerFullValue  what a first-in first-out layer (an inbound journal row) is
--                      worth when full; taking from it costs the drop of
--                      kv_LayerValue, so its takings add up to exactly that;
--   kv_StockGain       the value of goods coming in at the row's own unit value (an
--                      overflow or count gain of average or manual goods, goods
--                      coming back at the warehouse cost): the unit cost stays;
--   kv_StockReceive    a receipt onto a Stock row: the row's new quantity, unit cost
--                      and value, the value that moved and the layer it opens (and
--                      what that layer is a part of, where it filled stock owed);
--   kv_LineCb          a line's unit cost: its cost ÷ its quantity, rounded once;
--   kv_LineCommission  a sales line's commission by the goods' commission kind;
--   kv_FifoTakeValue   what taking a quantity from the open layers would cost now,
--                      read only (a count sheet shows it before posting);
--   kv_WriteJournal    a posting's journal rows (kv_JournalLine) in one insert.
-- Out of a row: kv_StockShare (average and manual), p_FifoConsume (first in, first
-- out). Every product and quotient is rounded to four decimals, half away from zero.

-- The full value of a layer: receipts, opening stock and overflows at their net line
-- amount (price × quantity × discount rate); goods coming back, transfers in and the
-- split and bundle rows at the exact value they brought (a_layerje where they filled
-- stock owed below 0 first, else CB_JE; rows written before it existed: unit cost ×
-- quantity).
drop function if exists kv_LayerFullValue(int, numeric, numeric, numeric, numeric, numeric)
GO
create or replace function kv_LayerFullValue(a_zt int, a_dj numeric, a_sl numeric, a_dzl numeric, a_cb numeric,
                                             a_cbje numeric, a_layerje numeric)
returns numeric
language sql immutable parallel safe as $kv$
  select case when a_zt in (1, 2, 10) then kv_LineAmount(coalesce(a_dj, 0), abs(coalesce(a_sl, 0)), a_dzl)
              else abs(coalesce(a_layerje, a_cbje, round(coalesce(a_cb, 0) * coalesce(a_sl, 0), 4))) end
$kv$;
GO
-- a_q base units coming into a row holding a_sl worth a_value at unit cost a_cb,
-- valued at the row's own unit value (above 0: its value shared by quantity; at 0 or
-- below: the unit cost).
create or replace function kv_StockGain(a_sl numeric, a_value numeric, a_cb numeric, a_q numeric)
returns numeric
language sql immutable parallel safe as $kv$
  select case when coalesce(a_q, 0) <= 0 then 0
              when coalesce(a_sl, 0) > 0 then round(coalesce(a_value, 0) * a_q / a_sl, 4)
              else round(a_q * coalesce(a_cb, 0), 4) end
$kv$;
GO
-- A receipt of a_q base units worth a_amount (at the net base price a_price) onto a
-- Stock row holding a_sl worth a_value at unit cost a_cb (a_found false: the row did
-- not exist). a_costing is the goods' costing method; a_manual_cost the unit cost
-- of manual-cost goods new to the warehouse.
--   first in, first out: the unit cost becomes the receipt's price. Onto stock below
--     0 the receipt first fills what is owed, and only what goes above 0 opens a
--     layer (layer_sl) at the receipt's price; the row is then worth that layer.
--   weighted average: onto stock above 0 value and quantity add up and the unit cost
--     is value ÷ quantity; onto stock of 0 or below the receipt's price stands and
--     the row is worth quantity × price.
--   manual: the unit cost stays (new rows take a_manual_cost) and the receipt comes
--     in at it.
-- moved is what the row's value moved by: the receipt's amount, except where stock
-- below 0 was refilled at a price other than what was owed. layer_je: first in, first
-- out, where the receipt filled what was owed (its layer is smaller than what came
-- in), its whole amount, which the journal row keeps as Layer_JE for rows whose layer
-- is valued at what they brought rather than at their price (else null).
drop function if exists kv_StockReceive(varchar, boolean, numeric, numeric, numeric, numeric, numeric, numeric, numeric)
GO
create or replace function kv_StockReceive(a_costing varchar, a_found boolean, a_sl numeric, a_cb numeric,
                                           a_value numeric, a_q numeric, a_amount numeric, a_price numeric,
                                           a_manual_cost numeric default null,
                                           out sl numeric, out cb numeric, out val numeric, out moved numeric,
                                           out layer_sl numeric, out layer_je numeric)
language sql immutable parallel safe as $kv$
  select x.sl, x.cb, x.val, x.val - coalesce(a_value, 0), x.layer_sl,
         case when a_costing = '先进先出法' and x.layer_sl < a_q then a_amount end
    from (select a_sl + a_q as sl,
                 case when a_costing = '手工指定法' then case when a_found then a_cb else round(coalesce(a_manual_cost, a_price), 4) end
                      when a_costing = '加权平均法' and a_found and a_sl > 0 then round((a_value + a_amount) / (a_sl + a_q), 4)
                      else a_price end as cb,
                 case when a_sl + a_q = 0 then 0
                      when a_costing = '手工指定法'
                        then coalesce(a_value, 0) + round(a_q * case when a_found then a_cb else round(coalesce(a_manual_cost, a_price), 4) end, 4)
                      when a_sl >= 0 then coalesce(a_value, 0) + a_amount
                      when a_costing = '先进先出法'
                        then case when a_sl + a_q < 0 then coalesce(a_value, 0) + a_amount
                                  else kv_LayerValue(a_amount, a_q, a_sl + a_q) end
                      else round((a_sl + a_q) * a_price, 4) end as val,
                 greatest(least(a_q, a_sl + a_q), 0) as layer_sl) x
$kv$;
GO
-- A line's unit cost per unit of the line: its exact cost ÷ its quantity, rounded once.
create or replace function kv_LineCb(a_cost numeric, a_sl numeric)
returns numeric
language sql immutable parallel safe as $kv$
  select case when coalesce(a_sl, 0) = 0 then 0 else round(coalesce(a_cost, 0) / a_sl, 4) end
$kv$;
GO
-- The commission of a sales line by the goods' commission kind (Codes::CommissionMode):
-- 1 an amount per base unit sold, 2 a percentage of the line amount, 3 a percentage of
-- the line's gross profit (its amount less its exact cost). Unsigned; a return
-- stores it negated.
create or replace function kv_LineCommission(a_tc int, a_tc_money numeric, a_amount numeric, a_base_sl numeric,
                                             a_cost numeric)
returns numeric
language sql immutable parallel safe as $kv$
  select case a_tc
           when 1 then round(coalesce(a_tc_money, 0) * coalesce(a_base_sl, 0), 4)
           when 2 then round(round(coalesce(a_amount, 0) * coalesce(a_tc_money, 0), 4) / 100, 4)
           when 3 then round(round((coalesce(a_amount, 0) - coalesce(a_cost, 0)) * coalesce(a_tc_money, 0), 4) / 100, 4)
           else 0 end
$kv$;
GO
-- What taking a_q base units of goods a_P_ID out of warehouse a_W_Name would cost
-- from its open layers now, oldest first, as p_FifoConsume would charge it; what no
-- layer covers costs a_rest_cost per base unit. Changes nothing.
create or replace function kv_FifoTakeValue(a_P_ID varchar, a_W_Name varchar, a_q numeric, a_rest_cost numeric default 0)
returns numeric
language plpgsql stable as $kv$
declare
  r record;
  v_rest numeric := a_q;
  v_take numeric;
  v_cost numeric := 0;
begin
  if coalesce(a_q, 0) <= 0 then
    return 0;
  end if;
  for r in
    select t_sl, abs(Unit_SL) as full_qty, kv_LayerFullValue(Zt, Dj, Sl, dzl, Cb, CB_JE, Layer_JE) as layer_value
      from StockChange
     where P_ID = a_P_ID and W_Name = a_W_Name
       and Layer_Spent is not true and (Zt in (1, 2, 5, 8, 10, 12, 13) or (Zt = 4 and Unit_SL < 0))
       and t_sl > 0
     order by Auto_ID
  loop
    v_take := least(r.t_sl, v_rest);
    v_cost := v_cost + kv_LayerValue(r.layer_value, r.full_qty, r.t_sl)
                     - kv_LayerValue(r.layer_value, r.full_qty, r.t_sl - v_take);
    v_rest := v_rest - v_take;
    exit when v_rest <= 0;
  end loop;
  if v_rest > 0 then
    v_cost := v_cost + round(v_rest * coalesce(a_rest_cost, 0), 4);
  end if;
  return round(v_cost, 4);
end
$kv$;
GO
-- One journal row of a posting, as the line's tail builds it: what differs from row to
-- row (kind, text, goods, figures signed as the journal keeps them, warehouse, remainder
-- of a layer, commission, and Layer_JE where goods coming in filled stock owed). The
-- document's own fields are kv_WriteJournal's arguments.
drop function if exists kv_WriteJournal(varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar, varchar,
                                        kv_JournalLine[], int)
GO
drop type if exists kv_JournalLine
GO
create type kv_JournalLine as (
  Zt int, Ztsm varchar, P_ID varchar, Dj numeric, Sl numeric, Cb numeric, CB_JE numeric, W_Name varchar, bz varchar,
  KC_sl numeric, T_P_Unit varchar, T_P_Tm varchar, Useful_Life varchar, t_sl numeric, Unit_SL numeric, tcje numeric,
  dzl numeric, Layer_JE numeric)
GO
-- Writes a posting's journal rows after the first a_from, in their order, in one
-- insert (the day summaries' triggers then run once for the lot). On its one generic
-- plan, like the posting that calls it.
create or replace function kv_WriteJournal(a_id varchar, a_Date_Time varchar, a_U_Name varchar, a_DW_Name varchar,
                                           a_Settlement varchar, a_DW_ID varchar, a_Personnel_Name varchar,
                                           a_InvoiceNO varchar, a_Chain_ID varchar, a_rows kv_JournalLine[],
                                           a_from int default 0)
returns void
language plpgsql set plan_cache_mode = force_generic_plan as $kv$
begin
  insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, CB_JE, Date_Time, U_Name, W_Name, DW_Name, bz,
                           Settlement, DW_ID, Personnel_Name, KC_sl, InvoiceNO, T_P_Unit, T_P_Tm,
                           Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl, Layer_JE)
  select a_id, j.Zt, j.Ztsm, j.P_ID, j.Dj, j.Sl, j.Cb, j.CB_JE, a_Date_Time, a_U_Name, j.W_Name, a_DW_Name, j.bz,
         a_Settlement, a_DW_ID, a_Personnel_Name, j.KC_sl, a_InvoiceNO, j.T_P_Unit, j.T_P_Tm,
         j.Useful_Life, j.t_sl, j.Unit_SL, a_Chain_ID, j.tcje, j.dzl, j.Layer_JE
    from unnest(a_rows) with ordinality as j(Zt, Ztsm, P_ID, Dj, Sl, Cb, CB_JE, W_Name, bz, KC_sl, T_P_Unit, T_P_Tm,
                                            Useful_Life, t_sl, Unit_SL, tcje, dzl, Layer_JE, n)
   where j.n > coalesce(a_from, 0)
   order by j.n;
end
$kv$;
