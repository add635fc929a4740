-- Customer, supplier and employee codes are unique, compared as the editors compare
-- them (without case and surrounding blanks), so two workstations adding the same
-- code at once cannot both succeed. Account sets that already hold duplicate codes
-- get a plain index instead, until the duplicates are mended.
create or replace function ix_partners()
returns void
language plpgsql as $kv$
declare
  t record;
begin
  for t in select * from (values ('customerbasic', 'c_id', 'ix_customerbasic_code'),
                                 ('providebasic', 'provide_id', 'ix_providebasic_code'),
                                 ('personnelbasic', 'personnel_id', 'ix_personnelbasic_code')) v(tab, col, ix) loop
    if to_regclass(t.ix) is null then
      begin
        execute format('create unique index %I on %I ((upper(trim(%I))))', t.ix, t.tab, t.col);
      exception when unique_violation then
        execute format('create index %I on %I ((upper(trim(%I))))', t.ix, t.tab, t.col);
      end;
    end if;
  end loop;
end
$kv$;
GO
select ix_partners();
GO
-- The postings keep a partner's balance by its code as stored (where C_ID = ..., where
-- Provide_id = ...), which the case-blind code index above cannot serve: without these
-- every sale or receipt left on credit read the whole partner list.
create index if not exists ix_customerbasic_id on CustomerBasic (C_ID)
GO
create index if not exists ix_providebasic_id on ProvideBasic (Provide_id)
GO
-- The pickers' contained-in search over code, name, short code, phone and car number:
-- the two-character pieces of that text (kv_Bigrams) narrow it to the partners holding
-- every piece of the typed text, and the ILIKE tests then decide. New entries wait in
-- the index's pending list, which every search reads entry by entry, until it is
-- merged; the postings rewrite partner rows (their balances), so the list is kept
-- short (64 kB) and merged often rather than growing to the default 4 MB.
create index if not exists ix_customerbasic_search on CustomerBasic using gin
  (kv_Bigrams(kv_PartnerText(C_ID, C_Name, C_NameShort, C_Tel, CarNO))) with (gin_pending_list_limit = 64)
GO
create index if not exists ix_providebasic_search on ProvideBasic using gin
  (kv_Bigrams(kv_PartnerText(Provide_id, Provide_Name, Provide_NameShort, Provide_Tel, null))) with (gin_pending_list_limit = 64)
GO
-- (these and the member journals' search index of ix_members.sql, where an earlier
-- build made them without the limit, get it)
do $kv$
declare
  i text;
begin
  foreach i in array array['ix_customerbasic_search', 'ix_providebasic_search', 'ix_mb_member_journal_search'] loop
    if exists (select 1 from pg_class c where c.oid = to_regclass(i)
               and not coalesce(c.reloptions, '{}') @> array['gin_pending_list_limit=64']) then
      execute format('alter index %I set (gin_pending_list_limit = 64)', i);
    end if;
  end loop;
end
$kv$;
