-- Clean-up at each back-office login of operator U_Name: the operator's unheld
-- document lines and picker lines, the operator's own stock-count lines never saved
-- (no handler and not posted: a sheet posted without saving keeps its lines),
-- all but the 20 newest recently-used entries, and members whose end day
-- (yyyy-mm-dd) is not later than End_Data are disabled.
create or replace function p_LoginClear(in_U_Name text, in_End_Data text)
returns void
language plpgsql as $kv$
begin
  delete from T_Table t where t.U_Name = $1;
  delete from T_Table1 t where t.U_Name = $1;
  delete from StockPD d where coalesce(d.Personnel_Name, '') = '' and coalesce(d.PDZT, 0) = 0 and d.U_Name = $1;
  delete from Often o where o.zt = 2
    and o.id not in (select r.id from Often r where r.zt = 2 order by r.id desc limit 20);
  update Member m set M_State = 1
    where coalesce(m.End_Data, '') <> '' and left(m.End_Data, 10) <= $2 and coalesce(m.M_State, 0) <> 1;
end
$kv$;
GO
