-- Deletes an item that no record (of either kind) names.
create or replace function p_MoneyItemDelete(a_id int)
returns void
language plpgsql as $$
declare
  v_name varchar;
  v_zt int;
begin
  select mc, zt into v_name, v_zt from Fy_Sr where id = a_id for update;
  if not found then
    return;
  end if;
  if exists (select 1 from Fy_Sr_jl where mc = v_name) then
    raise exception using errcode = 'KV061', message = kv_MoneyKindWord(v_zt);
  end if;
  delete from Fy_Sr where id = a_id;
end $$;
