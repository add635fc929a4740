-- The sale and return summary of the rankings and the staff reports (kv_SalePartyDay)
-- summed anew from the journal: the generator loads the journal with its triggers
-- off, so it held only the rows written after the load.
select kv_LockForFill(array['kv_SalePartyDay']::regclass[], array['StockChange']::regclass[]);
truncate kv_SalePartyDay;
do $kv$ begin execute kv_SaleSumSql('StockChange', 1); end $kv$;
analyze kv_SalePartyDay;
GO
