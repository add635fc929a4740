-- What the kept figures hold of the journal rows and sales heads a statement removes.
-- Postings queue their rows (kv_SumQueue, ix_summarytriggers.sql) and kv_SumFold adds
-- them later, reading each queued row by its Auto_ID and each head by its number. A row
-- or head removed while it still waits was never added: the figures' delete triggers
-- take away only the others, and the queue's entry of a row that is gone adds nothing
-- when folded (a head's entry goes with its head, since its number may be given
-- again). A removal therefore needs no fold first, and a document taken out before its
-- rows were folded costs neither a fold nor a taking away: each figure's delete trigger
-- first looks whether any removed row was folded and otherwise runs none of its
-- statements (their start alone cost more than the rest of a red strike's own work).
-- The conditions are the same ones the fold uses to join a line with its head.

-- `alias`.id and `alias`.Auto_ID (a journal row) still wait in the queue.
create or replace function kv_QueueLineWaitsSql(alias text)
returns text
language sql immutable as $kv$
  select 'exists (select 1 from kv_SumQueue q where q.id = coalesce(' || alias || '.id, '''') and not q.head'
    ' and ' || alias || '.Auto_ID = any(q.lines))'
$kv$;
GO
-- The head `alias` (PJ_CK's columns) still waits in the queue.
create or replace function kv_QueueHeadWaitsSql(alias text)
returns text
language sql immutable as $kv$
  select 'exists (select 1 from kv_SumQueue q where q.id = coalesce(' || alias || '.id, '''') and q.head)'
$kv$;
GO
-- The rows of `source` (StockChange's columns) that the figures hold: a from-item.
create or replace function kv_QueueFoldedLinesSql(source text)
returns text
language sql immutable as $kv$
  select '(select o.* from ' || source || ' o where not ' || kv_QueueLineWaitsSql('o') || ')'
$kv$;
GO
-- The heads of `source` (PJ_CK's columns) that the figures hold: a from-item.
create or replace function kv_QueueFoldedHeadsSql(source text)
returns text
language sql immutable as $kv$
  select '(select o.* from ' || source || ' o where not ' || kv_QueueHeadWaitsSql('o') || ')'
$kv$;
GO
