-- Adds (a_id 0) or changes an item; returns its id. A changed name is carried into
-- the records of the item's own kind that bear the old one.
create or replace function p_MoneyItemSave(a_id int, a_zt int, a_mc varchar, a_bz varchar)
returns int
language plpgsql as $$
declare
  v_name varchar := trim(coalesce(a_mc, ''));
  v_old varchar;
  v_id int;
begin
  if coalesce(a_id, 0) = 0 then
    -- the index decides under concurrent adds; this covers a database without it
    if exists (select 1 from Fy_Sr where zt = a_zt and upper(trim(mc)) = upper(v_name)) then
      raise exception using errcode = 'KV060', message = kv_MoneyKindWord(a_zt);
    end if;
    begin
      insert into Fy_Sr (mc, zt, bz) values (v_name, a_zt, a_bz) returning id into v_id;
    exception when unique_violation then
      raise exception using errcode = 'KV060', message = kv_MoneyKindWord(a_zt);
    end;
    return v_id;
  end if;
  select mc into v_old from Fy_Sr where id = a_id and zt = a_zt for update;
  if not found then
    raise exception using errcode = 'KV062', message = a_id::text;
  end if;
  -- a changed name may not be that of any other item, of either kind
  if exists (select 1 from Fy_Sr where id <> a_id and upper(trim(mc)) = upper(v_name)) then
    raise exception using errcode = 'KV060', message = kv_MoneyKindWord(a_zt);
  end if;
  begin
    update Fy_Sr set mc = v_name, bz = a_bz where id = a_id;
  exception when unique_violation then
    raise exception using errcode = 'KV060', message = kv_MoneyKindWord(a_zt);
  end;
  if v_old is distinct from v_name then
    update Fy_Sr_jl set mc = v_name where mc = v_old and zt = a_zt;
  end if;
  return a_id;
end $$;
