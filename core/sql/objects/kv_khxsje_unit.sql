-- The customer's last sale price (khxsje.je) is in the unit of the sale line it came
-- from; T_P_Unit keeps that unit beside it, so that a price asked for the other unit
-- of the goods is converted instead of being taken as a piece price. The postings
-- store the line's unit with its price; for a writer that names no unit the trigger
-- takes it from the journal row of the same line, stored right before: the
-- customer's newest sale row of the goods at that price (the walk-in customer keeps
-- no prices: `DW_ID <> ''` lets the look-up use the partners' journal index).
alter table khxsje add column if not exists T_P_Unit varchar(50)
GO
create or replace function kv_khxsje_unit()
returns trigger
language plpgsql as $kv$
begin
  NEW.T_P_Unit := coalesce((select s.T_P_Unit from StockChange s
                             where s.DW_ID = NEW.C_id and s.DW_ID <> '' and s.Zt = 4 and s.P_ID = NEW.P_id and s.Dj = NEW.je
                             order by s.Date_Time desc, s.Auto_ID desc limit 1), '');
  return NEW;
end $kv$
GO
drop trigger if exists kv_khxsje_unit on khxsje
GO
create trigger kv_khxsje_unit before insert or update of je on khxsje
  for each row when (new.T_P_Unit is null) execute function kv_khxsje_unit()
GO
-- prices stored before the unit was kept
update khxsje set je = je where T_P_Unit is null
