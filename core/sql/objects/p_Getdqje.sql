-- Running balance of every settlement account. Each write to a table that the balance
-- sums (purchase and sales heads, opening amounts, cash and bank entries, expenses and
-- income, member top-ups) moves the account's row in the same transaction, under the
-- row's lock, so reading a balance never re-sums the account's history.
create table if not exists Settlement_Balance (
  Settlement varchar(100) primary key,
  Balance numeric(19,4) not null default 0
)
GO
-- Adds an amount to an account's balance and returns the new balance.
create or replace function p_Settlement_Balance_Add(a_Settlement varchar, a_je numeric)
returns numeric
language plpgsql as $$
declare
  v numeric(19,4);
begin
  if a_Settlement is null then
    return 0;
  end if;
  insert into Settlement_Balance (Settlement, Balance) values (a_Settlement, coalesce(a_je, 0))
  on conflict (Settlement) do update set Balance = Settlement_Balance.Balance + excluded.Balance
  returning Balance into v;
  return v;
end $$;
GO
-- Moves the balances for a changed row: takes the old row's amount off its account
-- and puts the new row's amount on its account.
create or replace function p_Settlement_Balance_Move(a_old_acct varchar, a_old_je numeric,
                                                     a_new_acct varchar, a_new_je numeric)
returns void
language plpgsql as $$
begin
  if a_old_acct is not distinct from a_new_acct then
    if coalesce(a_new_je, 0) - coalesce(a_old_je, 0) <> 0 then
      perform p_Settlement_Balance_Add(a_new_acct, coalesce(a_new_je, 0) - coalesce(a_old_je, 0));
    end if;
  else
    if coalesce(a_old_je, 0) <> 0 then
      perform p_Settlement_Balance_Add(a_old_acct, -coalesce(a_old_je, 0));
    end if;
    perform p_Settlement_Balance_Add(a_new_acct, coalesce(a_new_je, 0));
  end if;
end $$;
GO
-- What a sales head moves its settlement account by: its received amount SS, except
-- a counter receipt ("LS", kind 1), which moves it by the money the customer paid:
-- its cash part FK_Xj and its bank-card part FK_Xyk. Stored value was money when the
-- card was topped up (the top-up moved the account then), and vouchers and points
-- are no money received.
drop function if exists kv_CkAccountAmount(varchar, int, numeric, numeric)
GO
create or replace function kv_CkAccountAmount(a_id varchar, a_dj_zt int, a_ss numeric, a_fk_xj numeric, a_fk_xyk numeric)
returns numeric
language sql immutable as $$
  select case when left(coalesce(a_id, ''), 2) = 'LS' and a_dj_zt = 1 then coalesce(a_fk_xj, 0) + coalesce(a_fk_xyk, 0)
              else coalesce(a_ss, 0) end
$$
GO
create or replace function t_balance_pj_ck() returns trigger
language plpgsql as $$
begin
  if tg_op = 'DELETE' then
    perform p_Settlement_Balance_Move(old.Settlement, kv_CkAccountAmount(old.id, old.Dj_zt, old.SS, old.FK_Xj, old.FK_Xyk), null, 0);
    return old;
  end if;
  perform p_Settlement_Balance_Move(old.Settlement, kv_CkAccountAmount(old.id, old.Dj_zt, old.SS, old.FK_Xj, old.FK_Xyk),
                                    new.Settlement, kv_CkAccountAmount(new.id, new.Dj_zt, new.SS, new.FK_Xj, new.FK_Xyk));
  return new;
end $$;
GO
drop trigger if exists balance_pj_ck on PJ_CK
GO
create trigger balance_pj_ck after delete or update of SS, FK_Xj, FK_Xyk, Settlement on PJ_CK
  for each row execute function t_balance_pj_ck()
GO
create or replace function t_balance_pj_rk() returns trigger
language plpgsql as $$
begin
  if tg_op = 'DELETE' then
    perform p_Settlement_Balance_Move(old.Settlement, -old.SF, null, 0);
    return old;
  end if;
  perform p_Settlement_Balance_Move(old.Settlement, -old.SF, new.Settlement, -new.SF);
  return new;
end $$;
GO
drop trigger if exists balance_pj_rk on PJ_RK
GO
create trigger balance_pj_rk after delete or update of SF, Settlement on PJ_RK
  for each row execute function t_balance_pj_rk()
GO
create or replace function t_balance_settlement() returns trigger
language plpgsql as $$
begin
  if tg_op = 'INSERT' then
    perform p_Settlement_Balance_Add(new.Settlement, coalesce(new.S_Money, 0));
    return new;
  elsif tg_op = 'DELETE' then
    perform p_Settlement_Balance_Move(old.Settlement, old.S_Money, null, 0);
    return old;
  end if;
  perform p_Settlement_Balance_Move(old.Settlement, old.S_Money, new.Settlement, new.S_Money);
  return new;
end $$;
GO
drop trigger if exists balance_settlement on Settlement
GO
create trigger balance_settlement after insert or delete or update of S_Money, Settlement on Settlement
  for each row execute function t_balance_settlement()
