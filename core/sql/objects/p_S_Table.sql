-- Moves the lines staged in the goods picker for document id into the document's
-- lines. The discount rate is not carried: the new lines are written without
-- discount (rate 1).
create or replace function p_S_Table(in_id text)
returns void
language plpgsql as $kv$
begin
  insert into T_Table (id, P_ID, SL, DJ, U_Name, bz, T_P_Unit, T_P_Tm, Useful_Life, dzl)
    select t.id, t.P_ID, t.sl, t.dj, t.U_Name, t.bz, t.T_P_Unit, t.T_P_Tm, t.Useful_Life, 1
    from T_Table1 t where t.id = $1 order by t.Auto_ID;
  delete from T_Table1 t where t.id = $1;
end
$kv$;
GO
