-- The exact value of stock and of what each movement cost.
--   Stock.Part_ZJE        the value of the row's quantity, moved by every posting by
--                         exactly what came in or went out; Part_CB stays the unit cost
--                         shown (four decimals), so value ÷ quantity may differ from it
--                         in the last places.
--   StockChange.CB_JE     the exact cost of a journal line, signed like its Sl (the
--                         line's Cb is the same per line unit, rounded for display).
--   StockChange.Layer_JE  what an inbound row brought in full, when it moved the stock
--                         by less or more than that (CB_JE): goods coming in onto
--                         first-in first-out stock below 0 first fill what is owed, and
--                         the layer they open is worth its part of what they brought.
--                         Null on every other row.
-- Rows written before these columns existed (and writers that set only quantity and
-- unit cost) get quantity × unit cost, rounded once. Also here: what a taking from a
-- Stock row (kv_StockShare) and from a first-in first-out layer (kv_LayerValue)
-- costs. (The file is named after a function so the day summary, which reads these
-- columns, installs after it.)
alter table Stock add column if not exists Part_ZJE numeric(19,4)
GO
alter table StockChange add column if not exists CB_JE numeric(19,4)
GO
alter table StockChange add column if not exists Layer_JE numeric(19,4)
GO
-- an average-cost change (CB_Change) keeps the exact value it moved the Stock row by
alter table CB_Change add column if not exists CB_JE numeric(19,4)
GO
do $kv$
begin
  if to_regclass('del_stockchange') is not null then
    alter table Del_StockChange add column if not exists CB_JE numeric(19,4);
  end if;
end
$kv$
GO
update Stock set Part_ZJE = round(coalesce(Part_SL, 0) * coalesce(Part_CB, 0), 4) where Part_ZJE is null
GO
-- A writer that inserts a row without its value (an opening row) values it at
-- quantity × unit cost. An update never rewrites the value: a posting that moves
-- quantity or unit cost by a movement worth 0 (an overflow at price 0) leaves the
-- value as it was, and every writer of Stock sets the value it means.
create or replace function kv_StockValue_fill()
returns trigger
language plpgsql as $kv$
begin
  new.Part_ZJE := round(coalesce(new.Part_SL, 0) * coalesce(new.Part_CB, 0), 4);
  return new;
end
$kv$;
GO
create or replace trigger kv_stock_value_insert before insert on Stock
  for each row when (new.Part_ZJE is null) execute function kv_StockValue_fill()
GO
drop trigger if exists kv_stock_value_update on Stock
GO
-- The cost of taking a_q base units out of a Stock row holding a_sl at value a_value
-- and unit cost a_cb: the row's value shared by quantity and rounded once; the line
-- that empties the row takes all that is left of its value (and what goes below 0 is
-- costed at the unit cost); out of a row at 0 or below, a_q × unit cost.
create or replace function kv_StockShare(a_sl numeric, a_value numeric, a_cb numeric, a_q numeric)
returns numeric
language sql immutable parallel safe as $kv$
  select case when coalesce(a_q, 0) <= 0 then 0
              when coalesce(a_sl, 0) <= 0 then round(a_q * coalesce(a_cb, 0), 4)
              when a_q >= a_sl then coalesce(a_value, 0) + round((a_q - a_sl) * coalesce(a_cb, 0), 4)
              else round(coalesce(a_value, 0) * a_q / a_sl, 4) end
$kv$;
GO
-- The value left in a first-in first-out layer of a_full base units worth a_value
-- when a_rest units remain: taking from a layer costs the drop of this value, so the
-- takings of a layer add up to exactly its value, and a layer given back (undo) is
-- worth again exactly what it was.
create or replace function kv_LayerValue(a_value numeric, a_full numeric, a_rest numeric)
returns numeric
language sql immutable parallel safe as $kv$
  select case when coalesce(a_full, 0) = 0 or coalesce(a_rest, 0) <= 0 then 0
              when a_rest >= a_full then coalesce(a_value, 0)
              else round(coalesce(a_value, 0) * a_rest / a_full, 4) end
$kv$;
GO
