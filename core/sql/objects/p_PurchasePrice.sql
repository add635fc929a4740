-- Lines of a purchase whose price per main unit exceeds the goods' latest purchase
-- price by more than the alert amount; goods never bought before are not reported.
-- An auxiliary-unit line (a carton) is compared by its price per main unit, so a
-- carton price is never taken for a piece price; dj is that price per main unit.
-- Its statement finds the sheet's work lines by number through the same indexes
-- whatever the number: one generic plan (planned for each number, the planning
-- cost several times the run on a shop's catalogue).
create or replace function p_PurchasePrice(a_id varchar, a_PurchasePrice_TS numeric)
returns table (P_ID varchar, P_Name varchar, dj numeric, Lately_PurchasePrice numeric)
language plpgsql set plan_cache_mode = force_generic_plan as $$
begin
  return query
  select l.P_ID::varchar, p.P_Name::varchar, b.base::numeric, p.Lately_PurchasePrice::numeric
    from T_Table l
    join PartBasic p on p.P_ID = l.P_ID
    cross join lateral (
      select case when coalesce(l.T_P_Unit, '') = '' or l.T_P_Unit = p.P_Unit then l.DJ
                  when coalesce(p.Unit_Connec, 0) = 0 then 0
                  else round(l.DJ / p.Unit_Connec, 4) end as base) b
   where l.id = a_id and coalesce(p.Lately_PurchasePrice, 0) <> 0
     and b.base > p.Lately_PurchasePrice + coalesce(a_PurchasePrice_TS, 0)
   order by l.Auto_ID;
end $$;
