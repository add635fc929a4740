-- The distinct two-character pieces of a text, lower-cased the way ILIKE folds
-- case. Indexed over the goods search text, it narrows a contained-in search of two
-- or more characters to the rows holding every piece of the typed text; the ILIKE
-- test then decides. (Trigram indexes cannot serve two-character searches.)
create or replace function kv_Bigrams(t text) returns text[]
language sql immutable strict parallel safe as $kv$
  select coalesce(array_agg(distinct substr(s.l, i.n, 2)), '{}'::text[])
  from (select lower(t) as l) s, generate_series(1, char_length(s.l) - 1) as i(n)
$kv$;
GO
