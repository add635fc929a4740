-- The sale and return summaries of the rankings and the staff reports (kv_SalePartyDay,
-- kv_SaleGoodsMonth) summed anew from the journal: the generator loads the journal
-- with its triggers off, so they held only the rows written after the load.
select kv_LockForFill(array['kv_SalePartyDay', 'kv_SaleGoodsMonth']::regclass[], array['StockChange']::regclass[]);
truncate kv_SalePartyDay, kv_SaleGoodsMonth;
do $kv$ begin execute kv_SaleSumSql('StockChange', 1); end $kv$;
analyze kv_SalePartyDay;
analyze kv_SaleGoodsMonth;
GO
