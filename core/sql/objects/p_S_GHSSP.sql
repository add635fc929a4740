-- Goods bought from (and returned to) this supplier before, newest first.
-- zt is accepted for the callers and not used.
create or replace function p_S_GHSSP(in_dw_name text, in_zt int)
returns table(P_ID text, P_Name text, Date_Time text, dj numeric, sl numeric, zje numeric, bz text)
language plpgsql stable as $kv$
begin
  return query
    select c.P_ID::text, p.P_Name::text, c.Date_Time::text, c.Dj::numeric(19,4), c.Sl::numeric(19,4), kv_LineAmount(c.Dj, c.Sl)::numeric(19,4), c.bz::text
    from StockChange c left join PartBasic p on p.P_ID = c.P_ID
    where c.Zt in (2, 3) and c.DW_Name = $1
    order by c.Date_Time desc, c.Auto_ID desc;
end
$kv$;
GO
