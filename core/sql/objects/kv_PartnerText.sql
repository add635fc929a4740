-- The search text of the customer and supplier pickers: code, name, short code, phone
-- and (customers) car number, separated by chr(1) so that no match spans two columns.
-- The pickers' two-character indexes (ix_partners) are made over this same function,
-- so a search and its index can never drift apart.
create or replace function kv_PartnerText(a_id text, a_name text, a_short text, a_tel text, a_car text)
returns text
language sql immutable parallel safe as $kv$
  select coalesce(a_id, '') || chr(1) || coalesce(a_name, '') || chr(1) || coalesce(a_short, '') || chr(1)
         || coalesce(a_tel, '') || chr(1) || coalesce(a_car, '')
$kv$;
GO
