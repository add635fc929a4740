-- Layers are updated by their record number.
create unique index if not exists stockchange_auto_id on StockChange (Auto_ID)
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
