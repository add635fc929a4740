-- The sale and return summaries of the rankings and the staff reports (kv_SalePartyDay,
-- kv_SaleGoodsMonth) summed anew from the journal: the generator loads the journal
-- with its triggers off, so they held only the rows written after the load. The
-- journal is held still while they are summed; a posting in progress holds it or
-- the summaries, so the locks are let go after a short wait and taken again a
-- moment later, and the posting finishes instead of failing on a deadlock.
do $kv$
declare
  v_tries int := 0;
  v_timeout text := current_setting('lock_timeout');
begin
  loop
    begin
      perform set_config('lock_timeout', '500ms', true);
      lock table kv_SalePartyDay, kv_SaleGoodsMonth in access exclusive mode;
      lock table StockChange in share mode;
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
  truncate kv_SalePartyDay, kv_SaleGoodsMonth;
  execute kv_SaleSumSql('StockChange', 1);
  analyze kv_SalePartyDay;
  analyze kv_SaleGoodsMonth;
end
$kv$;
GO
