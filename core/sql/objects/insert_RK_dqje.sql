-- Stamps on a new PJ_RK head the balance of its settlement account after the head,
-- moving the account's running balance by the head's SF in the same statement.
create or replace function t_insert_rk_dqje() returns trigger
language plpgsql as $$
begin
  if new.Settlement is null then
    new.dqje := 0;
  else
    new.dqje := p_Settlement_Balance_Add(new.Settlement, -coalesce(new.SF, 0));
  end if;
  return new;
end $$;
GO
drop trigger if exists insert_RK_dqje on PJ_RK
GO
create trigger insert_RK_dqje before insert on PJ_RK
  for each row execute function t_insert_rk_dqje()
