-- Stamps on a new PJ_CK head the balance of its settlement account after the head,
-- moving the account's running balance by the head's SS (a counter receipt: the money
-- paid in cash and by bank card, kv_CkAccountAmount) in the same statement.
create or replace function t_insert_ck_dqje() returns trigger
language plpgsql as $$
begin
  if new.Settlement is null then
    new.dqje := 0;
  else
    new.dqje := p_Settlement_Balance_Add(new.Settlement, kv_CkAccountAmount(new.id, new.Dj_zt, new.SS, new.FK_Xj, new.FK_Xyk));
  end if;
  return new;
end $$;
GO
drop trigger if exists insert_CK_dqje on PJ_CK
GO
create trigger insert_CK_dqje before insert on PJ_CK
  for each row execute function t_insert_ck_dqje()
