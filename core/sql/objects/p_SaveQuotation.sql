-- Repair quotations ("GJ" + yyyymmdd + two digits of seconds + "-" + four-digit serial).
--
-- The highest serial among the quotations dated a_day ("yyyy-mm-dd") and the
-- quotations of that day whose work lines wait (so a new quotation never starts on
-- lines left under its number), whatever the seconds part; 0 when the day has none.
create or replace function p_QuotationSerial(a_day varchar)
returns int
language sql stable as $kv$
  select coalesce(max(x.s::int), 0) from (
    select max(right(q.id, 4)) as s from Quotations q
     where q.Date_Time >= a_day and q.Date_Time < a_day || '~' and right(q.id, 4) ~ '^[0-9]{4}$'
    union all
    select max(right(w.id, 4)) from T_Table w
     where w.id >= 'GJ' || replace(a_day, '-', '') and w.id < 'GJ' || replace(a_day, '-', '') || '~'
       and right(w.id, 4) ~ '^[0-9]{4}$') x
$kv$;
GO
-- Writes the quotation whose work lines wait in T_Table under a_id: one row per part
-- line (wx_zt 0) in entry order, then one per repair item line, the head on every
-- row; the parts and labour estimates on the part rows only. The day's numbering is
-- locked for the transaction; when a quotation already holds the number (another
-- workstation saved it first) the quotation takes the next free serial of the day and
-- its work lines move with it. Returns the number saved. KV056 when the day's serials
-- are used up.
create or replace function p_SaveQuotation(
  a_id varchar, a_Date_Time varchar, a_C_ID varchar, a_C_Name varchar, a_C_Linkman varchar, a_C_Tel varchar,
  a_CarNO varchar, a_C_Type varchar, a_Fault varchar, a_Other_je numeric, a_bz varchar, a_Personnel_Name varchar)
returns varchar
language plpgsql as $kv$
declare
  v_id varchar := a_id;
  v_serial int;
  v_pj numeric;
  v_wx numeric;
begin
  perform pg_advisory_xact_lock(hashtext('kv_quotation'), hashtext(left(a_Date_Time, 10)));
  if exists (select 1 from Quotations where id = v_id) then
    v_serial := p_QuotationSerial(left(a_Date_Time, 10));
    loop
      v_serial := v_serial + 1;
      if v_serial > 9999 then
        raise exception using errcode = 'KV056', message = a_id;
      end if;
      v_id := left(a_id, length(a_id) - 4) || lpad(v_serial::text, 4, '0');
      exit when not exists (select 1 from Quotations where id = v_id);
    end loop;
    update T_Table set id = v_id where id = a_id;
  end if;

  select coalesce(sum(case when coalesce(t.wx_zt, 0) = 0 then kv_LineAmount(coalesce(t.DJ, 0), coalesce(t.SL, 0)) end), 0),
         coalesce(sum(case when t.wx_zt = 1 then coalesce(t.ze, 0) end), 0)
    into v_pj, v_wx
    from T_Table t where t.id = v_id;

  insert into Quotations (id, Date_Time, C_ID, C_Name, C_Linkman, C_Tel, CarNO, C_Type, Fault, Other_je, bz,
                          Personnel_Name, P_ID, P_Name, P_Unit, dj, sl, zje, Replace_ZT, P_bz, WX_ZT, pj_je, wx_je)
  select v_id, a_Date_Time, a_C_ID, a_C_Name, a_C_Linkman, a_C_Tel, a_CarNO, a_C_Type, a_Fault, coalesce(a_Other_je, 0),
         a_bz, a_Personnel_Name, t.P_ID, p.P_Name, p.P_Unit, coalesce(t.DJ, 0), coalesce(t.SL, 0),
         kv_LineAmount(coalesce(t.DJ, 0), coalesce(t.SL, 0)), coalesce(t.Replace_ZT, 0), coalesce(t.bz, ''), 0, v_pj, v_wx
    from T_Table t
    left join lateral (select P_Name, P_Unit from PartBasic p where p.P_ID = t.P_ID limit 1) p on true
   where t.id = v_id and coalesce(t.wx_zt, 0) = 0
   order by t.Auto_ID;
  insert into Quotations (id, Date_Time, C_ID, C_Name, C_Linkman, C_Tel, CarNO, C_Type, Fault, Other_je, bz,
                          Personnel_Name, P_ID, P_Name, P_Unit, dj, sl, zje, Replace_ZT, P_bz, WX_ZT)
  select v_id, a_Date_Time, a_C_ID, a_C_Name, a_C_Linkman, a_C_Tel, a_CarNO, a_C_Type, a_Fault, coalesce(a_Other_je, 0),
         a_bz, a_Personnel_Name, t.P_ID, r.R_Name, '', coalesce(t.DJ, 0), coalesce(t.SL, 0), coalesce(t.ze, 0), 1,
         coalesce(t.bz, ''), 1
    from T_Table t
    left join lateral (select R_Name from RepairBasic r where r.R_ID = t.P_ID limit 1) r on true
   where t.id = v_id and t.wx_zt = 1
   order by t.Auto_ID;
  return v_id;
end
$kv$;
GO
