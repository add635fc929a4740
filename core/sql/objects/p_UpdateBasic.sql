-- Adds the goods editor's unit, specification and model to their lookup lists when
-- no entry equals them (an empty text is kept as one entry too).
create or replace function p_UpdateBasic(in_P_Unit text, in_P_Type text, in_P_Brand text)
returns void
language plpgsql as $kv$
begin
  insert into P_Unit (P_Unit) select coalesce($1, '') where not exists (select 1 from P_Unit u where u.P_Unit = coalesce($1, ''));
  insert into P_Type (P_Type) select coalesce($2, '') where not exists (select 1 from P_Type u where u.P_Type = coalesce($2, ''));
  insert into P_Brand (P_Brand) select coalesce($3, '') where not exists (select 1 from P_Brand u where u.P_Brand = coalesce($3, ''));
end
$kv$;
GO
