-- Draws the next sequence number of a document inside its posting statement:
-- a_prefix || yyyymmdd || a_code || '-' || serial, the serial after the highest one of
-- the day's documents of the kind and operator, claimed under the numbering lock of that
-- prefix, day and code as p_ClaimNumber claims a number (kv_ClaimNumber, which tells the
-- look-ups and the refusals). A function of one call, which the server puts in place of
-- its callers' call to it.
create or replace function kv_DrawNumber(a_prefix varchar, a_day varchar, a_kind int, a_u_name varchar,
                                         a_code varchar, a_counter boolean, a_skip_work_lines boolean)
returns varchar
language sql as $$
  select kv_ClaimNumber(null, a_skip_work_lines, true, a_prefix, a_day, a_kind, a_u_name, a_code, a_counter)
$$;
