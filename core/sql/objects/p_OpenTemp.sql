-- Held documents of kind zt, one row per document, newest first. The number,
-- partner and handler texts are contained-in searches (case-insensitive, '%' and '_'
-- match themselves); rqzt 1 limits the days to rq1..rq2; SaveZT 0 lists open
-- documents only; the branch always applies.
create or replace function p_OpenTemp(in_zt int, in_id text, in_Provide_Name text, in_Personnel_Name text, in_rqzt int, in_rq1 text,
  in_rq2 text, in_SaveZT int, in_Chain_ID text)
returns table(id text, W_Name text, Provide_id text, Provide_Name text, Date_Time text, Personnel_Name text,
  InvoiceNO text, SaveZT int, dj_bz text, zje numeric, zsl numeric)
language plpgsql stable as $kv$
declare
  v_sql text;
begin
  v_sql := 'select s.id::text, s.W_Name::text, s.Provide_id::text, s.Provide_Name::text, s.Date_Time::text,'
    ' s.Personnel_Name::text, s.InvoiceNO::text, s.SaveZT::int, s.dj_bz::text,'
    ' coalesce(sum(kv_LineAmount(s.dj, abs(s.sl), s.dzl)), 0)::numeric(19,4), coalesce(sum(abs(s.sl)), 0)::numeric(19,4)'
    ' from TempSheet s where s.zt = $1 and coalesce(s.Chain_ID, '''') = coalesce($9, '''')';
  if coalesce($2, '') <> '' then v_sql := v_sql || ' and s.id ilike $2'; end if;
  if coalesce($3, '') <> '' then v_sql := v_sql || ' and s.Provide_Name ilike $3'; end if;
  if coalesce($4, '') <> '' then v_sql := v_sql || ' and s.Personnel_Name ilike $4'; end if;
  if coalesce($5, 0) = 1 then v_sql := v_sql || ' and left(s.Date_Time, 10) between $6 and $7'; end if;
  if coalesce($8, 0) = 0 then v_sql := v_sql || ' and s.SaveZT = 0'; end if;
  v_sql := v_sql || ' group by s.id, s.W_Name, s.Provide_id, s.Provide_Name, s.Date_Time, s.Personnel_Name, s.InvoiceNO,'
    ' s.SaveZT, s.dj_bz order by s.Date_Time desc, s.id desc';
  return query execute v_sql using $1,
    '%' || replace(replace(replace(coalesce($2, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%',
    '%' || replace(replace(replace(coalesce($3, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%',
    '%' || replace(replace(replace(coalesce($4, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%',
    $5, coalesce($6, ''), coalesce($7, ''), $8, $9;
end
$kv$;
GO
