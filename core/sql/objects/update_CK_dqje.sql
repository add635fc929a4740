-- After an update that sets SS, stamps the head with its account's balance (the
-- balance row has already been moved by the update's own balance trigger). The stamp
-- sets neither SS nor Settlement, so it does not fire again.
create or replace function t_update_ck_dqje() returns trigger
language plpgsql as $$
begin
  update PJ_CK set dqje = (select je from p_Getdqje(new.Settlement)) where id = new.id;
  return new;
end $$;
GO
drop trigger if exists update_CK_dqje on PJ_CK
GO
create trigger update_CK_dqje after update of SS on PJ_CK
  for each row execute function t_update_ck_dqje()
