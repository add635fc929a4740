-- One counter-settings row per goods item and one member-type discount per (item,
-- type): the savers write them by upsert, so two workstations cannot create a second
-- row that the counter might read instead of the first. Rows that older versions
-- repeated are reduced to the latest one (highest id) before the index is made.
create or replace function ix_promotions()
returns void
language plpgsql as $kv$
begin
  if to_regclass('ix_part_money_pid') is null then
    delete from Part_Money a using Part_Money b where a.P_ID = b.P_ID and a.id < b.id;
    create unique index ix_part_money_pid on Part_Money (P_ID);
  end if;
  if to_regclass('ix_member_dzl_pid_type') is null then
    delete from Member_dzl a using Member_dzl b where a.P_ID = b.P_ID and a.hylx = b.hylx and a.id < b.id;
    create unique index ix_member_dzl_pid_type on Member_dzl (P_ID, hylx);
  end if;
end
$kv$;
GO
select ix_promotions();
GO
