-- Indexes of the goods pickers, document work tables, held documents and stock
-- queries. Idempotent; run after the tables exist.
-- Trigram matching for contained-in searches (a trusted extension: the database
-- owner may create it).
create extension if not exists pg_trgm;
GO
-- The goods search text of the pickers and stock queries: code, name, short code,
-- specification, model and barcode, separated by chr(1) so that no match spans two
-- columns. The expression must stay identical to the one in the functions.
create index if not exists ix_pk_partbasic_search on PartBasic using gin
  ((coalesce(P_ID,'')||chr(1)||coalesce(P_Name,'')||chr(1)||coalesce(P_NameShort,'')||chr(1)||coalesce(P_Type,'')||chr(1)||coalesce(P_Brand,'')||chr(1)||coalesce(P_Tm,'')) gin_trgm_ops);
GO
create index if not exists ix_pk_partbasic_pid on PartBasic (P_ID);
GO
create index if not exists ix_pk_partbasic_tm on PartBasic (P_Tm);
GO
create index if not exists ix_pk_partbasic_tm1 on PartBasic (P_Tm1);
GO
create index if not exists ix_pk_stock_ware on Stock (W_Name, P_ID);
GO
create index if not exists ix_pk_stock_pid on Stock (P_ID);
GO
create index if not exists ix_pk_stockchange_day on StockChange (left(Date_Time, 10));
GO
create index if not exists ix_pk_stockchange_pid on StockChange (P_ID, Date_Time);
GO
create index if not exists ix_pk_stockchange_dw on StockChange (DW_Name, Zt);
GO
create index if not exists ix_pk_t_table on T_Table (id);
GO
create index if not exists ix_pk_t_table1 on T_Table1 (id);
GO
create index if not exists ix_pk_tempsheet on TempSheet (id);
GO
create index if not exists ix_pk_tempsheet_zt on TempSheet (zt, Date_Time);
GO
create index if not exists ix_pk_opentempsp on T_OpenTempSP (U_Name, id);
GO
