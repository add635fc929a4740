-- Goods list of the goods list form and the goods pickers.
-- P_StopUse 0: goods in use only; Kc_SP 0: stock goods only; P_Specifications: the
-- chosen class codes (empty = every class); P_ID: text contained in code, name,
-- short code, specification, model or barcode (case-insensitive, '%' and '_' match
-- themselves). Every value is bound; only fixed fragments make up the statement.
-- Paged reading: After (the last code shown, null = from the start) and Limit (rows
-- of one page, null = all) read the list page by page in code order.
drop function if exists p_SelectSpxx(int, text[], text, int);
GO
create or replace function p_SelectSpxx(in_P_StopUse int, in_P_Specifications text[], in_P_ID text, in_Kc_SP int,
  in_After text default null, in_Limit int default null)
returns table(P_ID text, P_Name text, P_NameShort text, P_Type text, P_Specifications text, P_Tm text, P_Brand text,
  P_Unit text, P_Tm1 text, hjwz text, Kc_SP int, P_A_Unit text, Unit_Connec int, Unit_Connec_BZ text, P_Costing text,
  P_StockUp numeric, P_StockDown numeric, P_Useful_Life int, P_Address text, P_Useful_Life_zt int, P_Useful_Life_bz text,
  P_BZ text, P_StopUse smallint, P_PurchasePrice1 numeric, P_PurchasePrice2 numeric, P_PurchasePrice3 numeric,
  P_TradePrice1 numeric, P_TradePrice2 numeric, P_TradePrice3 numeric, P_RetailPrice numeric, P_MinimumPrice numeric,
  P_Member_Price numeric, Lately_PurchasePrice numeric, cx text, tc int, Tc_Money numeric, P_A_TradePrice numeric,
  P_A_RetailPrice numeric, P_A_Member_Price numeric)
language plpgsql stable set jit = off set work_mem = '32MB' as $kv$
declare
  v_sql text;
  v_pat text := '%' || replace(replace(replace(coalesce($3, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%';
begin
  v_sql := 'select p.P_ID::text, p.P_Name::text, p.P_NameShort::text, p.P_Type::text, p.P_Specifications::text, p.P_Tm::text,'
    ' p.P_Brand::text, p.P_Unit::text, p.P_Tm1::text, p.hjwz::text, p.Kc_SP::int, p.P_A_Unit::text, p.Unit_Connec::int,'
    ' p.Unit_Connec_BZ::text, p.P_Costing::text, p.P_StockUp::numeric(19,4), p.P_StockDown::numeric(19,4), p.P_Useful_Life::int,'
    ' p.P_Address::text, p.P_Useful_Life_zt::int, p.P_Useful_Life_bz::text, p.P_BZ::text, p.P_StopUse::smallint,'
    ' p.P_PurchasePrice1::numeric(19,4), p.P_PurchasePrice2::numeric(19,4), p.P_PurchasePrice3::numeric(19,4), p.P_TradePrice1::numeric(19,4),'
    ' p.P_TradePrice2::numeric(19,4), p.P_TradePrice3::numeric(19,4), p.P_RetailPrice::numeric(19,4), p.P_MinimumPrice::numeric(19,4),'
    ' p.P_Member_Price::numeric(19,4), p.Lately_PurchasePrice::numeric(19,4), c.NoteName::text, p.tc::int, p.Tc_Money::numeric(19,4),'
    ' p.P_A_TradePrice::numeric(19,4), p.P_A_RetailPrice::numeric(19,4), p.P_A_Member_Price::numeric(19,4)'
    ' from PartBasic p left join Part_Class c on c.Child_Num = p.P_Specifications'
    ' where coalesce(p.P_ID, '''') <> ''''';
  if coalesce($1, 0) = 0 then v_sql := v_sql || ' and p.P_StopUse = 0'; end if;
  if coalesce($4, 0) = 0 then v_sql := v_sql || ' and p.Kc_SP = 0'; end if;
  if coalesce(cardinality($2), 0) > 0 then v_sql := v_sql || ' and p.P_Specifications = any($1)'; end if;
  if coalesce($3, '') <> '' then
    v_sql := v_sql || ' and kv_GoodsText(p.P_ID, p.P_Name, p.P_NameShort, p.P_Type, p.P_Brand, p.P_Tm) ilike $2';
    -- candidates through the two-character index first; ILIKE decides
    if char_length($3) >= 2 then
      v_sql := v_sql || ' and kv_Bigrams(kv_GoodsText(p.P_ID, p.P_Name, p.P_NameShort, p.P_Type, p.P_Brand, p.P_Tm)) @> $3';
    end if;
  end if;
  if $5 is not null then v_sql := v_sql || ' and p.P_ID > $4'; end if;
  v_sql := v_sql || ' order by p.P_ID';
  if $6 is not null then v_sql := v_sql || ' limit $5'; end if;
  return query execute v_sql using $2, v_pat, kv_Bigrams(coalesce($3, '')), $5, $6;
end
$kv$;
GO
