-- The highest four-digit serial of a day, document kind and operator ('' when none).
-- Kinds 2 to 5 read the document heads (purchase, purchase return, sale, sales
-- return); every other kind reads the journal rows of that kind. The heads and the
-- kinds whose documents draw their numbers so (transfers, losses, overflows, splits,
-- bundles) are read through the serial indexes of ix_numbers.sql, so the highest
-- serial of a day is one step down the index instead of a read of all the day's
-- documents; any other kind is read without one.
-- The journal's serial index of every kind but 2 to 5, which the earlier text of this
-- look-up read, goes with that text.
drop index if exists stockchange_getid_serial
GO
create or replace function p_Getid(a_rq varchar, a_zt int, a_u_name varchar,
                                   out T_Str1 varchar, out T_Str2 varchar)
language plpgsql
-- each branch walks the operator's day down the index by serial and stops at the first
-- row of the kind (the highest serial); without sorts, a table not analysed yet (a new
-- account set) is not planned as a sort of all the day's documents instead; one plan
-- for every operator and day, not planned again at each call
set enable_sort = off
set plan_cache_mode = force_generic_plan
as $$
begin
  if a_zt = 2 then
    select right(id, 4) into T_Str1 from PJ_RK
     where U_Name = a_u_name and left(Date_Time, 10) = a_rq and right(id, 4) is not null and Dj_zt = 1
     order by right(id, 4) desc limit 1;
  elsif a_zt = 3 then
    select right(id, 4) into T_Str1 from PJ_RK
     where U_Name = a_u_name and left(Date_Time, 10) = a_rq and right(id, 4) is not null and Dj_zt = 2
     order by right(id, 4) desc limit 1;
  elsif a_zt = 4 then
    select right(id, 4) into T_Str1 from PJ_CK
     where U_Name = a_u_name and left(Date_Time, 10) = a_rq and right(id, 4) is not null and Dj_zt = 1
       and id like 'CK%'
     order by right(id, 4) desc limit 1;
  elsif a_zt = 5 then
    select right(id, 4) into T_Str1 from PJ_CK
     where U_Name = a_u_name and left(Date_Time, 10) = a_rq and right(id, 4) is not null and Dj_zt = 2
     order by right(id, 4) desc limit 1;
  elsif a_zt in (7, 9, 10, 11, 13) then
    select right(id, 4) into T_Str1 from StockChange
     where Zt = a_zt and Zt in (7, 9, 10, 11, 13) and U_Name = a_u_name and left(Date_Time, 10) = a_rq
       and right(id, 4) is not null
     order by right(id, 4) desc limit 1;
  else
    select right(id, 4) into T_Str1 from StockChange
     where Zt = a_zt and U_Name = a_u_name and left(Date_Time, 10) = a_rq
       and right(id, 4) is not null
     order by right(id, 4) desc limit 1;
  end if;
  T_Str1 := coalesce(T_Str1, '');
  T_Str2 := '';
end $$;
GO
-- Claims a sequence number inside the posting transaction, the number given or the one
-- drawn, under one rule: serialises the numbering of its prefix, day and operator code
-- until the transaction ends, and takes the number itself when no head or journal row
-- uses it, else the next free serial under the same prefix, day and operator code (''
-- when the day's 9999 serials are used up). Serials are the four digits after the
-- prefix's last '-'.
-- a_skip_work_lines: the caller writes the document's work lines itself, so a number
-- under which work lines already wait (another open form's) counts as taken too.
-- a_draw: the number is drawn (kv_DrawNumber): under the same lock, the serial after the
-- highest one of the day's documents of the kind and operator, as the look-ups before a
-- posting read it:
--   a_counter:    the operator's counter sheets "LS" with an online serial (below 5000);
--   a_kind = 0:   the operator's sales heads of the prefix (the exchange "HH");
--   other kinds:  p_Getid of the kind.
-- A drawn number is refused with KV008 past serial 9999, with KV030 when a counter sheet
-- would get a serial of 5000 or above (the offline range).
-- The claim and the draw are one call: the draw took the lock and then called the claim,
-- which took it again, set up a call of its own and ran its test of the number apart.
create or replace function kv_ClaimNumber(a_number varchar, a_skip_work_lines boolean, a_draw boolean,
                                          a_prefix varchar = null, a_day varchar = null, a_kind int = null,
                                          a_u_name varchar = null, a_code varchar = null, a_counter boolean = false)
returns varchar
language plpgsql
-- the look-ups walk the operator's day down the index by serial (see p_Getid), on their
-- one plan: planned for each operator and day, the counter's look-up was planned again
-- at every posting, which took several times longer than running it. Every test of a
-- number reads an index on id: the work table's few rows looked cheaper to read whole,
-- which cost more than all the other tests of the number together.
set enable_sort = off
set enable_seqscan = off
set plan_cache_mode = force_generic_plan
as $$
declare
  v_base varchar;
  v_number varchar := a_number;
  v_top varchar;
  v_next int;
begin
  if a_draw then
    v_base := a_prefix || replace(a_day, '-', '') || coalesce(a_code, '');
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
    v_number := v_base || '-' || lpad(v_next::text, 4, '0');
  else
    if position('-' in a_number) = 0 then
      return a_number;
    end if;
    v_base := left(a_number, length(a_number) - position('-' in reverse(a_number)));
    perform pg_advisory_xact_lock(hashtext('kv-number:' || v_base));
  end if;
  if exists (select 1 from PJ_RK where id = v_number)
     or exists (select 1 from PJ_CK where id = v_number)
     or exists (select 1 from StockChange where id = v_number)
     or (a_skip_work_lines and exists (select 1 from T_Table where id = v_number)) then
    -- the highest serial under the prefix: in each table one step down its index on id
    -- to the last number of the form prefix-NNNN
    v_top := greatest(
      (select right(id, 4) from PJ_RK where id >= v_base || '-' and id < v_base || '.'
          and length(id) = length(v_base) + 5 order by id desc limit 1),
      (select right(id, 4) from PJ_CK where id >= v_base || '-' and id < v_base || '.'
          and length(id) = length(v_base) + 5 order by id desc limit 1),
      (select right(id, 4) from StockChange where id >= v_base || '-' and id < v_base || '.'
          and length(id) = length(v_base) + 5 order by id desc limit 1),
      (select right(id, 4) from T_Table where a_skip_work_lines and id >= v_base || '-' and id < v_base || '.'
          and length(id) = length(v_base) + 5 order by id desc limit 1));
    v_next := coalesce(nullif(v_top, '')::int, 0) + 1;
    v_number := case when v_next > 9999 then '' else v_base || '-' || lpad(v_next::text, 4, '0') end;
  end if;
  if a_draw then
    if v_number = '' then
      raise exception using errcode = 'KV008', message = v_base;
    end if;
    if a_counter and right(v_number, 4) >= '5000' then
      raise exception using errcode = 'KV030', message = v_number;
    end if;
  end if;
  return v_number;
end $$;
GO
-- The claim of a number given (kv_ClaimNumber). A function of one call, which the
-- server puts in place of its callers' call to it.
drop function if exists p_ClaimNumber(varchar)
GO
create or replace function p_ClaimNumber(a_number varchar, a_skip_work_lines boolean default false)
returns varchar
language sql as $$
  select kv_ClaimNumber(a_number, a_skip_work_lines, false)
$$;
