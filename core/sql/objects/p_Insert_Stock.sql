-- One Stock row per goods and warehouse: the lookup that finds no row and this insert
-- may race with another program posting the same goods; the loser of the race adds
-- its quantity to the winner's row instead of creating a second row. (A database whose
-- old duplicate rows kept the unique index from being built inserts plainly.)
create or replace function p_Insert_Stock(a_W_Name varchar, a_P_ID varchar, a_Part_SL numeric, a_Part_CB numeric)
returns void
language plpgsql as $$
begin
  begin
    insert into Stock (W_Name, P_ID, Part_SL, Part_CB)
    values (a_W_Name, a_P_ID, a_Part_SL, a_Part_CB)
    on conflict (P_ID, W_Name) do update
       set Part_SL = coalesce(Stock.Part_SL, 0) + excluded.Part_SL,
           Part_CB = excluded.Part_CB;
  exception when invalid_column_reference then
    insert into Stock (W_Name, P_ID, Part_SL, Part_CB) values (a_W_Name, a_P_ID, a_Part_SL, a_Part_CB);
  end;
end $$;
