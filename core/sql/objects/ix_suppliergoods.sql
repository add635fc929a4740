-- The supplier goods footer reads each goods item's stock from the per-goods stock
-- summary (StockGoodsSum), so the covering index of the stock rows that an earlier
-- build made for it is dropped: every stock update changed the columns it held, so
-- none could stay on its page. A reader or posting in progress holds the stock rows,
-- so the lock is let go after a short wait and asked for again a moment later rather
-- than making every posting queue behind it.
do $kv$
begin
  if to_regclass('stock_goods_values') is not null then
    perform kv_LockForBuild(array['lock table Stock in access exclusive mode']);
    drop index if exists stock_goods_values;
  end if;
end
$kv$;
GO
