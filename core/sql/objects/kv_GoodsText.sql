-- The goods search text of the pickers, stock queries and partner pages: code, name,
-- short code, specification, model and barcode, separated by chr(1) so that no match
-- spans two columns. The pickers' two-character index (ix_pickers) is made over this
-- same function, so a search and its index can never drift apart.
create or replace function kv_GoodsText(a_P_ID text, a_P_Name text, a_P_NameShort text, a_P_Type text, a_P_Brand text,
                                        a_P_Tm text)
returns text
language sql immutable parallel safe as $kv$
  select coalesce(a_P_ID, '') || chr(1) || coalesce(a_P_Name, '') || chr(1) || coalesce(a_P_NameShort, '') || chr(1)
         || coalesce(a_P_Type, '') || chr(1) || coalesce(a_P_Brand, '') || chr(1) || coalesce(a_P_Tm, '')
$kv$;
GO
