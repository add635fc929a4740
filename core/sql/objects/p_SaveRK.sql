-- Head of a purchase receipt or purchase return: the supplier's balance, the payment
-- record, the held receipt or order it continues, the receipt a return was made from,
-- the removal of the work lines, and the head row. Called after the journal lines.
create or replace function p_SaveRK(
  a_id varchar, a_Date_Time varchar, a_Provide_id varchar, a_Provide_Name varchar, a_W_Name varchar,
  a_InvoiceNO varchar, a_YF_je numeric, a_SF_je numeric, a_YH_je numeric, a_Personnel_Name varchar,
  a_bz varchar, a_dj_zt int, a_Settlement varchar, a_SF numeric, a_Sm varchar, a_YH numeric,
  a_U_Name varchar, a_Chain_ID varchar, a_TH_id varchar, a_YFK_JE numeric, a_Temp_ID varchar, a_CGDD_ID varchar)
returns void
language plpgsql as $$
declare
  v_debt numeric(19,4);
begin
  v_debt := coalesce(a_YF_je, 0) - coalesce(a_SF_je, 0) - coalesce(a_YH_je, 0) - coalesce(a_YFK_JE, 0);
  if v_debt <> 0 then
    update ProvideBasic set Provide_Money = coalesce(Provide_Money, 0) + v_debt where Provide_id = a_Provide_id;
  end if;
  if coalesce(a_YFK_JE, 0) <> 0 then
    update ProvideBasic set Provide_Money = coalesce(Provide_Money, 0) + a_YFK_JE where Provide_id = a_Provide_id;
  end if;

  if coalesce(a_SF_je, 0) <> 0 then
    insert into GhsFk (Fk_ID, Date_Time, Fk_je, Settlement, FkTo_ID, zt, Provide_id, Provide_Name, Yh_je, Personnel_Name)
    values (a_id, a_Date_Time, a_SF_je, a_Settlement, a_id, a_dj_zt, a_Provide_id, a_Provide_Name, a_YH_je, a_Personnel_Name);
  end if;

  -- a held receipt and a purchase order lose what this document takes over
  perform p_ReduceHeld(a_id, array[a_Temp_ID, a_CGDD_ID]);

  if coalesce(a_TH_id, '') <> '' then
    update PJ_RK set TH_Zt = 1 where id = a_TH_id;
  end if;

  perform p_Delete_T_Table(a_id);

  -- The head last: its insert moves the settlement account's running balance and
  -- holds that account's row lock until commit, so every other write of the document
  -- is done before the lock is taken and the lock is held as briefly as possible.
  -- (The supplier's row is locked before the account's, as a reversal locks them.)
  insert into PJ_RK (id, Date_Time, Provide_id, Provide_Name, W_Name, InvoiceNO, YF_je, SF_je, YH_je,
                     Personnel_Name, bz, Dj_zt, Settlement, SF, Sm, YH, U_Name, Chain_ID, YFK_JE)
  values (a_id, a_Date_Time, a_Provide_id, a_Provide_Name, a_W_Name, a_InvoiceNO, a_YF_je, a_SF_je, a_YH_je,
          a_Personnel_Name, a_bz, a_dj_zt, a_Settlement, a_SF, a_Sm, a_YH, a_U_Name, a_Chain_ID, a_YFK_JE);
end $$;
