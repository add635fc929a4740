-- Holds the document being edited: the held document Temp_ID is replaced by the
-- document's lines with the given header values (state 0, open), then the
-- document's lines are removed. Holding again under the same Temp_ID replaces it.
create or replace function p_SaveTemp(in_id text, in_W_Name text, in_GhsID text, in_GhsName text, in_rq text, in_InvoiceNO text,
  in_Personnel_Name text, in_zt int, in_Chain_ID text, in_JhRQ text, in_YFJE numeric, in_Settlement text, in_Temp_ID text, in_dj_bz text)
returns void
language plpgsql as $kv$
begin
  delete from TempSheet s where s.id = $13;
  insert into TempSheet (id, P_ID, sl, dj, bz, T_P_Unit, T_P_Tm, Useful_Life, dzl, W_Name, Provide_id, zt,
                         Provide_Name, Date_Time, InvoiceNO, SaveZT, Personnel_Name, Chain_ID, JhRQ, YFJE, Settlement,
                         dj_bz, U_Name)
    select $13, t.P_ID, t.SL, t.DJ, t.bz, t.T_P_Unit, t.T_P_Tm, t.Useful_Life, t.dzl, $2, $3, $8,
           $4, $5, $6, 0, $7, $9, $10, $11, $12, $14, t.U_Name
    from T_Table t where t.id = $1 order by t.Auto_ID;
  delete from T_Table t where t.id = $1;
end
$kv$;
GO
