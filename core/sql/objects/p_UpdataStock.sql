-- Open first-in first-out layers: inbound rows with a remainder, and the rows of goods
-- taken back by an exchange (kind 4 with a negative quantity). Consumed layers drop out
-- of the index, so costing does not slow down as the journal grows. An index of an
-- older definition (without the exchange rows) is replaced.
do $$
begin
  if exists (select 1 from pg_indexes where indexname = 'stockchange_fifo_open' and indexdef not ilike '%unit_sl%') then
    drop index stockchange_fifo_open;
  end if;
  if exists (select 1 from pg_indexes where indexname = 'stockchange_fifo_layer' and indexdef not ilike '%unit_sl%') then
    drop index stockchange_fifo_layer;
  end if;
end $$
GO
create index if not exists stockchange_fifo_open on StockChange (P_ID, W_Name, Auto_ID)
  where t_sl > 0 and (Zt in (1, 2, 5, 8, 10, 12) or (Zt = 4 and Unit_SL < 0))
GO
-- Layers are updated by their record number.
create unique index if not exists stockchange_auto_id on StockChange (Auto_ID)
GO
create index if not exists stockchange_fifo_layer on StockChange (P_ID, W_Name, Auto_ID)
  where Zt in (1, 2, 5, 8, 10, 12) or (Zt = 4 and Unit_SL < 0)
GO
-- First-in first-out cost of a quantity for the one-call counter posting: draws on
-- opening stock, purchase receipts and sales returns; a_zt (a unit divisor in older
-- versions) and a_dj no longer change the cost, every layer being costed by its own unit.
create or replace function p_UpdataStock(a_p_id varchar, a_sl numeric, a_dj numeric, a_W_Name varchar, a_zt int,
                                         out T_cbj numeric)
language plpgsql as $$
begin
  T_cbj := p_FifoConsume(a_p_id, a_W_Name, a_sl, true, null);
end $$;
