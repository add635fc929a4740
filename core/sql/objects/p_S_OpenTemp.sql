-- Takes over the chosen lines of held document S_id into document id: the
-- document's lines are replaced by the operator's chosen lines (Select_zt 1) that
-- still have a quantity to take over (t_sl <> 0), with t_sl as the quantity.
create or replace function p_S_OpenTemp(in_U_Name text, in_id text, in_S_id text)
returns void
language plpgsql as $kv$
begin
  delete from T_Table t where t.id = $2;
  insert into T_Table (id, P_ID, SL, DJ, U_Name, bz, T_P_Unit, T_P_Tm, Useful_Life, dzl)
    select $2, o.P_ID, o.t_sl, o.DJ, $1, o.bz, o.T_P_Unit, o.T_P_Tm, o.Useful_Life, coalesce(o.dzl, 1)
    from T_OpenTempSP o
    where o.id = $3 and o.U_Name = $1 and o.Select_zt = 1 and coalesce(o.t_sl, 0) <> 0
    order by o.Auto_ID;
end
$kv$;
GO
