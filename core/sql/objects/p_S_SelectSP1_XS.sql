-- Sales-side goods picker: the stock-side rows of warehouse W_Name with the
-- auxiliary-unit prices, followed by every goods in use kept without stock
-- (services, non-stock goods) with stock and cost 0, so these can be sold from any
-- warehouse. Filters as the stock-side picker; all values are bound.
-- Paged reading: After (the last code shown, null = from the start) and Limit (rows
-- of one page, null = all); the page after a code continues in the part (stock goods,
-- then goods without stock) that code belongs to.
drop function if exists p_S_SelectSP1_XS(text[], text, text, int);
GO
create or replace function p_S_SelectSP1_XS(in_P_Specifications text[], in_P_ID text, in_W_Name text, in_yckc int,
  in_After text default null, in_Limit int default null)
returns table(P_ID text, P_Name text, P_Unit text, P_Type text, P_Specifications text, Part_SL numeric, Part_CB numeric,
  cx text, P_Brand text, P_Address text, P_RetailPrice numeric, P_PurchasePrice1 numeric, P_PurchasePrice2 numeric,
  P_PurchasePrice3 numeric, P_Tm text, P_A_Unit text, Unit_Connec int, P_Tm1 text, P_TradePrice1 numeric,
  P_TradePrice2 numeric, P_TradePrice3 numeric, hjwz text, Unit_Connec_BZ text, Lately_PurchasePrice numeric,
  P_A_TradePrice numeric, P_A_RetailPrice numeric, P_A_Member_Price numeric)
language plpgsql stable set jit = off set work_mem = '32MB' as $kv$
declare
  v_cols text;
  v_filter text := '';
  v_stock text;
  v_pat text := '%' || replace(replace(replace(coalesce($2, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%';
  v_part int := 0;
  v_page text := '';
begin
  if $5 is not null then
    select case when b.Kc_SP = 1 then 1 else 0 end into v_part from PartBasic b where b.P_ID = $5;
    v_part := coalesce(v_part, 0);
    v_page := ' where (q.part_order, q.P_ID) > ($5, $6)';
  end if;
  v_cols := ' p.P_ID::text, p.P_Name::text, p.P_Unit::text, p.P_Type::text, p.P_Specifications::text, %s, %s,'
    ' c.NoteName::text, p.P_Brand::text, p.P_Address::text, p.P_RetailPrice::numeric(19,4),'
    ' p.P_PurchasePrice1::numeric(19,4), p.P_PurchasePrice2::numeric(19,4), p.P_PurchasePrice3::numeric(19,4), p.P_Tm::text, p.P_A_Unit::text,'
    ' p.Unit_Connec::int, p.P_Tm1::text, p.P_TradePrice1::numeric(19,4), p.P_TradePrice2::numeric(19,4), p.P_TradePrice3::numeric(19,4),'
    ' p.hjwz::text, p.Unit_Connec_BZ::text, p.Lately_PurchasePrice::numeric(19,4),'
    ' p.P_A_TradePrice::numeric(19,4), p.P_A_RetailPrice::numeric(19,4), p.P_A_Member_Price::numeric(19,4)';
  if coalesce(cardinality($1), 0) > 0 then v_filter := v_filter || ' and p.P_Specifications = any($1)'; end if;
  if coalesce($2, '') <> '' then
    v_filter := v_filter || ' and (coalesce(p.P_ID,'''')||chr(1)||coalesce(p.P_Name,'''')||chr(1)||coalesce(p.P_NameShort,'''')'
      '||chr(1)||coalesce(p.P_Type,'''')||chr(1)||coalesce(p.P_Brand,'''')||chr(1)||coalesce(p.P_Tm,'''')) ilike $2';
    -- candidates through the two-character index first; ILIKE decides
    if char_length($2) >= 2 then
      v_filter := v_filter || ' and kv_Bigrams(coalesce(p.P_ID,'''')||chr(1)||coalesce(p.P_Name,'''')||chr(1)||coalesce(p.P_NameShort,'''')'
      '||chr(1)||coalesce(p.P_Type,'''')||chr(1)||coalesce(p.P_Brand,'''')||chr(1)||coalesce(p.P_Tm,'''')) @> $4';
    end if;
  end if;
  v_stock := 'select 0 as part_order,' || format(v_cols, 's.Part_SL::numeric(19,4)', 's.Part_CB::numeric(19,4)')
    || ' from Stock s join PartBasic p on p.P_ID = s.P_ID left join Part_Class c on c.Child_Num = p.P_Specifications'
    || ' where s.W_Name = $3 and p.P_StopUse = 0 and p.Kc_SP = 0' || v_filter;
  if coalesce($4, 0) = 0 then v_stock := v_stock || ' and s.Part_SL <> 0'; end if;
  return query execute
    'select q.P_ID, q.P_Name, q.P_Unit, q.P_Type, q.P_Specifications, q.Part_SL, q.Part_CB, q.cx,'
    || ' q.P_Brand, q.P_Address, q.P_RetailPrice, q.P_PurchasePrice1, q.P_PurchasePrice2, q.P_PurchasePrice3, q.P_Tm,'
    || ' q.P_A_Unit, q.Unit_Connec, q.P_Tm1, q.P_TradePrice1, q.P_TradePrice2, q.P_TradePrice3, q.hjwz, q.Unit_Connec_BZ,'
    || ' q.Lately_PurchasePrice, q.P_A_TradePrice, q.P_A_RetailPrice, q.P_A_Member_Price from (' || v_stock
    || ' union all select 1,' || format(v_cols, '0::numeric(19,4)', '0::numeric(19,4)')
    || ' from PartBasic p left join Part_Class c on c.Child_Num = p.P_Specifications'
    || ' where p.P_StopUse = 0 and p.Kc_SP = 1' || v_filter
    || ') as q(part_order, P_ID, P_Name, P_Unit, P_Type, P_Specifications, Part_SL, Part_CB, cx, P_Brand, P_Address,'
    || ' P_RetailPrice, P_PurchasePrice1, P_PurchasePrice2, P_PurchasePrice3, P_Tm, P_A_Unit, Unit_Connec, P_Tm1,'
    || ' P_TradePrice1, P_TradePrice2, P_TradePrice3, hjwz, Unit_Connec_BZ, Lately_PurchasePrice, P_A_TradePrice,'
    || ' P_A_RetailPrice, P_A_Member_Price)'
    || v_page || ' order by q.part_order, q.P_ID'
    || case when $6 is not null then ' limit $7' else '' end
    using $1, v_pat, coalesce($3, ''), kv_Bigrams(coalesce($2, '')), v_part, $5, $6;
end
$kv$;
GO
