-- One journal row; a purchase line also sets the goods' latest purchase price, a sale
-- or sales-return line the customer's latest price (none without a customer).
create or replace function p_Insert_StockSP(
  a_id varchar, a_Zt int, a_Ztsm varchar, a_P_ID varchar, a_Dj numeric, a_Sl numeric, a_Cb numeric,
  a_Date_Time varchar, a_U_Name varchar, a_W_Name varchar, a_DW_Name varchar, a_bz varchar,
  a_Settlement varchar, a_DW_ID varchar, a_Personnel_Name varchar, a_KC_sl numeric, a_InvoiceNO varchar,
  a_T_P_Unit varchar, a_T_P_Tm varchar, a_Useful_Life varchar, a_T_SL numeric, a_Unit_SL numeric,
  a_Chain_ID varchar, a_T_DJ numeric, a_tcje numeric, a_dzl numeric)
returns void
language plpgsql as $$
begin
  insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz,
                           Settlement, DW_ID, Personnel_Name, KC_sl, InvoiceNO, T_P_Unit, T_P_Tm,
                           Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl)
  values (a_id, a_Zt, a_Ztsm, a_P_ID, a_Dj, a_Sl, a_Cb, a_Date_Time, a_U_Name, a_W_Name, a_DW_Name, a_bz,
          a_Settlement, a_DW_ID, a_Personnel_Name, a_KC_sl, a_InvoiceNO, a_T_P_Unit, a_T_P_Tm,
          a_Useful_Life, a_T_SL, a_Unit_SL, a_Chain_ID, a_tcje, a_dzl);
  if a_Zt = 2 then
    update PartBasic set Lately_PurchasePrice = a_T_DJ where P_ID = a_P_ID;
  elsif coalesce(a_DW_ID, '') = '' then
    null; -- the walk-in customer keeps no customer price
  elsif a_Zt = 4 then
    insert into khxsje (C_id, P_id, je, dzl, T_P_Unit) values (coalesce(a_DW_ID, ''), a_P_ID, a_Dj, a_dzl, coalesce(a_T_P_Unit, ''))
    on conflict (C_id, P_id) do update set je = excluded.je, dzl = excluded.dzl, T_P_Unit = excluded.T_P_Unit;
  elsif a_Zt = 5 then
    insert into khxsthje (C_id, P_id, je, dzl) values (coalesce(a_DW_ID, ''), a_P_ID, a_Dj, a_dzl)
    on conflict (C_id, P_id) do update set je = excluded.je, dzl = excluded.dzl;
  end if;
end $$;
