-- Movements of one goods in the days rq1..rq2 of branch Chain_ID (warehouse W_Name
-- when given), oldest first. zt 1..5: that kind; 6: transfers (7, 8); 7: losses (9);
-- 8: overflows (10); 9: splits (11, 12); 10: bundles (13, 14); other values: all.
create or replace function p_S_KcMx(in_W_Name text, in_P_ID text, in_rq1 text, in_rq2 text, in_zt int, in_Chain_ID text)
returns table(id text, zt int, ztsm text, P_ID text, p_name text, sj numeric, KC_sl numeric, Cb numeric, Date_Time text,
  T_P_Unit text, U_Name text, W_Name text, Personnel_Name text, Settlement text, bz text, zje numeric, rsl numeric,
  csl numeric)
language plpgsql stable as $kv$
declare
  v_kinds int[];
begin
  v_kinds := case when $5 between 1 and 5 then array[$5] when $5 = 6 then array[7, 8] when $5 = 7 then array[9]
                  when $5 = 8 then array[10] when $5 = 9 then array[11, 12] when $5 = 10 then array[13, 14] else null end;
  return query
    select c.id::text, c.Zt::int, c.Ztsm::text, c.P_ID::text, p.P_Name::text, (c.Dj * coalesce(c.dzl, 1))::numeric(19,4),
           c.KC_sl::numeric(19,4), c.Cb::numeric(19,4), c.Date_Time::text, c.T_P_Unit::text, c.U_Name::text, c.W_Name::text,
           c.Personnel_Name::text, c.Settlement::text, c.bz::text, kv_LineAmount(c.Dj, abs(c.Sl), c.dzl)::numeric(19,4),
           (case when c.Zt in (1, 2, 5, 8, 10, 12, 13) then abs(c.Sl) else 0 end)::numeric(19,4),
           (case when c.Zt in (3, 6, 7, 9, 11, 14) then abs(c.Sl) when c.Zt = 4 then c.Sl else 0 end)::numeric(19,4)
    from StockChange c join PartBasic p on p.P_ID = c.P_ID
    where c.P_ID = $2 and left(c.Date_Time, 10) between $3 and $4
      and coalesce(c.Chain_ID, '') = coalesce($6, '')
      and (coalesce($1, '') = '' or c.W_Name = $1)
      and (v_kinds is null or c.Zt = any(v_kinds))
    order by c.Date_Time, c.Auto_ID;
end
$kv$;
GO
