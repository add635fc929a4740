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
language plpgsql stable set jit = off set work_mem = '32MB' set max_parallel_workers_per_gather = 0 as $kv$
declare
  v_cols text;
  v_filter text := '';
  v_stock text;
  v_pat text := '%' || replace(replace(replace(coalesce($2, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%';
  v_part int := 0;
  v_left int := $6;
  v_rows int;
begin
  -- the part (stock goods 0, goods without stock 1) the page continues in
  if $5 is not null then
    select case when b.Kc_SP = 1 then 1 else 0 end into v_part from PartBasic b where b.P_ID = $5;
    v_part := coalesce(v_part, 0);
  end if;
  v_cols := ' p.P_ID::text, p.P_Name::text, p.P_Unit::text, p.P_Type::text, p.P_Specifications::text, %s, %s,'
    ' c.NoteName::text, p.P_Brand::text, p.P_Address::text, p.P_RetailPrice::numeric(19,4),'
    ' p.P_PurchasePrice1::numeric(19,4), p.P_PurchasePrice2::numeric(19,4), p.P_PurchasePrice3::numeric(19,4), p.P_Tm::text, p.P_A_Unit::text,'
    ' p.Unit_Connec::int, p.P_Tm1::text, p.P_TradePrice1::numeric(19,4), p.P_TradePrice2::numeric(19,4), p.P_TradePrice3::numeric(19,4),'
    ' p.hjwz::text, p.Unit_Connec_BZ::text, p.Lately_PurchasePrice::numeric(19,4),'
    ' p.P_A_TradePrice::numeric(19,4), p.P_A_RetailPrice::numeric(19,4), p.P_A_Member_Price::numeric(19,4)';
  if coalesce(cardinality($1), 0) > 0 then v_filter := v_filter || ' and p.P_Specifications = any($1)'; end if;
  if coalesce($2, '') <> '' then
    v_filter := v_filter || ' and kv_GoodsText(p.P_ID, p.P_Name, p.P_NameShort, p.P_Type, p.P_Brand, p.P_Tm) ilike $2';
    -- candidates through the two-character index first; ILIKE decides
    if char_length($2) >= 2 then
      v_filter := v_filter || ' and kv_Bigrams(kv_GoodsText(p.P_ID, p.P_Name, p.P_NameShort, p.P_Type, p.P_Brand, p.P_Tm)) @> $4';
    end if;
  end if;
  -- The stock goods of the warehouse first, then the goods kept without stock, each
  -- part in code order; a page takes what the first part leaves of it from the second.
  if v_part = 0 then
    if coalesce(char_length($2), 0) >= 2 then
      -- a search through the index: its candidates in code order, then the
      -- warehouse's row of each, so a page probes only the stock it shows
      v_stock := 'select' || format(v_cols, 's.Part_SL::numeric(19,4)', 's.Part_CB::numeric(19,4)')
        || ' from (select p.* from PartBasic p where p.P_StopUse = 0 and p.Kc_SP = 0' || v_filter
        || case when $5 is not null then ' and p.P_ID > $5' else '' end || ' order by p.P_ID offset 0) p'
        || ' join lateral (select s.Part_SL, s.Part_CB from Stock s where s.P_ID = p.P_ID and s.W_Name = $3'
        || case when coalesce($4, 0) = 0 then ' and s.Part_SL <> 0' else '' end || ') s on true'
        || ' left join Part_Class c on c.Child_Num = p.P_Specifications';
    else
      v_stock := 'select' || format(v_cols, 's.Part_SL::numeric(19,4)', 's.Part_CB::numeric(19,4)')
        || ' from Stock s join PartBasic p on p.P_ID = s.P_ID left join Part_Class c on c.Child_Num = p.P_Specifications'
        || ' where s.W_Name = $3 and p.P_StopUse = 0 and p.Kc_SP = 0' || v_filter;
      if coalesce($4, 0) = 0 then v_stock := v_stock || ' and s.Part_SL <> 0'; end if;
      if $5 is not null then v_stock := v_stock || ' and p.P_ID > $5'; end if;
    end if;
    v_stock := v_stock || ' order by p.P_ID';
    if v_left is not null then v_stock := v_stock || ' limit $6'; end if;
    return query execute v_stock using $1, v_pat, coalesce($3, ''), kv_Bigrams(coalesce($2, '')), $5, v_left;
    get diagnostics v_rows = row_count;
    if v_left is not null then
      v_left := v_left - v_rows;
      if v_left <= 0 then return; end if;
    end if;
  end if;
  v_stock := 'select' || format(v_cols, '0::numeric(19,4)', '0::numeric(19,4)')
    || ' from PartBasic p left join Part_Class c on c.Child_Num = p.P_Specifications'
    || ' where p.P_StopUse = 0 and p.Kc_SP = 1' || v_filter;
  if v_part = 1 then v_stock := v_stock || ' and p.P_ID > $5'; end if;
  v_stock := v_stock || ' order by p.P_ID';
  if v_left is not null then v_stock := v_stock || ' limit $6'; end if;
  return query execute v_stock using $1, v_pat, coalesce($3, ''), kv_Bigrams(coalesce($2, '')), $5, v_left;
end
$kv$;
GO
