-- Stock per goods over the chosen warehouses (goods whose class row is missing are
-- left out). Part_SL <> 0 keeps stock rows with a non-zero quantity only; W_Name
-- empty = every warehouse; SelectID: class codes (empty = all); P_ID: text contained
-- in code, name, short code, specification, model or barcode. Chain_ID is not used.
-- Unit_SL writes the quantity in auxiliary and base units ("2箱1个"). zje is the
-- stock value (kv_StockValue), cb the value per unit.
-- With in_limit, one page of a long list: the first in_limit goods (by code) after
-- code in_after (null: from the first); only those goods' stock rows are read.
drop function if exists p_S_Stock1(int, text, text, text[], text);
GO
create or replace function p_S_Stock1(in_Part_SL int, in_W_Name text, in_P_ID text, in_SelectID text[], in_Chain_ID text,
  in_after text default null, in_limit int default null)
returns table(P_ID text, P_Name text, P_Unit text, NoteName text, P_Type text, zsl numeric, zje numeric, P_A_Unit text,
  Unit_Connec_BZ text, hjwz text, cb numeric, Unit_SL text, P_RetailPrice numeric, xsze numeric, P_Brand text)
language plpgsql stable set jit = off set work_mem = '32MB' as $kv$
declare
  v_sql text;
  v_rows text := '';  -- the stock rows counted
  v_goods text := ''; -- the goods the filters let through (alias v)
  v_scan text;
  -- Stock summed per goods item: the value both ways (the goods' costing picks one
  -- after the join) and the whole units
  c_sums constant text := 'coalesce(sum(s.Part_SL), 0)::numeric(19,4) as zsl,'
    ' coalesce(sum(kv_StockValue(''先进先出法'', s.Part_SL, s.Part_CB, s.Part_ZJE)), 0)::numeric(19,4) as layers,'
    ' coalesce(sum(kv_StockValue('''', s.Part_SL, s.Part_CB, s.Part_ZJE)), 0)::numeric(19,4) as costs,'
    ' coalesce(sum(trunc(s.Part_SL)), 0)::numeric(19,4) as whole';
begin
  if coalesce($1, 0) <> 0 then v_rows := v_rows || ' and s.Part_SL <> 0'; end if;
  if coalesce($2, '') <> '' then v_rows := v_rows || ' and s.W_Name = $1'; end if;
  if coalesce(cardinality($4), 0) > 0 then v_goods := v_goods || ' and v.P_Specifications = any($3)'; end if;
  if coalesce($3, '') <> '' then
    v_goods := v_goods || ' and kv_GoodsText(v.P_ID, v.P_Name, v.P_NameShort, v.P_Type, v.P_Brand, v.P_Tm) ilike $2';
    -- candidates through the two-character index first; ILIKE decides
    if char_length($3) >= 2 then
      v_goods := v_goods || ' and kv_Bigrams(kv_GoodsText(v.P_ID, v.P_Name, v.P_NameShort, v.P_Type, v.P_Brand, v.P_Tm)) @> $4';
    end if;
  end if;
  v_sql := 'select p.P_ID::text, p.P_Name::text, p.P_Unit::text, c.NoteName::text, p.P_Type::text, g.zsl, g.zje,'
    ' p.P_A_Unit::text, p.Unit_Connec_BZ::text, p.hjwz::text,'
    ' case when g.zsl = 0 then 0 else round(g.zje / g.zsl, 4) end::numeric(19,4),'
    ' case when coalesce(p.Unit_Connec, 0) in (0, 1) then round(g.zsl)::bigint::text || coalesce(p.P_Unit, '''')'
    ' else round((g.zsl - g.rest) / p.Unit_Connec)::bigint::text || coalesce(p.P_A_Unit, '''') || g.rest::bigint::text || coalesce(p.P_Unit, '''') end,'
    ' p.P_RetailPrice::numeric(19,4), (coalesce(p.P_RetailPrice, 0) * g.zsl)::numeric(19,4), p.P_Brand::text';
  if in_limit is not null then
    -- a page: the stock rows in goods code order (the goods index), summed goods by
    -- goods until the page is full
    v_sql := v_sql || ' from (select s.P_ID, ' || c_sums || ' from Stock s join PartBasic v on v.P_ID = s.P_ID'
      ' where exists (select 1 from Part_Class k where k.Child_Num = v.P_Specifications)' || v_rows || v_goods
      || case when in_after is null then '' else ' and s.P_ID > $5' end
      || ' group by s.P_ID order by s.P_ID limit $6) g0';
  else
    -- the whole list: every stock row grouped once, over the goods the filters let through
    v_sql := v_sql || ' from (select s.P_ID, ' || c_sums || ' from Stock s where true' || v_rows
      || case when v_goods = '' then '' else ' and s.P_ID in (select v.P_ID from PartBasic v where true' || v_goods || ')' end
      || ' group by s.P_ID) g0';
  end if;
  v_sql := v_sql || ' join PartBasic p on p.P_ID = g0.P_ID'
    ' join Part_Class c on c.Child_Num = p.P_Specifications'
    ' cross join lateral (select g0.zsl,'
    '   case when p.P_Costing = ''先进先出法'' then g0.layers else g0.costs end as zje,'
    '   case when coalesce(p.Unit_Connec, 0) in (0, 1) then 0 else mod(g0.whole, p.Unit_Connec) end as rest) g';
  -- the whole list reads the stock rows in one pass of the table (a walk of the goods
  -- index visits the rows scattered by their updates), then gives the setting back
  if in_limit is null and v_goods = '' then
    v_scan := current_setting('enable_indexscan');
    perform set_config('enable_indexscan', 'off', true);
  end if;
  return query execute v_sql || ' order by p.P_ID' using coalesce($2, ''),
    '%' || replace(replace(replace(coalesce($3, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%', $4, kv_Bigrams(coalesce($3, '')),
    in_after, in_limit;
  if v_scan is not null then perform set_config('enable_indexscan', v_scan, true); end if;
end
$kv$;
GO
