-- The amount of a document line: price × quantity × discount rate, exact, rounded
-- once to four decimals, half away from zero (PostgreSQL's round of a numeric), as
-- the program's DocLines::product3 computes it. Every statement that shows, sums or
-- posts a line amount uses this one rule, so a posted amount never differs from the
-- one the form showed. A missing rate is full price.
create or replace function kv_LineAmount(a_dj numeric, a_sl numeric, a_dzl numeric default 1)
returns numeric
language sql immutable parallel safe as $kv$
  select round(a_dj * a_sl * coalesce(a_dzl, 1), 4)
$kv$;
GO
