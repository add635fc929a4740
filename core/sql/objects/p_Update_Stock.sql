-- Adds a signed quantity to the Stock row and sets its cost.
create or replace function p_Update_Stock(a_W_Name varchar, a_P_ID varchar, a_Part_SL numeric, a_Part_CB numeric)
returns void
language plpgsql as $$
begin
  update Stock
     set Part_SL = coalesce(Part_SL, 0) + a_Part_SL,
         Part_CB = a_Part_CB,
         Part_ZJE = round((coalesce(Part_SL, 0) + a_Part_SL) * a_Part_CB, 4)
   where P_ID = a_P_ID and W_Name = a_W_Name;
end $$;
