-- Repair orders ("WX" + yyyymmdd + two digits of seconds + "-" + four-digit serial):
-- numbering and posting.
--
-- A quantity "taken to the nearest whole number": a half goes to the even number
-- (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
create or replace function kv_RoundEven(a numeric)
returns numeric
language sql immutable parallel safe as $kv$
  select case when a is null then null
              when abs(a - trunc(a)) = 0.5 then 2 * round(a / 2)
              else round(a) end
$kv$;
GO
-- The highest serial of a day's repair orders (a_day "yyyymmdd"), whatever the seconds
-- part: posted ones (their heads, by the index of the day's serials), struck ones
-- (the red-strike copies, so a struck order's serial never comes again), held ones
-- (except the held order a_except, which is the one being posted) and orders whose
-- work lines wait (so two workstations starting orders one after the other never share
-- a number and its lines). 0 when the day has none.
create or replace function p_RepairSerial(a_day varchar, a_except varchar default null)
returns int
language plpgsql stable as $kv$
declare
  v_top text;
  v_max int := 0;
begin
  -- one small look-up per source (each planned in a fraction of the time one
  -- statement over all four takes); a source whose highest serial is not four digits
  -- counts for nothing
  select max(right(h.id, 4)) into v_top from PJ_CK h where substr(h.id, 3, 8) = a_day and h.Dj_zt = 4 and h.id like 'WX%';
  if v_top ~ '^[0-9]{4}$' then
    v_max := greatest(v_max, v_top::int);
  end if;
  select max(right(d.id, 4)) into v_top from Del_pj d
   where d.id >= 'WX' || a_day and d.id < 'WX' || a_day || '~' and d.dj_zt = 4;
  if v_top ~ '^[0-9]{4}$' then
    v_max := greatest(v_max, v_top::int);
  end if;
  select max(right(t.id, 4)) into v_top from TempSheet t
   where t.id >= 'WX' || a_day and t.id < 'WX' || a_day || '~' and t.zt = 6 and t.id is distinct from a_except;
  if v_top ~ '^[0-9]{4}$' then
    v_max := greatest(v_max, v_top::int);
  end if;
  select max(right(w.id, 4)) into v_top from T_Table w where w.id >= 'WX' || a_day and w.id < 'WX' || a_day || '~';
  if v_top ~ '^[0-9]{4}$' then
    v_max := greatest(v_max, v_top::int);
  end if;
  return v_max;
end
$kv$;
GO
-- True when another posted, struck or held repair order of the number's day has the
-- number's serial, whatever its seconds part. The held order a_held (the one being
-- posted) does not count.
drop function if exists p_RepairSerialTaken(varchar, varchar, varchar)
GO
create or replace function p_RepairSerialTaken(a_number varchar, a_held varchar)
returns boolean
language plpgsql stable as $kv$
declare
  v_day varchar := substr(a_number, 3, 8);
  v_serial varchar := right(a_number, 4);
begin
  -- three small look-ups, the posted heads first (where a taken serial is found
  -- nearly always): each is planned in a fraction of the time one statement of all
  -- three takes
  perform 1 from PJ_CK h where substr(h.id, 3, 8) = v_day and right(h.id, 4) = v_serial and h.Dj_zt = 4 and h.id like 'WX%';
  if found then
    return true;
  end if;
  perform 1 from Del_pj d
   where d.id >= 'WX' || v_day and d.id < 'WX' || v_day || '~' and d.dj_zt = 4 and right(d.id, 4) = v_serial;
  if found then
    return true;
  end if;
  perform 1 from TempSheet t
   where t.id >= 'WX' || v_day and t.id < 'WX' || v_day || '~' and t.zt = 6 and right(t.id, 4) = v_serial
     and t.id is distinct from a_held;
  return found;
end
$kv$;
GO
drop function if exists p_NextRepairNumber(varchar, varchar)
GO
-- Claims the repair order's number inside the posting transaction: the number itself
-- when no posted, struck or held order of its day has its serial (a_held, the held
-- order being posted, does not count) and no other open posting has claimed that
-- serial; else the number's day and seconds with the next free serial above the day's
-- highest. A claim holds its serial until the claiming transaction ends, by which
-- time the head that uses it is committed (and seen by the next claimer) or rolled
-- back (and the serial is free again). Claims never wait for each other: a serial
-- another posting holds is skipped, so postings of one day never queue on a serial.
-- KV008 when 9999 are used.
create or replace function p_ClaimRepairSerial(a_number varchar, a_held varchar)
returns varchar
language plpgsql as $kv$
declare
  v_day varchar := substr(a_number, 3, 8);
  v_id varchar := a_number;
  v_next int;
begin
  -- the lock is taken in a statement of its own, so that the look-up after it sees
  -- what the previous holder committed
  if pg_try_advisory_xact_lock(1263944519, hashtext('WX' || v_day || '-' || right(v_id, 4))) then
    if not p_RepairSerialTaken(v_id, a_held) then
      return v_id;
    end if;
  end if;
  v_next := p_RepairSerial(v_day, a_held) + 1;
  while v_next <= 9999 loop
    v_id := left(a_number, 12) || '-' || lpad(v_next::text, 4, '0');
    if pg_try_advisory_xact_lock(1263944519, hashtext('WX' || v_day || '-' || right(v_id, 4))) then
      if not p_RepairSerialTaken(v_id, a_held) then
        return v_id;
      end if;
    end if;
    v_next := v_next + 1;
  end loop;
  raise exception using errcode = 'KV008', message = a_number;
end $kv$;
GO
drop function if exists p_ClaimRepairNumber(varchar)
GO
-- Posts the repair order whose work lines wait in T_Table under a_id, in one call,
-- inside the caller's transaction; returns the number it was posted under.
--   1. claims the number, or the next free serial of its day when another order has
--      its serial already or is posting under it (p_ClaimRepairSerial; the work lines
--      stay under a_id and are removed at the end);
--   2. refuses, before anything is written: a work line of unknown goods (KV004); a
--      part line whose quantity, taken to the nearest whole number, is 0 or below
--      (KV005) or whose price is below 0 (KV006); a labour line of an unknown repair
--      item (KV004); without negative stock (a_allow_negative false), parts whose
--      summed quantity exceeds the stock of the warehouse (KV031 with the list; goods
--      without a Stock row there are not listed), read under the row locks;
--   3. makes the parts' Stock rows (when missing) and locks them in goods, warehouse
--      order (kv_LockStockRows), so a repair order and a sale never deadlock;
--   4. writes per part line the Stock row and its journal row, per labour line its
--      journal row, then the head (PJ_CK kind 4 with the parts cost; its insert trigger
--      stamps the account's balance), the customer's debt and the receipt record, marks
--      the held rows of the number taken over and removes the work lines. The rows
--      every order of an account or a customer shares (the account's running balance,
--      the customer's balance) are written last, as the document postings write their
--      heads last, so they stay locked only until the commit that follows;
--   5. claims the number with its head: the index of the day's serials on the heads
--      lets no two orders of a day share a serial, so an order that took the serial
--      meanwhile moves this one to the next free one (journal and layer records
--      renumbered). Posting orders wait for each other only when they meet on a serial.
-- Parts: the quantity in base units (Unit_SL = Sl); the cost is the warehouse's unit
-- cost (the line price where the warehouse has no row, which is then made with
-- -quantity at that price); first-in first-out goods take their layers oldest first
-- (p_FifoConsume, recorded in StockLayerUse) and cost what those held, what no layer
-- covers at the warehouse's unit cost. KC_sl is the stock before (to the nearest whole
-- number) less the quantity. The amounts: parts = sum of price x quantity, labour =
-- sum of the lines' fees, due = parts + labour + a_Other_je.
create or replace function p_PostRepair(
  a_id varchar, a_Date_Time varchar, a_U_Name varchar, a_W_Name varchar, a_C_id varchar, a_C_Name varchar,
  a_InvoiceNO varchar, a_Settlement varchar, a_Personnel_Name varchar, a_bz varchar,
  a_Other_je numeric, a_SS_je numeric, a_YH_je numeric, a_HK_Date_Time varchar,
  a_CarNO varchar, a_Linkman varchar, a_Tel varchar, a_CType varchar, a_JC_Date_Time varchar,
  a_allow_negative boolean)
returns varchar
language plpgsql as $kv$
declare
  v_id varchar;
  l record;
  v_list text;
  v_state text;
  v_made text[];
  v_ctid tid;
  v_found boolean;
  v_sl numeric;
  v_cb numeric;
  v_val numeric;
  v_q numeric;
  v_cost numeric;
  v_k numeric;
  v_pj numeric;
  v_wx numeric;
  v_ys numeric;
  v_debt numeric;
  v_xscb numeric := 0;
  j_pid varchar[] := '{}';
  j_dj numeric[] := '{}';
  j_q numeric[] := '{}';
  j_cb numeric[] := '{}';
  j_cbje numeric[] := '{}';
  j_kc numeric[] := '{}';
  j_bz varchar[] := '{}';
begin
  v_id := p_ClaimRepairSerial(a_id, a_id);

  -- lines that name nothing, and part lines that would reverse stock
  select t.P_ID into v_list from T_Table t
   where t.id = a_id
     and case when coalesce(t.wx_zt, 0) = 1 then not exists (select 1 from RepairBasic r where r.R_ID = t.P_ID)
              else not exists (select 1 from PartBasic p where p.P_ID = t.P_ID) end
   order by t.Auto_ID limit 1;
  if found then
    raise exception using errcode = 'KV004', message = v_list;
  end if;
  select case when coalesce(kv_RoundEven(t.SL), 0) <= 0 then 'KV005' else 'KV006' end, coalesce(p.P_Name, t.P_ID)
    into v_state, v_list
    from T_Table t left join PartBasic p on p.P_ID = t.P_ID
   where t.id = a_id and coalesce(t.wx_zt, 0) = 0
     and (coalesce(kv_RoundEven(t.SL), 0) <= 0 or coalesce(t.DJ, 0) < 0)
   order by t.Auto_ID limit 1;
  if found then
    raise exception using errcode = v_state, message = v_list;
  end if;

  -- the parts' Stock rows, made and locked in the global order before any is read
  select kv_LockStockRows(array_agg(t.P_ID), array_agg(a_W_Name::varchar)) into v_made
    from T_Table t where t.id = a_id and coalesce(t.wx_zt, 0) = 0;
  v_made := coalesce(v_made, '{}');

  if not a_allow_negative then
    select coalesce(string_agg('配件编码：' || q.P_ID || '  库存数量：' || trim_scale(s.Part_SL) || '  销售数量：' || trim_scale(q.tsl) || E'\r', ''
                               order by q.P_ID), '')
      into v_list
      from (select t.P_ID, sum(kv_RoundEven(t.SL)) as tsl from T_Table t
             where t.id = a_id and coalesce(t.wx_zt, 0) = 0 group by t.P_ID) q
      join Stock s on s.P_ID = q.P_ID and s.W_Name = a_W_Name
     where not ((q.P_ID || chr(1) || a_W_Name) = any(v_made)) and coalesce(s.Part_SL, 0) < q.tsl;
    if v_list <> '' then
      raise exception using errcode = 'KV031', message = v_list;
    end if;
  end if;

  -- the parts, in line order
  for l in
    select t.P_ID, kv_RoundEven(t.SL) as q, coalesce(t.DJ, 0) as dj, coalesce(t.bz, '') as bz, p.P_Costing
      from T_Table t join PartBasic p on p.P_ID = t.P_ID
     where t.id = a_id and coalesce(t.wx_zt, 0) = 0
     order by t.Auto_ID
  loop
    v_q := l.q;
    select coalesce(s.Part_SL, 0), coalesce(s.Part_CB, 0),
           coalesce(s.Part_ZJE, round(coalesce(s.Part_SL, 0) * coalesce(s.Part_CB, 0), 4)), s.ctid
      into v_sl, v_cb, v_val, v_ctid
      from Stock s where s.P_ID = l.P_ID and s.W_Name = a_W_Name limit 1;
    v_found := found and not ((l.P_ID || chr(1) || a_W_Name) = any(v_made));
    if not v_found then
      -- a row made for this order is a row that was not there: the line price is its cost
      v_made := array_remove(v_made, l.P_ID || chr(1) || a_W_Name);
      v_sl := 0;
      v_val := 0;
      v_cb := l.dj;
    end if;
    if l.P_Costing = '先进先出法' then
      v_k := p_FifoConsume(l.P_ID, a_W_Name, v_q, false, v_id, v_cb);
      v_cost := round(v_k / v_q, 4);
    else
      v_cost := v_cb;
      v_k := round(v_q * v_cb, 4);
    end if;
    update Stock set Part_SL = v_sl - v_q, Part_CB = v_cb,
                     Part_ZJE = case when v_sl - v_q = 0 then 0 when not v_found then round((v_sl - v_q) * v_cb, 4)
                                     else v_val - v_k end
     where ctid = v_ctid;
    v_xscb := v_xscb + v_k;
    j_pid := j_pid || l.P_ID; j_dj := j_dj || l.dj; j_q := j_q || v_q; j_cb := j_cb || v_cost;
    j_cbje := j_cbje || v_k; j_kc := j_kc || (kv_RoundEven(v_sl) - v_q); j_bz := j_bz || l.bz;
  end loop;
  -- the journal: the parts in line order, then the labour lines in line order, in one
  -- statement, so the journal's summaries are kept in one pass per order
  insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, CB_JE, Date_Time, U_Name, W_Name, DW_Name, bz, Settlement,
                           DW_ID, Personnel_Name, KC_sl, ze, wx_zt, Personnel_Name_wx, tc, InvoiceNO, Unit_SL)
  select v_id, 6, x.ztsm, x.pid, x.dj, x.sl, x.cb, x.cbje, a_Date_Time, a_U_Name, a_W_Name, a_C_Name, x.bz, a_Settlement,
         a_C_id, a_Personnel_Name, x.kc, x.ze, x.wx_zt, x.fitter, x.tc, a_InvoiceNO, x.usl
    from (select 0 as part, j.n, '维修销售'::varchar as ztsm, j.pid, j.dj, j.q as sl, j.cb, j.cbje, j.bz, j.kc,
                 null::numeric as ze, 0 as wx_zt, null::varchar as fitter, null::numeric as tc, j.q as usl
            from unnest(j_pid, j_dj, j_q, j_cb, j_cbje, j_kc, j_bz) with ordinality as j(pid, dj, q, cb, cbje, kc, bz, n)
          union all
          -- the labour lines
          select 1, t.Auto_ID, '维修项目', t.P_ID, coalesce(t.DJ, 0), round(coalesce(t.SL, 0), 2), 0, null, coalesce(t.bz, ''), 0,
                 coalesce(t.ze, 0), 1, t.Personnel_Name, coalesce(r.R_FetchMoney, 0), null
            from T_Table t
            left join lateral (select R_FetchMoney from RepairBasic r where r.R_ID = t.P_ID limit 1) r on true
           where t.id = a_id and t.wx_zt = 1) x
   order by x.part, x.n;

  select coalesce(sum(case when coalesce(t.wx_zt, 0) = 0 then kv_LineAmount(coalesce(t.DJ, 0), kv_RoundEven(t.SL)) end), 0),
         coalesce(sum(case when t.wx_zt = 1 then coalesce(t.ze, 0) end), 0)
    into v_pj, v_wx
    from T_Table t where t.id = a_id;
  v_ys := v_pj + v_wx + coalesce(a_Other_je, 0);
  v_debt := v_ys - coalesce(a_SS_je, 0) - coalesce(a_YH_je, 0);

  -- the head
  insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name, bz, Dj_zt,
                     Settlement, SS, sm, HK_Date_Time, YH, CarNO, Other_je, Linkman, Tel, CType, JC_Date_Time,
                     pj_je, wx_je, YFK_JE, XS_CB)
  values (v_id, a_Date_Time, a_C_id, a_C_Name, a_W_Name, a_InvoiceNO, v_ys, coalesce(a_SS_je, 0), coalesce(a_YH_je, 0),
          a_Personnel_Name, a_bz, 4, a_Settlement, coalesce(a_SS_je, 0),
          '维修销售:[' || coalesce(a_Settlement, '') || ']收款于[' || coalesce(a_C_Name, '') || ']'
            || trim(to_char(coalesce(a_SS_je, 0), 'FM999999999999990.00')) || '元',
          case when v_debt <> 0 then coalesce(a_HK_Date_Time, '') else '' end, coalesce(a_YH_je, 0),
          a_CarNO, coalesce(a_Other_je, 0), a_Linkman, a_Tel, a_CType, a_JC_Date_Time, v_pj, v_wx, 0, v_xscb);
  -- the customer's debt
  if v_debt <> 0 then
    update CustomerBasic set C_Money = coalesce(C_Money, 0) + v_debt where C_ID = a_C_id;
  end if;
  -- the receipt record
  if coalesce(a_SS_je, 0) <> 0 then
    insert into KhFk (Fk_ID, Date_Time, Fk_je, Settlement, FkTo_ID, zt, C_id, C_Name, Yh_je, Personnel_Name)
    values (v_id, a_Date_Time, a_SS_je, a_Settlement, v_id, 1, a_C_id, a_C_Name, coalesce(a_YH_je, 0), a_Personnel_Name);
  end if;
  -- a held order taken over is posted now
  update TempSheet set SaveZT = 1 where id = a_id;
  -- the work lines
  delete from T_Table where id = a_id;

  return v_id;
end $kv$;
GO
