-- Lines of a document sold (positive quantity) below the goods' minimum price. The
-- minimum price is per main unit, so the line's net price per main unit is compared
-- (its price over the unit factor on an auxiliary-unit line, times the discount rate)
-- and returned as `dj`.
-- Its statement finds the sheet's work lines by number through the same indexes
-- whatever the number: one generic plan (planned for each number, the planning
-- cost several times the run on a shop's catalogue).
create or replace function p_S_MinimumPrice(a_id varchar)
returns table (P_ID varchar, P_Name varchar, dj numeric, P_MinimumPrice numeric)
language plpgsql set plan_cache_mode = force_generic_plan as $$
begin
  return query
  select x.P_ID::varchar, x.P_Name::varchar, x.n::numeric, x.P_MinimumPrice::numeric
    from (select l.Auto_ID, l.P_ID, p.P_Name, p.P_MinimumPrice,
                 case when coalesce(l.T_P_Unit, '') not in ('', coalesce(p.P_Unit, ''))
                      then case when coalesce(p.Unit_Connec, 0) = 0 then 0
                                else round(round(coalesce(l.DJ, 0) / p.Unit_Connec, 4) * coalesce(l.dzl, 1), 4) end
                      else round(coalesce(l.DJ, 0) * coalesce(l.dzl, 1), 4) end as n
            from T_Table l
            join PartBasic p on p.P_ID = l.P_ID
           where l.id = a_id and l.SL > 0) x
   where x.n < x.P_MinimumPrice
   order by x.Auto_ID;
end $$;
