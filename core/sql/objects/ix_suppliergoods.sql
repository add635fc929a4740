-- The supplier goods footer adds the stock of every goods item it lists, all
-- warehouses together: read in goods order from this index alone, without visiting
-- the stock rows. Made once; a posting in progress holds the stock rows, so the lock
-- is let go after a short wait and taken again a moment later, and the posting
-- finishes instead of failing.
do $kv$
begin
  if to_regclass('stock_goods_values') is null then
    perform kv_LockForBuild(array['lock table Stock in share mode']);
    create index if not exists stock_goods_values on Stock (P_ID) include (Part_SL, Part_ZJE, Part_CB);
  end if;
end
$kv$;
GO
