-- Goods of a document whose warehouse stock is below the quantity the document takes.
-- The lines' quantities are converted to base units first (auxiliary-unit lines times
-- the unit factor), the unit in which Stock is kept. Goods the lines bring back on
-- balance (a counter sale's goods taken back) are never short, even onto stock below 0.
-- Its statement finds the sheet's work lines by number through the same indexes
-- whatever the number: one generic plan (planned for each number, the planning
-- cost several times the run on a shop's catalogue).
create or replace function p_S_StockSL(a_id varchar, a_W_Name varchar)
returns table (P_ID varchar, Part_SL numeric, tsl numeric)
language plpgsql set plan_cache_mode = force_generic_plan as $$
begin
  return query
  select q.P_ID::varchar, s.Part_SL::numeric, q.tsl::numeric
    from (select l.P_ID,
                 sum(case when coalesce(l.T_P_Unit, '') <> coalesce(p.P_Unit, '')
                          then coalesce(l.SL, 0) * coalesce(p.Unit_Connec, 0)
                          else coalesce(l.SL, 0) end) as tsl
            from T_Table l
            join PartBasic p on p.P_ID = l.P_ID
           where l.id = a_id and coalesce(p.Kc_SP, 0) = 0
           group by l.P_ID) q
    join Stock s on s.P_ID = q.P_ID and s.W_Name = a_W_Name
   where q.tsl > 0 and coalesce(s.Part_SL, 0) < q.tsl
   order by q.P_ID;
end $$;
