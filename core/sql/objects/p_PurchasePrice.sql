-- Lines of a purchase whose price exceeds the goods' latest purchase price by more
-- than the alert amount; goods never bought before are not reported.
create or replace function p_PurchasePrice(a_id varchar, a_PurchasePrice_TS numeric)
returns table (P_ID varchar, P_Name varchar, dj numeric, Lately_PurchasePrice numeric)
language plpgsql as $$
begin
  return query
  select l.P_ID::varchar, p.P_Name::varchar, l.DJ::numeric, p.Lately_PurchasePrice::numeric
    from T_Table l
    join PartBasic p on p.P_ID = l.P_ID
   where l.id = a_id and coalesce(p.Lately_PurchasePrice, 0) <> 0
     and l.DJ > p.Lately_PurchasePrice + coalesce(a_PurchasePrice_TS, 0)
   order by l.Auto_ID;
end $$;
