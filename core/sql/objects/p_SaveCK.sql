-- Head of a sale, sales return or exchange: the cost of the document from its journal
-- lines, the customer's balance, the receipt record, the held sale or sales order it
-- continues, the sale a return was made from, the removal of the work lines, and the
-- head row. Called after the journal lines.
create or replace function p_SaveCK(
  a_id varchar, a_Date_Time varchar, a_C_id varchar, a_C_Name varchar, a_W_Name varchar,
  a_InvoiceNO varchar, a_YS_je numeric, a_SS_je numeric, a_YH_je numeric, a_Personnel_Name varchar,
  a_bz varchar, a_dj_zt int, a_Settlement varchar, a_SS numeric, a_sm varchar, a_HK_Date_Time varchar,
  a_YH numeric, a_FK_xj numeric, a_FK_czk numeric, a_FK_xyk numeric, a_FK_djq numeric, a_U_Name varchar,
  a_XS_CB numeric, a_Chain_ID varchar, a_th_id varchar, a_YFK_JE numeric, a_Temp_ID varchar, a_XSDD_ID varchar)
returns void
language plpgsql as $$
declare
  v_debt numeric(19,4);
  v_cost numeric(19,4);
begin
  -- (the number as a sub-select, here and below: one plan serves every document;
  -- planned for each number, the statement was planned again at every posting)
  select coalesce(sum(coalesce(CB_JE, Cb * Sl)), 0) into v_cost from StockChange where id = (select a_id);

  v_debt := coalesce(a_YS_je, 0) - coalesce(a_SS_je, 0) - coalesce(a_YH_je, 0) - coalesce(a_YFK_JE, 0);
  if v_debt <> 0 then
    update CustomerBasic set C_Money = coalesce(C_Money, 0) + v_debt where C_ID = a_C_id;
  end if;
  if coalesce(a_YFK_JE, 0) <> 0 then
    update CustomerBasic set C_Money = coalesce(C_Money, 0) + a_YFK_JE where C_ID = a_C_id;
  end if;

  if coalesce(a_SS_je, 0) <> 0 then
    insert into KhFk (Fk_ID, Date_Time, Fk_je, Settlement, FkTo_ID, zt, C_id, C_Name, Yh_je, Personnel_Name)
    values (a_id, a_Date_Time, a_SS_je, a_Settlement, a_id, a_dj_zt, a_C_id, a_C_Name, a_YH_je, a_Personnel_Name);
  end if;

  perform p_ReduceHeld(a_id, array[a_Temp_ID, a_XSDD_ID]);

  if coalesce(a_th_id, '') <> '' then
    update PJ_CK set TH_Zt = 1 where id = a_th_id;
  end if;

  perform p_Delete_T_Table(a_id);

  -- The head last: its insert moves the settlement account's running balance and
  -- holds that account's row lock until commit, so every other write of the document
  -- is done before the lock is taken and the lock is held as briefly as possible.
  -- (The customer's row is locked before the account's, as a reversal locks them.)
  insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name, bz,
                     Dj_zt, Settlement, SS, sm, HK_Date_Time, YH, FK_Xj, U_Name, XS_CB, Chain_ID,
                     FK_Czk, FK_Xyk, FK_Djq, YFK_JE)
  values (a_id, a_Date_Time, a_C_id, a_C_Name, a_W_Name, a_InvoiceNO, a_YS_je, a_SS_je, a_YH_je, a_Personnel_Name, a_bz,
          a_dj_zt, a_Settlement, a_SS, a_sm, a_HK_Date_Time, a_YH, a_FK_xj, a_U_Name, v_cost, a_Chain_ID,
          a_FK_czk, a_FK_xyk, a_FK_djq, a_YFK_JE);
end $$;
