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
-- Claims a sequence number inside the posting transaction: serialises the numbering of
-- its prefix, day and operator code until the transaction ends, and returns the number
-- itself when no head or journal row uses it, else the next free serial under the same
-- prefix, day and operator code ('' when the day's 9999 serials are used up). Serials
-- are the four digits after the prefix's '-'.
-- a_skip_work_lines: the caller writes the document's work lines itself, so a number
-- under which work lines already wait (another open form's) counts as taken too.
drop function if exists p_ClaimNumber(varchar)
GO
create or replace function p_ClaimNumber(a_number varchar, a_skip_work_lines boolean default false)
returns varchar
language plpgsql as $$
declare
  v_base varchar;
  v_top varchar;
  v_next int;
begin
  if position('-' in a_number) = 0 then
    return a_number;
  end if;
  v_base := left(a_number, length(a_number) - position('-' in reverse(a_number)));
  perform pg_advisory_xact_lock(hashtext('kv-number:' || v_base));
  if not exists (select 1 from PJ_RK where id = a_number)
     and not exists (select 1 from PJ_CK where id = a_number)
     and not exists (select 1 from StockChange where id = a_number)
     and not (a_skip_work_lines and exists (select 1 from T_Table where id = a_number)) then
    return a_number;
  end if;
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
  if v_next > 9999 then
    return '';
  end if;
  return v_base || '-' || lpad(v_next::text, 4, '0');
end $$;
