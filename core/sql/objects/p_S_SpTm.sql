-- Goods whose barcode or auxiliary-unit barcode equals the scanned code.
create or replace function p_S_SpTm(in_P_Tm text)
returns table(P_ID text, Lately_PurchasePrice numeric, P_Unit text, P_A_Unit text, P_Tm text, P_Tm1 text,
  Unit_Connec int, P_RetailPrice numeric, P_Useful_Life int, P_Name text, P_Type text, P_Brand text, Kc_SP int)
language plpgsql stable as $kv$
begin
  return query
    select p.P_ID::text, p.Lately_PurchasePrice::numeric(19,4), p.P_Unit::text, p.P_A_Unit::text, p.P_Tm::text, p.P_Tm1::text,
           p.Unit_Connec::int, p.P_RetailPrice::numeric(19,4), p.P_Useful_Life::int, p.P_Name::text, p.P_Type::text,
           p.P_Brand::text, p.Kc_SP::int
    from PartBasic p
    where p.P_Tm = $1 or p.P_Tm1 = $1
    order by p.P_ID;
end
$kv$;
GO
