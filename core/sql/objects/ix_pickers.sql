-- Indexes of the goods pickers, stock queries, partner histories and held-document
-- lists. The script that names this object (after kv_Bigrams) defines ix_pickers()
-- and runs it; every index is made only when missing, so running it again changes
-- nothing.
create or replace function ix_pickers()
returns void
language plpgsql as $kv$
begin
  -- The goods search text of the pickers and stock queries (kv_GoodsText); an index
  -- made over an older spelled-out expression is made anew over the function.
  if exists (select 1 from pg_indexes where indexname = 'ix_pk_partbasic_search' and indexdef not ilike '%kv_goodstext%') then
    drop index ix_pk_partbasic_search;
  end if;
  create index if not exists ix_pk_partbasic_search on PartBasic using gin
    (kv_Bigrams(kv_GoodsText(P_ID, P_Name, P_NameShort, P_Type, P_Brand, P_Tm)));
  create index if not exists ix_pk_partbasic_pid on PartBasic (P_ID);
  create index if not exists ix_pk_partbasic_class on PartBasic (P_Specifications);
  create index if not exists ix_pk_partbasic_tm on PartBasic (P_Tm);
  create index if not exists ix_pk_partbasic_tm1 on PartBasic (P_Tm1);
  create index if not exists ix_pk_stock_ware on Stock (W_Name, P_ID);
  create index if not exists ix_pk_stockchange_dw on StockChange (DW_Name, Zt);
  -- The pickers' history pages (one goods' lines of a kind, newest first) and partner
  -- pages (the goods one partner bought or sold, with the latest date).
  create index if not exists ix_pk_stockchange_goods on StockChange (P_ID, Zt, Date_Time);
  -- Only rows that name a partner: the counter's walk-in sales (no member) carry an
  -- empty code, are most of the journal and are never looked up by it, and every row
  -- written pays for each index it enters. The readers that look rows up by a
  -- partner's code say `DW_ID <> ''` beside it, so that their plans (generic ones too)
  -- can use the index. An index of every row made by an earlier build is made anew.
  if exists (select 1 from pg_indexes where indexname = 'ix_pk_stockchange_partner' and indexdef not ilike '% where %') then
    drop index ix_pk_stockchange_partner;
  end if;
  create index if not exists ix_pk_stockchange_partner on StockChange (DW_ID, Zt, P_ID, Date_Time) where DW_ID <> '';
  -- The period stock summary reads every movement from the period's first day to
  -- today: by day, with all the columns it sums, so the scan never visits the table
  -- (Date_Time itself is included so that the planner allows the index-only scan).
  create index if not exists ix_pk_stockchange_daysum on StockChange ((left(Date_Time, 10)))
    include (Date_Time, P_ID, Zt, W_Name, wx_zt, Sl, Unit_SL, Dj, Cb, dzl);
  create index if not exists ix_pk_tempsheet_zt on TempSheet (zt, Date_Time);
end
$kv$;
GO
select ix_pickers();
GO
