-- The footer of the stock list (p_S_Stock1) over every goods item it lists, without
-- a search text: the row count and the sums of zsl, zje and xsze, equal to adding up
-- the list's rows, read without grouping the stock rows by goods item (a grouping of
-- every Stock row costs several times one pass of the table).
-- The filters are p_S_Stock1's: in_Part_SL <> 0 keeps rows with a non-zero quantity,
-- in_W_Name one warehouse (empty: all), in_SelectID the classes (empty: all); goods
-- whose class row is missing are left out.
--   n     the listed goods less those without a stock row that passes (one anti-join)
--   zsl   Σ Part_SL of the passing rows
--   zje   Σ of each row's stock value (kv_StockValue by the goods' costing): a goods
--         item's value is the sum of its rows' values
--   xsze  the list rounds each goods item's retail value, price × its quantity, to
--         four decimals. Prices and quantities have four decimals, so the product
--         needs no rounding where the goods item's quantity is whole: those goods are
--         added row by row (price × Part_SL), and only goods with a row holding a
--         fraction are summed per goods item and rounded as the list does.
create or replace function kv_S_Stock1Totals(in_Part_SL int, in_W_Name text, in_SelectID text[])
returns table (n bigint, zsl numeric, zje numeric, xsze numeric)
language plpgsql stable set jit = off set max_parallel_workers_per_gather = 4 set enable_indexscan = off as $kv$
declare
  v_nonzero boolean := coalesce(in_Part_SL, 0) <> 0;
  v_ware text := coalesce(in_W_Name, '');
  v_some boolean := coalesce(cardinality(in_SelectID), 0) > 0;
begin
  -- one statement (RETURN QUERY may read in parallel); the stock rows in one pass of
  -- the table (a walk of the goods index visits the rows scattered by their updates)
  return query
  with r as (
    select count(*) filter (where s.Part_SL <> trunc(s.Part_SL)) as parts,
           coalesce(sum(s.Part_SL), 0) as zsl,
           coalesce(sum(kv_StockValue(p.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE)), 0) as zje,
           coalesce(sum(coalesce(p.P_RetailPrice, 0) * s.Part_SL), 0) as xsze
      from Stock s join PartBasic p on p.P_ID = s.P_ID
     where (not v_nonzero or s.Part_SL <> 0) and (v_ware = '' or s.W_Name = v_ware)
       and exists (select 1 from Part_Class k where k.Child_Num = p.P_Specifications)
       and (not v_some or p.P_Specifications = any(in_SelectID))),
  g as (
    select (select count(*) from PartBasic p
             where exists (select 1 from Part_Class k where k.Child_Num = p.P_Specifications)
               and (not v_some or p.P_Specifications = any(in_SelectID))) as listed,
           -- (one anti-join)
           (select count(*) from PartBasic p
             where exists (select 1 from Part_Class k where k.Child_Num = p.P_Specifications)
               and (not v_some or p.P_Specifications = any(in_SelectID))
               and not exists (select 1 from Stock s
                                where s.P_ID = p.P_ID and (not v_nonzero or s.Part_SL <> 0)
                                  and (v_ware = '' or s.W_Name = v_ware))) as bare)
  select g.listed - g.bare, r.zsl::numeric, r.zje::numeric,
         (r.xsze + case when r.parts = 0 then 0 else (
           -- goods with a fraction: their rounded value less what their rows added
           select coalesce(sum(round(x.price * x.zsl, 4) - x.price * x.zsl), 0)
             from (select coalesce(p.P_RetailPrice, 0) as price, sum(s.Part_SL) as zsl
                     from Stock s join PartBasic p on p.P_ID = s.P_ID
                    where (not v_nonzero or s.Part_SL <> 0) and (v_ware = '' or s.W_Name = v_ware)
                      and exists (select 1 from Part_Class k where k.Child_Num = p.P_Specifications)
                      and (not v_some or p.P_Specifications = any(in_SelectID))
                      and s.P_ID in (select t.P_ID from Stock t
                                      where t.Part_SL <> trunc(t.Part_SL) and (v_ware = '' or t.W_Name = v_ware))
                    group by p.P_ID, p.P_RetailPrice) x) end)::numeric(19,4)::numeric
    from r, g;
end
$kv$;
GO
