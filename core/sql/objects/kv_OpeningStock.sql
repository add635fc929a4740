-- Opening stock of goods in a warehouse (kind 1), inside the caller's transaction: the
-- Stock row and one inbound layer, valued as a receipt onto an empty row at the
-- opening cost (kv_StockReceive: quantity, unit cost and value), the layer written by
-- the shared journal writer, so first-in first-out costing and the expiry query find it
-- like any received layer. a_replace: an opening entered before is replaced in place
-- (the Stock row's quantity, cost, opening quantity and value, and its layer's
-- figures and expiry), so entering it again never adds a second layer; a row that is
-- not there is made. Without a_replace the row is new (a row already there is an
-- error, as for any duplicate key). The caller has checked the figures and that the
-- goods have no other movement in the warehouse.
create or replace function kv_OpeningStock(a_P_ID varchar, a_W_Name varchar, a_q numeric, a_cost numeric,
                                           a_costing int, a_unit varchar, a_tm varchar, a_life varchar,
                                           a_ztsm varchar, a_id varchar, a_Date_Time varchar, a_U_Name varchar,
                                           a_Chain_ID varchar, a_replace boolean)
returns void
language plpgsql as $kv$
declare
  v record;
  v_layer int;
begin
  select r.sl, r.cb, r.val, r.moved, r.layer_sl into v
    from kv_StockReceive((select g.P_Costing from PartBasic g where g.P_ID = a_P_ID limit 1), false, 0, 0, 0,
                         a_q, kv_LineAmount(a_cost, a_q), a_cost, a_cost) r;
  if a_replace then
    update Stock set Part_SL = v.sl, Part_CB = v.cb, Begin_SL = a_q, Part_ZJE = v.val
     where P_ID = a_P_ID and W_Name = a_W_Name;
    if found then
      select min(Auto_ID) into v_layer from StockChange where P_ID = a_P_ID and W_Name = a_W_Name and Zt = 1;
      if v_layer is not null then
        update StockChange set Dj = a_cost, Sl = a_q, Cb = v.cb, KC_sl = v.sl, t_sl = v.layer_sl, Unit_SL = a_q,
                               CB_JE = v.moved, Useful_Life = a_life, Layer_Spent = kv_LayerSpent(v.layer_sl)
         where Auto_ID = v_layer;
        return;
      end if;
    else
      a_replace := false;
    end if;
  end if;
  if not a_replace then
    insert into Stock (W_Name, P_ID, Part_SL, Part_CB, Begin_SL, Part_Costing, Part_ZJE)
    values (a_W_Name, a_P_ID, v.sl, v.cb, a_q, a_costing, v.val);
  end if;
  perform kv_WriteJournal(a_id, a_Date_Time, a_U_Name, null, null, null, null, null, a_Chain_ID,
                          array[row(1, a_ztsm, a_P_ID, a_cost, a_q, v.cb, v.moved, a_W_Name, null, v.sl, a_unit, a_tm,
                                    a_life, v.layer_sl, a_q, null, 1, null)::kv_JournalLine]);
end
$kv$;
