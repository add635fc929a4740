-- Adds one line to the document being edited (barcode entry).
create or replace function p_Insert_Table(in_id text, in_P_ID text, in_SL numeric, in_DJ numeric, in_U_Name text, in_bz text,
  in_T_P_Unit text, in_T_P_Tm text, in_Useful_Life text, in_dzl numeric)
returns void
language plpgsql as $kv$
begin
  insert into T_Table (id, P_ID, SL, DJ, U_Name, bz, T_P_Unit, T_P_Tm, Useful_Life, dzl)
    values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10);
end
$kv$;
GO
