-- The supplier goods footer adds the stock of every goods item it lists, all
-- warehouses together: read in goods order from this index alone, without visiting
-- the stock rows. Made once; a posting in progress holds the stock rows, so the lock
-- is let go after a short wait and taken again a moment later, and the posting
-- finishes instead of failing.
do $kv$
declare
  v_tries int := 0;
  v_timeout text := current_setting('lock_timeout');
begin
  if to_regclass('stock_goods_values') is null then
    loop
      begin
        perform set_config('lock_timeout', '500ms', true);
        lock table Stock in share mode;
        exit;
      exception when lock_not_available or deadlock_detected then
        v_tries := v_tries + 1;
        if v_tries >= 1200 then
          raise;
        end if;
        perform pg_sleep(0.25);
      end;
    end loop;
    perform set_config('lock_timeout', v_timeout, true);
    create index if not exists stock_goods_values on Stock (P_ID) include (Part_SL, Part_ZJE, Part_CB);
  end if;
end
$kv$;
GO
