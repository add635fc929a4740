-- Replaces the split (or bundle) recipe of kind zt of goods P_ID by the component
-- lines of document id.
create or replace function p_SaveCfKb(in_P_ID text, in_zt int, in_id text)
returns void
language plpgsql as $kv$
begin
  delete from CfKb k where k.P_ID_1 = $1 and k.ZT = $2;
  insert into CfKb (P_ID_1, P_ID_2, sl, ZT)
    select $1, t.P_ID, t.SL, $2 from T_Table t where t.id = $3 order by t.Auto_ID;
end
$kv$;
GO
