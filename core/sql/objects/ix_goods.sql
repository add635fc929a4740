-- The goods code is unique as the programs compare it (trimmed, without case), so
-- two workstations saving the same new code cannot both succeed. A database whose
-- older rows already repeat a code gets a plain index instead, until they are mended.
create or replace function ix_goods()
returns void
language plpgsql as $kv$
begin
  if to_regclass('ix_goods_code') is null then
    begin
      create unique index ix_goods_code on PartBasic ((upper(trim(P_ID))));
    exception when unique_violation then
      create index ix_goods_code on PartBasic ((upper(trim(P_ID))));
    end;
  end if;
end
$kv$;
GO
select ix_goods();
GO
