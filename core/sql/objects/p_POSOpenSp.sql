-- Counter goods lookup in warehouse W_Name (goods in use with a Stock row there).
-- SelectMH 0: code, name, short code or barcode contains the text
-- (case-insensitive, '%' and '_' match themselves) or the auxiliary barcode equals
-- it; other values: code, barcode or auxiliary barcode equals the text.
create or replace function p_POSOpenSp(in_P_ID text, in_SelectMH int, in_W_Name text)
returns table(P_ID text, P_Name text, P_Unit text, P_Type text, P_Brand text, Part_SL numeric, Part_CB numeric,
  P_Address text, P_A_Unit text, Unit_Connec int, P_TradePrice1 numeric, P_TradePrice2 numeric, P_TradePrice3 numeric,
  P_RetailPrice numeric, P_Member_Price numeric, P_tm text, P_tm1 text, P_A_TradePrice numeric, P_A_RetailPrice numeric,
  P_A_Member_Price numeric)
language plpgsql stable as $kv$
declare
  v_sql text;
begin
  v_sql := 'select p.P_ID::text, p.P_Name::text, p.P_Unit::text, p.P_Type::text, p.P_Brand::text, s.Part_SL::numeric(19,4),'
    ' s.Part_CB::numeric(19,4), p.P_Address::text, p.P_A_Unit::text, p.Unit_Connec::int, p.P_TradePrice1::numeric(19,4),'
    ' p.P_TradePrice2::numeric(19,4), p.P_TradePrice3::numeric(19,4), p.P_RetailPrice::numeric(19,4), p.P_Member_Price::numeric(19,4),'
    ' p.P_Tm::text, p.P_Tm1::text, p.P_A_TradePrice::numeric(19,4), p.P_A_RetailPrice::numeric(19,4), p.P_A_Member_Price::numeric(19,4)'
    ' from PartBasic p join Stock s on s.P_ID = p.P_ID and s.W_Name = $3 where p.P_StopUse = 0';
  if coalesce($2, 0) = 0 then
    v_sql := v_sql || ' and (p.P_ID ilike $2 or p.P_Name ilike $2 or p.P_NameShort ilike $2 or p.P_Tm ilike $2'
      ' or p.P_Tm1 = $1)';
  else
    v_sql := v_sql || ' and (p.P_ID = $1 or p.P_Tm = $1 or p.P_Tm1 = $1)';
  end if;
  return query execute v_sql || ' order by p.P_ID' using coalesce($1, ''),
    '%' || replace(replace(replace(coalesce($1, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%', coalesce($3, '');
end
$kv$;
GO
