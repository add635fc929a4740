-- The refusal of a document line whose quantity, price or rate would corrupt stock,
-- layers or costs: KV005 a quantity of 0 (or below 0 unless `a_signed`: the lines
-- whose sign tells what they do, an exchange's goods taken back or the counter's
-- goods taken back inside a sale), KV006 a price below 0, KV007 a discount rate below
-- 0; null for a line that posts. Every posting of document lines refuses by this one
-- rule (an SQL expression, taken into the caller's own expression).
create or replace function kv_LineRefusal(a_sl numeric, a_dj numeric, a_dzl numeric, a_signed boolean)
returns varchar
language sql immutable parallel safe as $kv$
  select case when a_sl = 0 or (a_sl < 0 and not a_signed) then 'KV005'
              when a_dj < 0 then 'KV006'
              when a_dzl < 0 then 'KV007' end::varchar
$kv$;
GO
