-- The value of stock, the one rule every stock view uses.
-- First-in first-out goods are worth what their open layers hold: each layer's
-- remaining quantity at the layer's own cost, the value its consumption charges. The
-- postings move Stock.Part_ZJE by exactly what each layer gives or takes, so the row's
-- value is that sum, read without visiting the journal (a row without it: quantity ×
-- unit cost). Average-cost and manual-cost goods are worth quantity × Part_CB (a loss
-- or an overflow leaves the unit cost as it was); their exact value Part_ZJE, which
-- the postings keep and cost outgoing lines by, differs from it only by Part_CB's
-- rounding to four decimals. Part_CB of first-in first-out goods is the last price
-- they came in at, which misstates the value once layers of different prices are open.
create or replace function kv_StockValue(a_costing varchar, a_sl numeric, a_cb numeric, a_zje numeric)
returns numeric
language sql immutable parallel safe as $kv$
  select case when a_costing = '先进先出法' and a_zje is not null then a_zje
              else round(coalesce(a_sl, 0) * coalesce(a_cb, 0), 4) end
$kv$;
GO
-- The same rule over a goods item's stock rows summed: a_fifo the sum of what each
-- row is worth under first in, first out (Part_ZJE, else quantity × unit cost), a_cost
-- the sum of each row's quantity × unit cost (StockGoodsSum's fv and av); the goods
-- item's costing picks one.
create or replace function kv_StockValueOfSums(a_costing varchar, a_fifo numeric, a_cost numeric)
returns numeric
language sql immutable parallel safe as $kv$
  select case when a_costing = '先进先出法' then a_fifo else a_cost end
$kv$;
GO
-- The unit cost shown beside a value: value ÷ quantity, or Part_CB where the quantity
-- is 0.
create or replace function kv_StockUnitCost(a_value numeric, a_sl numeric, a_cb numeric)
returns numeric
language sql immutable parallel safe as $kv$
  select case when coalesce(a_sl, 0) = 0 then coalesce(a_cb, 0) else round(coalesce(a_value, 0) / a_sl, 4) end
$kv$;
GO
-- The stock of a set of (goods, warehouse) pairs with its value, in one statement:
-- a_P_ID[i] in a_W_Name[i]. Pairs without a Stock row are left out.
create or replace function kv_StockValues(a_P_ID varchar[], a_W_Name varchar[])
returns table (P_ID varchar, W_Name varchar, Part_SL numeric, Part_CB numeric, zje numeric)
language sql stable as $kv$
  select s.P_ID::varchar, s.W_Name::varchar, coalesce(s.Part_SL, 0)::numeric, coalesce(s.Part_CB, 0)::numeric,
         kv_StockValue(p.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE)::numeric
    from (select distinct u.g, u.w from unnest(a_P_ID, a_W_Name) as u(g, w)) k
    join Stock s on s.P_ID = k.g and s.W_Name = k.w
    left join PartBasic p on p.P_ID = s.P_ID
   order by s.P_ID, s.W_Name
$kv$;
GO
