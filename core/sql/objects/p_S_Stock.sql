-- The Stock row of a goods item in a warehouse, locked for the rest of the caller's
-- transaction so that the quantity read is the quantity the following write changes.
create or replace function p_S_Stock(a_P_ID varchar, a_W_Name varchar)
returns setof Stock
language plpgsql as $$
begin
  return query select * from Stock s where s.P_ID = a_P_ID and s.W_Name = a_W_Name for update;
end $$;
