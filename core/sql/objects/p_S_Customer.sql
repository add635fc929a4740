-- Customer search: customers in use whose code, name or short code contains the
-- text (case-insensitive, '%' and '_' match themselves) and whose type is one of the
-- given type codes (empty = every type), with the type name.
create or replace function p_S_Customer(in_C_ID text, in_C_Type text[])
returns table(NoteName text, C_ID text, C_Name text, C_NameShort text, C_Type text, C_Linkman text, C_Tel text,
  C_Address text, C_ZT text, C_Stop smallint, C_Money numeric, C_Birthday text, C_BZ text, Customer_Qcje numeric,
  xszk numeric, C_Personnel_Name text)
language plpgsql stable as $kv$
declare
  v_pat text := '%' || replace(replace(replace(coalesce($1, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%';
begin
  return query
    select t.NoteName::text, c.C_ID::text, c.C_Name::text, c.C_NameShort::text, c.C_Type::text, c.C_Linkman::text,
           c.C_Tel::text, c.C_Address::text, c.C_ZT::text, c.C_Stop::smallint, c.C_Money::numeric(19,4), c.C_Birthday::text,
           c.C_BZ::text, c.Customer_Qcje::numeric(19,4), c.xszk::numeric(19,4), c.C_Personnel_Name::text
    from CustomerBasic c left join Customer_Type t on t.Child_Num = c.C_Type
    where c.C_Stop = 0
      and (coalesce($1, '') = '' or c.C_ID ilike v_pat or c.C_Name ilike v_pat or c.C_NameShort ilike v_pat)
      and (coalesce(cardinality($2), 0) = 0 or c.C_Type = any($2))
    order by c.C_ID;
end
$kv$;
GO
