-- Posted purchase receipts of the branch to return goods from, oldest first.
-- Filters as the held-document list: number, supplier and handler contained-in
-- searches, and the day range when rqzt is 1.
create or replace function p_OpenTemp2(in_id text, in_Provide_Name text, in_Personnel_Name text, in_rqzt int, in_rq1 text, in_rq2 text,
  in_Chain_ID text)
returns table(id text, Date_Time text, Provide_id text, Provide_Name text, W_Name text, InvoiceNO text, YF_je numeric,
  SF_je numeric, YH_je numeric, qk numeric, Personnel_Name text, Settlement text, bz text, Dj_zt int, th_zt int)
language plpgsql stable as $kv$
declare
  v_sql text;
begin
  v_sql := 'select r.id::text, r.Date_Time::text, r.Provide_id::text, r.Provide_Name::text, r.W_Name::text,'
    ' r.InvoiceNO::text, r.YF_je::numeric(19,4), r.SF_je::numeric(19,4), r.YH_je::numeric(19,4),'
    ' (coalesce(r.YF_je, 0) - coalesce(r.SF_je, 0) - coalesce(r.YH_je, 0))::numeric(19,4), r.Personnel_Name::text,'
    ' r.Settlement::text, r.bz::text, r.Dj_zt::int, r.TH_Zt::int'
    ' from PJ_RK r where r.Dj_zt = 1 and coalesce(r.Chain_ID, '''') = coalesce($7, '''')';
  if coalesce($1, '') <> '' then v_sql := v_sql || ' and r.id ilike $1'; end if;
  if coalesce($2, '') <> '' then v_sql := v_sql || ' and r.Provide_Name ilike $2'; end if;
  if coalesce($3, '') <> '' then v_sql := v_sql || ' and r.Personnel_Name ilike $3'; end if;
  if coalesce($4, 0) = 1 then v_sql := v_sql || ' and left(r.Date_Time, 10) between $5 and $6'; end if;
  v_sql := v_sql || ' order by r.Date_Time, r.id';
  return query execute v_sql using
    '%' || replace(replace(replace(coalesce($1, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%',
    '%' || replace(replace(replace(coalesce($2, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%',
    '%' || replace(replace(replace(coalesce($3, ''), '\', '\\'), '%', '\%'), '_', '\_') || '%',
    $4, coalesce($5, ''), coalesce($6, ''), $7;
end
$kv$;
GO
