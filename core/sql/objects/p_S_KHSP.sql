-- Goods sold to (and returned by) this customer before, newest first; the price
-- is net of the line's discount rate. zt is accepted for the callers and not used.
create or replace function p_S_KHSP(in_dw_name text, in_zt int)
returns table(P_ID text, P_Name text, Date_Time text, dj numeric, sl numeric, zje numeric, bz text)
language plpgsql stable as $kv$
begin
  return query
    select c.P_ID::text, p.P_Name::text, c.Date_Time::text, (c.Dj * coalesce(c.dzl, 1))::numeric(19,4), c.Sl::numeric(19,4),
           kv_LineAmount(c.Dj, c.Sl, c.dzl)::numeric(19,4), c.bz::text
    from StockChange c left join PartBasic p on p.P_ID = c.P_ID
    where c.Zt in (4, 5) and c.DW_Name = $1
    order by c.Date_Time desc, c.Auto_ID desc;
end
$kv$;
GO
