-- A kept summary made before its rows were slotted per transaction gets its Slot
-- column (the rows it holds become slot 0) and a primary key of `a_key` (its columns
-- before the slot, as written in our own object files) and the slot, in place. The
-- rows stay meanwhile; postings wait for the short change of key (the lock taken
-- patiently, behind postings in progress). Nothing happens when the table is missing
-- or slotted already.
create or replace function kv_AddSlot(a_table text, a_key text)
returns void
language plpgsql as $kv$
declare
  v_table text := lower(a_table);
begin
  if to_regclass(v_table) is not null
     and not exists (select 1 from information_schema.columns
                      where table_name = v_table and column_name = 'slot' and table_schema = current_schema()) then
    perform kv_LockForBuild(array[format('lock table %I in access exclusive mode', v_table)]);
    execute format('alter table %I add column Slot smallint not null default 0', v_table);
    execute format('alter table %1$I drop constraint %2$I, add constraint %2$I primary key (%3$s, Slot)',
                   v_table, v_table || '_pkey', a_key);
  end if;
end
$kv$;
GO
