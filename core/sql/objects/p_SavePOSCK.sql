-- Head of a counter sale: the head row with the points, the member's points, stored
-- value, spending and automatic type upgrade, the removal of a retrieved held sale;
-- a_XS_CB is the sale's cost. Customer balances and receipt records are not touched
-- by a counter sale. (p_SavePOSCK below takes the cost from the journal lines first;
-- the one-call posting, which has just costed the lines, calls this directly.)
-- The member's row is read for update before it is changed: stored value or points
-- the member no longer has (another counter spent them meanwhile) refuse the sale
-- (KV028, KV029). A receipt replayed from an offline file (kv.replay) was paid
-- already and is never refused.
create or replace function kv_CounterHead(
  a_id varchar, a_Date_Time varchar, a_C_id varchar, a_C_Name varchar, a_W_Name varchar,
  a_InvoiceNO varchar, a_YS_je numeric, a_SS_je numeric, a_YH_je numeric, a_Personnel_Name varchar,
  a_bz varchar, a_dj_zt int, a_Settlement varchar, a_SS numeric, a_sm varchar, a_HK_Date_Time varchar,
  a_YH numeric, a_FK_xj numeric, a_FK_czk numeric, a_FK_xyk numeric, a_FK_djq numeric, a_U_Name varchar,
  a_XS_CB numeric, a_Chain_ID varchar, a_th_id varchar, a_bcjf int, a_FK_JF numeric, a_XF_JF int, a_temp_id varchar)
returns void
language plpgsql as $$
declare
  v_zdsj int;
  v_consume numeric(19,4);
  v_type varchar;
  v_money numeric(19,4);
  v_points int;
begin
  if coalesce(a_C_id, '') <> '' then
    select M_Money, M_Integral into v_money, v_points from Member where M_ID = a_C_id for update;
    if coalesce(current_setting('kv.replay', true), '') <> 'on' then
      if coalesce(a_FK_czk, 0) > 0 and coalesce(v_money, 0) < a_FK_czk then
        raise exception using errcode = 'KV028', message = a_C_id;
      end if;
      if coalesce(a_XF_JF, 0) > 0 and coalesce(v_points, 0) < a_XF_JF then
        raise exception using errcode = 'KV029', message = a_C_id;
      end if;
    end if;
    update Member
       set M_Integral = coalesce(M_Integral, 0) + coalesce(a_bcjf, 0) - coalesce(a_XF_JF, 0),
           M_Money = coalesce(M_Money, 0) - coalesce(a_FK_czk, 0),
           M_Consume = coalesce(M_Consume, 0) + coalesce(a_SS_je, 0),
           End_Rq = a_Date_Time
     where M_ID = a_C_id
    returning zdsj, M_Consume into v_zdsj, v_consume;
    if coalesce(v_zdsj, 0) = 1 then
      select M_T_Name into v_type from Member_Type
       where sx < v_consume and xx > v_consume
       order by id desc limit 1;
      if v_type is not null then
        update Member set M_Type = v_type where M_ID = a_C_id;
      end if;
    end if;
  end if;

  if coalesce(a_temp_id, '') <> '' then
    delete from TempSheet where id = a_temp_id;
  end if;
  if coalesce(a_th_id, '') <> '' then
    update PJ_CK set TH_Zt = 1 where id = a_th_id;
  end if;
  -- The head last: its insert moves the settlement account's running balance and
  -- holds that account's row lock until commit, so every other write of the sale is
  -- done before the lock is taken and the lock is held as briefly as possible.
  -- (a receipt uploaded from an offline file brings its key: kv.pos_key, set by
  -- kv_PosReceiptClaim in the same transaction)
  insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name, bz,
                     Dj_zt, Settlement, SS, sm, HK_Date_Time, YH, FK_Xj, U_Name, XS_CB, Chain_ID,
                     FK_Czk, FK_Xyk, FK_Djq, jf, FK_JF, XF_JF, POS_Key)
  values (a_id, a_Date_Time, a_C_id, a_C_Name, a_W_Name, a_InvoiceNO, a_YS_je, a_SS_je, a_YH_je, a_Personnel_Name, a_bz,
          a_dj_zt, a_Settlement, a_SS, a_sm, a_HK_Date_Time, a_YH, a_FK_xj, a_U_Name, a_XS_CB, a_Chain_ID,
          a_FK_czk, a_FK_xyk, a_FK_djq, a_bcjf, a_FK_JF, a_XF_JF, nullif(current_setting('kv.pos_key', true), ''));
end $$;
GO
-- A counter sale's head after its lines: the cost of the sale from its journal lines
-- (which also get the counter's branch), the removal of the work lines, then the head.
-- a_lines_handed: the posting handed the lines to p_PostLines in the call, so none of
-- them waits in the work table and there is nothing of this sale to remove there.
drop function if exists p_SavePOSCK(varchar, varchar, varchar, varchar, varchar, varchar, numeric, numeric, numeric,
                                    varchar, varchar, int, varchar, numeric, varchar, varchar, numeric, numeric,
                                    numeric, numeric, numeric, varchar, numeric, varchar, varchar, int, numeric, int,
                                    varchar)
GO
create or replace function p_SavePOSCK(
  a_id varchar, a_Date_Time varchar, a_C_id varchar, a_C_Name varchar, a_W_Name varchar,
  a_InvoiceNO varchar, a_YS_je numeric, a_SS_je numeric, a_YH_je numeric, a_Personnel_Name varchar,
  a_bz varchar, a_dj_zt int, a_Settlement varchar, a_SS numeric, a_sm varchar, a_HK_Date_Time varchar,
  a_YH numeric, a_FK_xj numeric, a_FK_czk numeric, a_FK_xyk numeric, a_FK_djq numeric, a_U_Name varchar,
  a_XS_CB numeric, a_Chain_ID varchar, a_th_id varchar, a_bcjf int, a_FK_JF numeric, a_XF_JF int, a_temp_id varchar,
  a_lines_handed boolean default false)
returns void
language plpgsql as $$
declare
  v_cost numeric(19,4);
  v_chain boolean;
begin
  -- (the number as a sub-select: one plan serves every document; planned for each
  -- number, the statement was planned again at every posting)
  -- the lines' cost, and whether any line still lacks the branch (a posting that
  -- wrote it with the lines leaves nothing to update)
  select coalesce(sum(coalesce(CB_JE, Cb * Sl)), 0), coalesce(bool_or(Chain_ID is distinct from coalesce(a_Chain_ID, '')), false)
    into v_cost, v_chain
    from StockChange where id = (select a_id);
  if v_chain then
    update StockChange set Chain_ID = coalesce(a_Chain_ID, '') where id = (select a_id);
  end if;

  if not coalesce(a_lines_handed, false) then
    perform p_Delete_T_Table(a_id);
  end if;
  perform kv_CounterHead(a_id, a_Date_Time, a_C_id, a_C_Name, a_W_Name, a_InvoiceNO, a_YS_je, a_SS_je, a_YH_je,
                         a_Personnel_Name, a_bz, a_dj_zt, a_Settlement, a_SS, a_sm, a_HK_Date_Time, a_YH, a_FK_xj,
                         a_FK_czk, a_FK_xyk, a_FK_djq, a_U_Name, v_cost, a_Chain_ID, a_th_id, a_bcjf, a_FK_JF,
                         a_XF_JF, a_temp_id);
end $$;
