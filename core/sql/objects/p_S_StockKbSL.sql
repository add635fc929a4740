-- Components of a bundle document whose warehouse stock is below what the given
-- number of bundles needs (line quantity per bundle times the number of bundles). A
-- component without a Stock row there has stock 0.
create or replace function p_S_StockKbSL(a_id varchar, a_W_Name varchar, a_sl numeric)
returns table (P_ID varchar, Part_SL numeric, tsl numeric)
language plpgsql as $$
begin
  return query
  select q.P_ID::varchar, coalesce(s.Part_SL, 0)::numeric, q.tsl::numeric
    from (select l.P_ID, sum(coalesce(l.SL, 0)) * coalesce(a_sl, 0) as tsl
            from T_Table l
           where l.id = a_id
           group by l.P_ID) q
    left join Stock s on s.P_ID = q.P_ID and s.W_Name = a_W_Name
   where coalesce(s.Part_SL, 0) < q.tsl
   order by q.P_ID;
end $$;
