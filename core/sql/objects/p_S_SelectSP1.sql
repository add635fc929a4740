-- Stock-side goods picker: goods in use with stock keeping that have a Stock row in
-- warehouse W_Name. yckc 0 hides rows whose stock is 0; P_Specifications: class codes
-- (empty = all); P_ID: text contained in code, name, short code, specification, model
-- or barcode (case-insensitive, '%' and '_' match themselves). Values are bound.
-- Paged reading: After (the last code shown, null = from the start) and Limit (rows
-- of one page, null = all) read the list page by page in code order.
drop function if exists p_S_SelectSP1(text[], text, text, int);
GO
create or replace function p_S_SelectSP1(in_P_Specifications text[], in_P_ID text, in_W_Name text, in_yckc int,
  in_After text default null, in_Limit int default null)
returns table(P_ID text, P_Name text, P_Unit text, P_Type text, P_Specifications text, Part_SL numeric, Part_CB numeric,
  cx text, P_Brand text, P_Address text, P_RetailPrice numeric, P_PurchasePrice1 numeric, P_PurchasePrice2 numeric,
  P_PurchasePrice3 numeric, P_Tm text, P_A_Unit text, Unit_Connec int, P_Tm1 text, P_TradePrice1 numeric,
  P_TradePrice2 numeric, P_TradePrice3 numeric, hjwz text, Unit_Connec_BZ text, Lately_PurchasePrice numeric)
language plpgsql stable set jit = off set work_mem = '32MB' set max_parallel_workers_per_gather = 0 as $kv$
declare
  v_sql text;
  v_cols text;
  v_filter text := '';
  v_stock text := '';
  v_pat text := '%' || replace(replace(replace(coalesce($2, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%';
begin
  v_cols := 'select p.P_ID::text, p.P_Name::text, p.P_Unit::text, p.P_Type::text, p.P_Specifications::text,'
    ' s.Part_SL::numeric(19,4), s.Part_CB::numeric(19,4), c.NoteName::text, p.P_Brand::text, p.P_Address::text, p.P_RetailPrice::numeric(19,4),'
    ' p.P_PurchasePrice1::numeric(19,4), p.P_PurchasePrice2::numeric(19,4), p.P_PurchasePrice3::numeric(19,4), p.P_Tm::text, p.P_A_Unit::text,'
    ' p.Unit_Connec::int, p.P_Tm1::text, p.P_TradePrice1::numeric(19,4), p.P_TradePrice2::numeric(19,4), p.P_TradePrice3::numeric(19,4),'
    ' p.hjwz::text, p.Unit_Connec_BZ::text, p.Lately_PurchasePrice::numeric(19,4)';
  if coalesce(cardinality($1), 0) > 0 then v_filter := v_filter || ' and p.P_Specifications = any($1)'; end if;
  if coalesce($2, '') <> '' then
    v_filter := v_filter || ' and kv_GoodsText(p.P_ID, p.P_Name, p.P_NameShort, p.P_Type, p.P_Brand, p.P_Tm) ilike $2';
    -- candidates through the two-character index first; ILIKE decides
    if char_length($2) >= 2 then
      v_filter := v_filter || ' and kv_Bigrams(kv_GoodsText(p.P_ID, p.P_Name, p.P_NameShort, p.P_Type, p.P_Brand, p.P_Tm)) @> $4';
    end if;
  end if;
  if $5 is not null then v_filter := v_filter || ' and p.P_ID > $5'; end if;
  if coalesce($4, 0) = 0 then v_stock := ' and s.Part_SL <> 0'; end if;
  if coalesce(char_length($2), 0) >= 2 then
    -- A search through the index: its candidates in code order first, then the
    -- warehouse's row of each, so a page probes the stock of the goods it shows
    -- rather than every candidate's.
    v_sql := v_cols || ' from (select p.* from PartBasic p where p.P_StopUse = 0 and p.Kc_SP = 0' || v_filter
      || ' order by p.P_ID offset 0) p'
      || ' join lateral (select s.Part_SL, s.Part_CB from Stock s where s.P_ID = p.P_ID and s.W_Name = $3' || v_stock || ') s on true'
      || ' left join Part_Class c on c.Child_Num = p.P_Specifications';
  else
    v_sql := v_cols || ' from Stock s join PartBasic p on p.P_ID = s.P_ID left join Part_Class c on c.Child_Num = p.P_Specifications'
      || ' where s.W_Name = $3 and p.P_StopUse = 0 and p.Kc_SP = 0' || v_stock || v_filter;
  end if;
  v_sql := v_sql || ' order by p.P_ID';
  if $6 is not null then v_sql := v_sql || ' limit $6'; end if;
  return query execute v_sql using $1, v_pat, coalesce($3, ''), kv_Bigrams(coalesce($2, '')), $5, $6;
end
$kv$;
GO
