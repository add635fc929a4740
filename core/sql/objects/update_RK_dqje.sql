-- After an update that sets SF, stamps the head with its account's balance (the
-- balance row has already been moved by the update's own balance trigger). The stamp
-- sets neither SF nor Settlement, so it does not fire again.
create or replace function t_update_rk_dqje() returns trigger
language plpgsql as $$
begin
  update PJ_RK set dqje = (select je from p_Getdqje(new.Settlement)) where id = new.id;
  return new;
end $$;
GO
drop trigger if exists update_RK_dqje on PJ_RK
GO
create trigger update_RK_dqje after update of SF on PJ_RK
  for each row execute function t_update_rk_dqje()
