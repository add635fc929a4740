-- The usable member (M_State 0) with number M_ID and its type's discount and points
-- rate; no row for an unknown, disabled or typeless member.
create or replace function p_OpenMember(in_M_ID text)
returns table(M_ID text, M_Name text, M_NameShort text, M_Type text, M_Integral int, M_Money numeric, M_Consume numeric,
  M_Pass text, dzl numeric, M_Tel text, M_T_Jf numeric, zdsj smallint)
language plpgsql stable as $kv$
begin
  return query
    select m.M_ID::text, m.M_Name::text, m.M_NameShort::text, m.M_Type::text, m.M_Integral::int, m.M_Money::numeric(19,4),
           m.M_Consume::numeric(19,4), m.M_Pass::text, t.Dzl::numeric(19,4), m.M_Tel::text, t.M_T_Jf::numeric(19,4), m.zdsj::smallint
    from Member m join Member_Type t on t.M_T_Name = m.M_Type
    where m.M_ID = $1 and m.M_State = 0;
end
$kv$;
GO
