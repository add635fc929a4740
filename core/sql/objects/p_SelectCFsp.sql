-- Split and bundle goods picker: goods in use with stock keeping, each with its
-- stock in warehouse W_Name when it has a row there (else stock and cost empty);
-- P_ID: text contained in code, name, short code or barcode (case-insensitive, '%'
-- and '_' match themselves).
create or replace function p_SelectCFsp(in_W_Name text, in_P_ID text)
returns table(P_ID text, P_Name text, P_NameShort text, P_Type text, P_Unit text, P_Brand text, Part_SL numeric,
  P_RetailPrice numeric, P_Costing text, Part_CB numeric, P_Address text)
language plpgsql stable as $kv$
declare
  v_sql text;
begin
  v_sql := 'select p.P_ID::text, p.P_Name::text, p.P_NameShort::text, p.P_Type::text, p.P_Unit::text, p.P_Brand::text,'
    ' s.Part_SL::numeric(19,4), p.P_RetailPrice::numeric(19,4), p.P_Costing::text, s.Part_CB::numeric(19,4), p.P_Address::text'
    ' from PartBasic p left join Stock s on s.P_ID = p.P_ID and s.W_Name = $1'
    ' where p.P_StopUse = 0 and p.Kc_SP = 0';
  if coalesce($2, '') <> '' then
    v_sql := v_sql || ' and (p.P_ID ilike $2 or p.P_Name ilike $2 or p.P_NameShort ilike $2 or p.P_Tm ilike $2)';
  end if;
  return query execute v_sql || ' order by p.P_ID' using coalesce($1, ''),
    '%' || replace(replace(replace(coalesce($2, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%';
end
$kv$;
GO
