-- Index of the counter's sale screen: the auxiliary barcodes by their two-character
-- pieces (kv_Bigrams), so a search by part of the text finds them as the goods search
-- text (ix_pickers) finds the rest.
create index if not exists ix_pos_partbasic_tm1 on PartBasic using gin (kv_Bigrams(coalesce(P_Tm1, '')))
GO
