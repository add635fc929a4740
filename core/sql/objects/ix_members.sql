-- Keys and indexes of the member tables. Member numbers and type names are unique
-- without regard to case or surrounding blanks (a database whose old rows repeat one
-- keeps working without that index). The list pages in number order and searches
-- by a contained text over number, name, short code and phone through the bigram
-- index; the journals find their members by number, name and short code through
-- theirs, and read one member's rows or one period's days.
create unique index if not exists member_id_key on Member (upper(trim(M_ID)))
GO
create unique index if not exists member_type_name_key on Member_Type (upper(trim(M_T_Name)))
GO
create index if not exists ix_mb_member_id on Member (M_ID)
GO
create index if not exists ix_mb_member_search on Member using gin
  (kv_Bigrams(coalesce(M_ID,'')||chr(1)||coalesce(M_Name,'')||chr(1)||coalesce(M_NameShort,'')||chr(1)||coalesce(M_Tel,'')))
GO
-- The journals look for the text in the number, name and short name only. The counter
-- rewrites a member's row at every sale to the member, so the index's pending list
-- (read entry by entry at every search until merged) is kept short, as the partner
-- search's in ix_partners.sql.
create index if not exists ix_mb_member_journal_search on Member using gin
  (kv_Bigrams(coalesce(M_ID,'')||chr(1)||coalesce(M_Name,'')||chr(1)||coalesce(M_NameShort,''))) with (gin_pending_list_limit = 64)
GO
create index if not exists ix_mb_m_money_member on M_Money (M_ID)
GO
create index if not exists ix_mb_m_money_day on M_Money ((left(M_DataTime, 10)))
GO
create index if not exists ix_mb_m_integral_member on M_Integral (M_id)
GO
create index if not exists ix_mb_m_integral_day on M_Integral ((left(Date_Time, 10)))