GO
create or replace function t_balance_xj_yh_jl() returns trigger
language plpgsql as $$
begin
  if tg_op = 'INSERT' then
    perform p_Settlement_Balance_Add(new.mc, coalesce(new.je, 0));
    return new;
  elsif tg_op = 'DELETE' then
    perform p_Settlement_Balance_Move(old.mc, old.je, null, 0);
    return old;
  end if;
  perform p_Settlement_Balance_Move(old.mc, old.je, new.mc, new.je);
  return new;
end $$;
GO
drop trigger if exists balance_xj_yh_jl on Xj_Yh_jl
GO
create trigger balance_xj_yh_jl after insert or delete or update of je, mc on Xj_Yh_jl
  for each row execute function t_balance_xj_yh_jl()
GO
-- expenses (zt 0) leave the account, other income (zt 1) enters it
create or replace function t_balance_fy_sr_jl() returns trigger
language plpgsql as $$
declare
  v_old numeric := 0;
  v_new numeric := 0;
begin
  if tg_op in ('UPDATE', 'DELETE') then
    v_old := case old.zt when 0 then -coalesce(old.je, 0) when 1 then coalesce(old.je, 0) else 0 end;
  end if;
  if tg_op in ('UPDATE', 'INSERT') then
    v_new := case new.zt when 0 then -coalesce(new.je, 0) when 1 then coalesce(new.je, 0) else 0 end;
  end if;
  if tg_op = 'INSERT' then
    perform p_Settlement_Balance_Add(new.Settlement, v_new);
    return new;
  elsif tg_op = 'DELETE' then
    perform p_Settlement_Balance_Move(old.Settlement, v_old, null, 0);
    return old;
  end if;
  perform p_Settlement_Balance_Move(old.Settlement, v_old, new.Settlement, v_new);
  return new;
end $$;
GO
drop trigger if exists balance_fy_sr_jl on Fy_Sr_jl
GO
create trigger balance_fy_sr_jl after insert or delete or update of je, zt, Settlement on Fy_Sr_jl
  for each row execute function t_balance_fy_sr_jl()
GO
create or replace function t_balance_m_money() returns trigger
language plpgsql as $$
begin
  if tg_op = 'DELETE' then
    perform p_Settlement_Balance_Move(old.Settlement, old.M_M_Money, null, 0);
    return old;
  end if;
  perform p_Settlement_Balance_Move(old.Settlement, old.M_M_Money, new.Settlement, new.M_M_Money);
  return new;
end $$;
GO
drop trigger if exists balance_m_money on M_Money
GO
create trigger balance_m_money after delete or update of M_M_Money, Settlement on M_Money
  for each row execute function t_balance_m_money()
GO
-- Stamps on a new top-up the balance of its settlement account after it, moving the
-- account's running balance by the money received (never the bonus) in the same
-- statement, as the sales heads do.
create or replace function t_insert_mm_dqje() returns trigger
language plpgsql as $$
begin
  if new.Settlement is null then
    new.dqje := 0;
  else
    new.dqje := p_Settlement_Balance_Add(new.Settlement, coalesce(new.M_M_Money, 0));
  end if;
  return new;
end $$;
GO
drop trigger if exists insert_MM_dqje on M_Money
GO
create trigger insert_MM_dqje before insert on M_Money
  for each row execute function t_insert_mm_dqje()
GO
-- Brings every balance row in line with the rows that exist when this is installed.
create or replace function p_Settlement_Balance_Rebuild()
returns void
language plpgsql as $$
begin
  lock table Settlement_Balance in exclusive mode;
  update Settlement_Balance set Balance = 0;
  insert into Settlement_Balance (Settlement, Balance)
  select acct, coalesce(sum(je), 0) from (
    select Settlement as acct, -coalesce(SF, 0) as je from PJ_RK
    union all select Settlement, kv_CkAccountAmount(id, Dj_zt, SS, FK_Xj, FK_Xyk) from PJ_CK
    union all select Settlement, coalesce(S_Money, 0) from Settlement
    union all select mc, coalesce(je, 0) from Xj_Yh_jl
    union all select Settlement, case zt when 0 then -coalesce(je, 0) when 1 then coalesce(je, 0) else 0 end from Fy_Sr_jl
    union all select Settlement, coalesce(M_M_Money, 0) from M_Money
  ) t
  where acct is not null
  group by acct
  on conflict (Settlement) do update set Balance = excluded.Balance;
end $$;
GO
select p_Settlement_Balance_Rebuild()
GO
-- Balance of a settlement account: purchases paid out of it subtracted, sales received
-- into it, its opening amount, cash and bank entries, expenses subtracted and income
-- added, member top-ups. An unknown account has the balance 0.
create or replace function p_Getdqje(a_Settlement varchar, out je numeric)
language plpgsql as $$
begin
  select b.Balance into je from Settlement_Balance b where b.Settlement = a_Settlement;
  je := coalesce(je, 0);
end $$;
