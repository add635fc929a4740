-- Lines of a document sold (positive quantity) below the goods' minimum price; the
-- price before the discount rate is compared.
create or replace function p_S_MinimumPrice(a_id varchar)
returns table (P_ID varchar, P_Name varchar, dj numeric, P_MinimumPrice numeric)
language plpgsql as $$
begin
  return query
  select l.P_ID::varchar, p.P_Name::varchar, l.DJ::numeric, p.P_MinimumPrice::numeric
    from T_Table l
    join PartBasic p on p.P_ID = l.P_ID
   where l.id = a_id and l.SL > 0 and l.DJ < p.P_MinimumPrice
   order by l.Auto_ID;
end $$;
