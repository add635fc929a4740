-- The kind word of Fy_Sr.zt / Fy_Sr_jl.zt.
create or replace function kv_MoneyKindWord(a_zt int)
returns varchar
language sql immutable as $$
  select case when a_zt = 1 then '收入' else '费用' end
$$
