-- Draws the next sequence number of a document inside its posting statement:
-- a_prefix || yyyymmdd || a_code || '-' || serial. Under the numbering lock of that prefix,
-- day and operator code (the one p_ClaimNumber takes) it reads the highest serial of the
-- day's documents of the kind and operator, as the look-ups before a posting read it:
--   a_counter:    the operator's counter sheets "LS" with an online serial (below 5000);
--   a_kind = 0:   the operator's sales heads of the prefix (the exchange "HH");
--   other kinds:  p_Getid of the kind.
-- The serial above it is claimed as p_ClaimNumber claims a number (the next free one of
-- the prefix, day and code when a head, journal row or, with a_skip_work_lines, work line
-- uses it). Refused with KV008 past serial 9999, with KV030 when a counter sheet would get
-- a serial of 5000 or above (the offline range).
create or replace function kv_DrawNumber(a_prefix varchar, a_day varchar, a_kind int, a_u_name varchar,
                                         a_code varchar, a_counter boolean, a_skip_work_lines boolean)
returns varchar
language plpgsql
-- the look-ups walk the operator's day down the index by serial (see p_Getid), on their
-- one plan: planned for each operator and day, the counter's look-up was planned again
-- at every posting, which took several times longer than running it
set enable_sort = off
set plan_cache_mode = force_generic_plan
as $$
declare
  v_base varchar := a_prefix || replace(a_day, '-', '') || coalesce(a_code, '');
  v_top varchar;
  v_next int;
  v_number varchar;
begin
  perform pg_advisory_xact_lock(hashtext('kv-number:' || v_base));
  if a_counter then
    -- one step down the operator's day by serial, from 4999 to the first online sheet
    select right(id, 4) into v_top from PJ_CK
     where U_Name = a_u_name and left(Date_Time, 10) = a_day and right(id, 4) < '5000'
       and Dj_zt = 1 and left(id, 2) = 'LS'
     order by right(id, 4) desc limit 1;
  elsif a_kind = 0 then
    select right(id, 4) into v_top from PJ_CK
     where U_Name = a_u_name and left(Date_Time, 10) = a_day and right(id, 4) is not null
       and Dj_zt = 1 and left(id, 2) = a_prefix
     order by right(id, 4) desc limit 1;
  else
    select T_Str1 into v_top from p_Getid(a_day, a_kind, a_u_name);
  end if;
  -- a serial that is no number counts as none, as the client's reading of it did
  v_next := case when v_top ~ '^[0-9]+$' then v_top::int else 0 end + 1;
  if v_next > 9999 then
    raise exception using errcode = 'KV008', message = v_base;
  end if;
  v_number := p_ClaimNumber(v_base || '-' || lpad(v_next::text, 4, '0'), a_skip_work_lines);
  if v_number = '' then
    raise exception using errcode = 'KV008', message = v_base;
  end if;
  if a_counter and right(v_number, 4) >= '5000' then
    raise exception using errcode = 'KV030', message = v_number;
  end if;
  return v_number;
end $$;
