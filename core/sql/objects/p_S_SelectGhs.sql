-- Supplier picker: suppliers in use whose code, name, short code or telephone
-- contains the text (case-insensitive, '%' and '_' match themselves).
create or replace function p_S_SelectGhs(in_Provide_id text)
returns table(Provide_id text, Provide_Name text, Provide_NameShort text, Provide_Linkman text, Provide_Tel text,
  Provide_Address text, Provide_Stop smallint, Provide_Money numeric, Provide_BZ text, Provide_Qcje numeric, mr smallint)
language plpgsql stable as $kv$
declare
  v_pat text := '%' || replace(replace(replace(coalesce($1, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%';
begin
  return query
    select g.Provide_id::text, g.Provide_Name::text, g.Provide_NameShort::text, g.Provide_Linkman::text,
           g.Provide_Tel::text, g.Provide_Address::text, g.Provide_Stop::smallint, g.Provide_Money::numeric(19,4),
           g.Provide_BZ::text, g.Provide_Qcje::numeric(19,4), g.mr::smallint
    from ProvideBasic g
    where g.Provide_Stop = 0
      and (coalesce($1, '') = '' or g.Provide_id ilike v_pat or g.Provide_Name ilike v_pat
           or g.Provide_NameShort ilike v_pat or g.Provide_Tel ilike v_pat)
    order by g.Provide_id;
end
$kv$;
GO
