-- Open first-in first-out layers: inbound rows with a remainder. Consumed layers drop
-- out of the index, so costing does not slow down as the journal grows.
create index if not exists stockchange_fifo_open on StockChange (P_ID, W_Name, Auto_ID)
  where t_sl > 0 and Zt in (1, 2, 5, 8, 10, 12)
GO
-- Layers are updated by their record number.
create unique index if not exists stockchange_auto_id on StockChange (Auto_ID)
GO
create index if not exists stockchange_fifo_layer on StockChange (P_ID, W_Name, Auto_ID)
  where Zt in (1, 2, 5, 8, 10, 12)
GO
-- Consumes a quantity in base units from the open layers of a goods item in a
-- warehouse, oldest first, and returns the cost of what it consumed. The layers are
-- locked as they are read, so two postings of the same goods wait for each other
-- instead of consuming the same remainder. Every layer is costed by its own unit:
-- its line price over the base units of one line unit (Unit_SL / Sl). A quantity
-- beyond the open layers costs nothing; a quantity of 0 or below changes nothing.
-- a_counter: the counter's costing, which draws only on opening stock, purchase
-- receipts and sales returns.
create or replace function p_FifoConsume(a_P_ID varchar, a_W_Name varchar, a_sl numeric, a_counter boolean default false)
returns numeric
language plpgsql as $$
declare
  v_rest numeric := a_sl;
  v_take numeric;
  v_cost numeric := 0;
  r record;
begin
  if a_sl is null or a_sl <= 0 then
    return 0;
  end if;
  for r in
    select Auto_ID, Dj, Sl, Unit_SL, t_sl
      from StockChange
     where P_ID = a_P_ID and W_Name = a_W_Name and t_sl > 0 and Zt in (1, 2, 5, 8, 10, 12)
       and (not a_counter or Zt in (1, 2, 5))
     order by Auto_ID
       for update
  loop
    v_take := least(r.t_sl, v_rest);
    update StockChange set t_sl = t_sl - v_take where Auto_ID = r.Auto_ID;
    if coalesce(r.Sl, 0) <> 0 and coalesce(r.Unit_SL, 0) <> 0 then
      v_cost := v_cost + round(v_take * coalesce(r.Dj, 0) * abs(r.Sl) / abs(r.Unit_SL), 4);
    else
      v_cost := v_cost + round(v_take * coalesce(r.Dj, 0), 4);
    end if;
    v_rest := v_rest - v_take;
    exit when v_rest <= 0;
  end loop;
  return round(v_cost, 4);
end $$;
GO
-- Gives the first-in first-out goods lines of a reversed document back to the layers
-- they came from: each outgoing line's base quantity returns to the layers of the same
-- goods and warehouse, newest consumed layer first (the reverse of the consumption),
-- and no layer is filled above the quantity it came in with.
create or replace function p_FifoRestore(a_id varchar)
returns void
language plpgsql as $$
declare
  line record;
  r record;
  v_rest numeric;
  v_put numeric;
begin
  for line in
    select c.P_ID, c.W_Name,
           sum(case when c.Zt = 4 then greatest(coalesce(c.Unit_SL, 0), 0) else abs(coalesce(c.Unit_SL, 0)) end) as qty
      from StockChange c
      join PartBasic p on p.P_ID = c.P_ID
     where c.id = a_id and c.Zt in (3, 4, 6, 7, 9, 11, 14) and p.P_Costing = '先进先出法'
     group by c.P_ID, c.W_Name
     order by c.P_ID, c.W_Name
  loop
    v_rest := line.qty;
    continue when v_rest <= 0;
    for r in
      select Auto_ID, coalesce(t_sl, 0) as t_sl, abs(coalesce(Unit_SL, 0)) as full_qty
        from StockChange
       where P_ID = line.P_ID and W_Name = line.W_Name and Zt in (1, 2, 5, 8, 10, 12)
         and coalesce(t_sl, 0) < abs(coalesce(Unit_SL, 0))
       order by Auto_ID desc
         for update
    loop
      v_put := least(r.full_qty - r.t_sl, v_rest);
      update StockChange set t_sl = coalesce(t_sl, 0) + v_put where Auto_ID = r.Auto_ID;
      v_rest := v_rest - v_put;
      exit when v_rest <= 0;
    end loop;
  end loop;
end $$;
GO
-- First-in first-out cost of a quantity for the one-call counter posting: draws on
-- opening stock, purchase receipts and sales returns; a_zt (a unit divisor in older
-- versions) and a_dj no longer change the cost, every layer being costed by its own unit.
create or replace function p_UpdataStock(a_p_id varchar, a_sl numeric, a_dj numeric, a_W_Name varchar, a_zt int,
                                         out T_cbj numeric)
language plpgsql as $$
begin
  T_cbj := p_FifoConsume(a_p_id, a_W_Name, a_sl, true);
end $$;
