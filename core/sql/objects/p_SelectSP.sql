-- Lines staged in the goods picker for document id, with their goods.
create or replace function p_SelectSP(in_id text)
returns table(Auto_ID int, P_ID text, P_Name text, T_P_Unit text, T_P_Tm text, P_Type text, P_Specifications text,
  P_Brand text, P_Address text, P_TM text, dj numeric, sl numeric, dzl numeric, zje numeric, bz text, P_Costing text,
  P_A_Unit text, Unit_Connec int)
language plpgsql stable as $kv$
begin
  return query
    select t.Auto_ID::int, t.P_ID::text, p.P_Name::text, t.T_P_Unit::text, t.T_P_Tm::text, p.P_Type::text,
           p.P_Specifications::text, p.P_Brand::text, p.P_Address::text, p.P_Tm::text, t.dj::numeric(19,4), t.sl::numeric(19,4),
           coalesce(t.dzl, 1)::numeric(19,4), kv_LineAmount(t.dj, t.sl, t.dzl)::numeric(19,4), t.bz::text, p.P_Costing::text, p.P_A_Unit::text,
           p.Unit_Connec::int
    from T_Table1 t join PartBasic p on p.P_ID = t.P_ID
    where t.id = $1
    order by t.Auto_ID;
end
$kv$;
GO
