-- Component lines of a split or bundle document with their goods; zsl is the
-- component quantity for sl units of the split or bundled goods.
create or replace function p_OpenCFsp(in_id text, in_sl numeric)
returns table(Auto_ID int, P_ID text, P_Name text, P_Unit text, P_Type text, P_Brand text, P_Address text, P_tm text,
  dj numeric, sl numeric, zsl numeric, P_Costing text, Part_SL numeric)
language plpgsql stable as $kv$
begin
  return query
    select t.Auto_ID::int, t.P_ID::text, p.P_Name::text, p.P_Unit::text, p.P_Type::text, p.P_Brand::text,
           p.P_Address::text, p.P_Tm::text, t.DJ::numeric(19,4), t.SL::numeric(19,4), (t.SL * coalesce($2, 0))::numeric(19,4),
           p.P_Costing::text, t.Part_SL::numeric(19,4)
    from T_Table t join PartBasic p on p.P_ID = t.P_ID
    where t.id = $1
    order by t.Auto_ID;
end
$kv$;
GO
