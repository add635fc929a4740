-- Loads the recipe of kind zt of goods P_ID as the component lines of document id
-- (price 0), replacing its earlier lines.
create or replace function p_OpenCfKb(in_P_ID text, in_id text, in_U_Name text, in_zt int)
returns void
language plpgsql as $kv$
begin
  delete from T_Table t where t.id = $2;
  insert into T_Table (id, P_ID, SL, DJ, U_Name)
    select $2, k.P_ID_2, k.sl, 0, $3 from CfKb k where k.P_ID_1 = $1 and k.ZT = $4 order by k.id;
end
$kv$;
GO
