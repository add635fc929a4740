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
-- The posted heads are read one step down the index of the day's serials: without
-- sorts and on one plan, so that statistics taken before the account set had repair
-- orders (which make the index of all repair orders by date look cheaper) never plan
-- it as a read of every repair order ever posted. The other sources are read along
-- their indexes entry by entry, never as a bitmap or a scan of the table: every
-- posted order leaves its removed work lines in the work table's number index until
-- the next vacuum, and a bitmap read visits each of those again at every number drawn
-- (the day's removed lines, thousands on a busy day), where an entry read marks the
-- removed ones in the index once and passes over them from then on.
create or replace function p_RepairSerial(a_day varchar, a_except varchar default null)
returns int
language plpgsql stable
set enable_sort = off
set enable_bitmapscan = off
set enable_seqscan = off
set plan_cache_mode = force_generic_plan
as $kv$
declare
  v_top text;
  v_max int := 0;
begin
  -- one small look-up per source (each planned in a fraction of the time one
  -- statement over all four takes); a source whose highest serial is not four digits
  -- counts for nothing
  select right(h.id, 4) into v_top from PJ_CK h where substr(h.id, 3, 8) = a_day and h.Dj_zt = 4 and h.id like 'WX%'
   order by right(h.id, 4) desc limit 1;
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
-- (the posted heads by the index of the day's serials, as p_RepairSerial reads them)
create or replace function p_RepairSerialTaken(a_number varchar, a_held varchar)
returns boolean
language plpgsql stable
set enable_sort = off
set plan_cache_mode = force_generic_plan
as $kv$
declare
  v_day varchar := substr(a_number, 3, 8);
  v_serial varchar := right(a_number, 4);
  v_top varchar;
begin
  -- three small look-ups, the posted heads first (where a taken serial is found
  -- nearly always): each is planned in a fraction of the time one statement of all
  -- three takes
  select right(h.id, 4) into v_top from PJ_CK h
   where substr(h.id, 3, 8) = v_day and right(h.id, 4) >= v_serial and h.Dj_zt = 4 and h.id like 'WX%'
   order by right(h.id, 4) limit 1;
  if v_top = v_serial then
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
--   2. reads the work lines once and refuses, before anything is written, naming the
--      first such line in entry order: a work line of unknown goods (KV004); a part
--      line whose quantity, taken to the nearest whole number, is 0 or below (KV005)
--      or whose price is below 0 (KV006); a labour line of an unknown repair item
--      (KV004);
--   3. makes the parts' Stock rows (when missing) and locks them in goods, warehouse
--      order, reading them in the same pass (kv_LockStockRead), so a repair order and
--      a sale never deadlock; without negative stock (a_allow_negative false), parts
--      whose summed quantity exceeds the stock of the warehouse are refused (KV031
--      with the list; goods without a Stock row there are not listed);
--   4. costs the part lines in entry order (a goods item on a later line sees what the
--      earlier one left), writes each Stock row once, then the journal (parts in line
--      order, then the labour lines), the head (PJ_CK kind 4 with the parts cost; its
--      insert trigger stamps the account's balance), the customer's debt and the
--      receipt record, marks the held rows of the number taken over and removes the
--      work lines. The rows every order of an account or a customer shares (the
--      account's running balance, the customer's balance) are written last, as the
--      document postings write their heads last, so they stay locked only until the
--      commit that follows.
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
  v_list text;
  v_unknown boolean;
  v_bad boolean;
  v_unknown_id varchar;
  v_state text;
  v_found boolean;
  v_i int;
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
  v_rows int;
  v_parts int;
  v_short boolean := false;
  -- the lines posted, the part lines first and then the labour lines, each in entry
  -- order; l_goods holds a part line's goods and null on a labour line, l_fq a
  -- first-in first-out part line's quantity and null on any other line
  l_pid varchar[];
  l_goods varchar[];
  l_q numeric[];
  l_dj numeric[];
  l_bz varchar[];
  l_fq numeric[];
  l_ze numeric[];
  l_fitter varchar[];
  l_tc numeric[];
  -- the locked Stock rows (goods order) as the lines leave them
  s_key varchar[];
  s_sl numeric[];
  s_cb numeric[];
  s_val numeric[];
  s_made boolean[];
  s_ctid tid[];
  s_q numeric[];
  -- the part lines' journal figures
  j_cb numeric[] := '{}';
  j_cbje numeric[] := '{}';
  j_kc numeric[] := '{}';
  -- first-in first-out goods taken from their oldest layers at once, and what each cost
  f_goods varchar[];
  f_cost numeric[];
begin
  v_id := p_ClaimRepairSerial(a_id, a_id);

  -- the work lines, read once: whether any is refused, the lines as arrays in the
  -- order the journal takes them, the amounts (driven by the order's lines, each goods
  -- item and repair item looked up by its code, so the plan stays the same whatever
  -- the size of the catalogue); which line a refusal names is read only when there is
  -- one. (The lines are sorted once, below; the aggregates over that sorted input, a
  -- plain aggregate over a subquery scan as PostgreSQL documents it, keep the order
  -- without a sort of their own each. The number comes in as a sub-select: planned
  -- for the number itself, the statement was planned again at every posting, and
  -- planning it takes several times longer than running it; so one plan serves every
  -- order.)
  select bool_or(x.missing), bool_or(x.bad),
         array_agg(x.P_ID) filter (where x.posted),
         array_agg(x.goods) filter (where x.posted),
         array_agg(x.q) filter (where x.posted),
         array_agg(x.dj) filter (where x.posted),
         array_agg(x.bz) filter (where x.posted),
         array_agg(x.fq) filter (where x.posted),
         array_agg(x.ze) filter (where x.posted),
         array_agg(x.fitter) filter (where x.posted),
         array_agg(x.tc) filter (where x.posted),
         count(*) filter (where x.part),
         coalesce(sum(case when x.part then kv_LineAmount(x.dj, x.q) end), 0),
         coalesce(sum(x.ze), 0)
    into v_unknown, v_bad, l_pid, l_goods, l_q, l_dj, l_bz, l_fq, l_ze, l_fitter, l_tc, v_parts, v_pj, v_wx
    from (select y.P_ID, y.part, y.part or y.labour as posted, y.dj, y.bz, y.missing,
                 y.part and (coalesce(y.q, 0) <= 0 or y.dj < 0) as bad,
                 case when y.part then y.P_ID end as goods,
                 case when y.part then y.q else round(coalesce(y.SL, 0), 2) end as q,
                 case when y.part and y.fifo then y.q end as fq,
                 case when y.labour then coalesce(y.ze, 0) end as ze,
                 case when y.labour then y.Personnel_Name end as fitter,
                 case when y.labour then coalesce(y.R_FetchMoney, 0) end as tc
            from (select z.*, z.part and z.costing = '先进先出法' as fifo,
                         case when z.labour then z.R_FetchMoney is null else z.costing is null end as missing
                    from (select t.P_ID, t.SL, t.ze, t.Personnel_Name, coalesce(t.DJ, 0) as dj,
                                 coalesce(t.bz, '')::varchar as bz, coalesce(t.wx_zt, 0) = 0 as part,
                                 coalesce(t.wx_zt, 0) = 1 as labour, kv_RoundEven(t.SL) as q,
                                 -- the goods' costing ('' without one) and the item's commission
                                 -- (0 without one): null when the code names nothing
                                 case when coalesce(t.wx_zt, 0) <> 1 then
                                   (select coalesce(p.P_Costing, '') from PartBasic p where p.P_ID = t.P_ID limit 1) end as costing,
                                 case when coalesce(t.wx_zt, 0) = 1 then
                                   (select coalesce(r.R_FetchMoney, 0) from RepairBasic r where r.R_ID = t.P_ID limit 1) end
                                   as R_FetchMoney
                            from T_Table t
                           where t.id = (select a_id)
                           order by coalesce(t.wx_zt, 0) = 1, t.Auto_ID offset 0) z) y) x;
  -- lines that name nothing, and part lines that would reverse stock: the first such
  -- line in entry order is named
  if v_unknown or v_bad then
    select (array_agg(x.P_ID) filter (where x.missing))[1],
           (array_agg(case when coalesce(x.q, 0) <= 0 then 'KV005' else 'KV006' end)
              filter (where x.part and (coalesce(x.q, 0) <= 0 or x.dj < 0)))[1],
           (array_agg(coalesce(x.P_Name, x.P_ID)) filter (where x.part and (coalesce(x.q, 0) <= 0 or x.dj < 0)))[1]
      into v_unknown_id, v_state, v_list
      from (select t.P_ID, coalesce(t.DJ, 0) as dj, coalesce(t.wx_zt, 0) = 0 as part, kv_RoundEven(t.SL) as q, p.P_Name,
                   case when coalesce(t.wx_zt, 0) = 1 then r.R_ID is null else p.P_ID is null end as missing
              from T_Table t
              left join lateral (select p.P_ID, p.P_Name from PartBasic p
                                  where coalesce(t.wx_zt, 0) <> 1 and p.P_ID = t.P_ID limit 1) p on true
              left join lateral (select r.R_ID from RepairBasic r where r.R_ID = t.P_ID limit 1) r
                on coalesce(t.wx_zt, 0) = 1
             where t.id = a_id
             order by t.Auto_ID offset 0) x;
    if v_unknown then
      raise exception using errcode = 'KV004', message = v_unknown_id;
    end if;
    raise exception using errcode = v_state, message = v_list;
  end if;

  if v_parts > 0 then
    -- the parts' Stock rows, made and locked in the global order, read as they stand
    -- (a labour line names no goods, so it locks nothing)
    select array_agg(r.goods), array_agg(r.sl), array_agg(r.cb), array_agg(r.val), array_agg(r.made), array_agg(r.row_id)
      into s_key, s_sl, s_cb, s_val, s_made, s_ctid
      from kv_LockStockRead(l_goods[1:v_parts], array_fill(a_W_Name::varchar, array[v_parts])) r;

    if not a_allow_negative then
      -- a shortage among the rows that were there (each row's quantity summed over
      -- its lines): the list, in the goods' order
      s_q := array_fill(0::numeric, array[coalesce(cardinality(s_key), 0)]);
      for v_n in 1 .. v_parts loop
        v_i := array_position(s_key, l_goods[v_n]);
        if v_i is not null then
          s_q[v_i] := s_q[v_i] + l_q[v_n];
        end if;
      end loop;
      for v_i in 1 .. coalesce(cardinality(s_key), 0) loop
        v_short := v_short or (not s_made[v_i] and s_sl[v_i] < s_q[v_i]);
      end loop;
      if v_short then
        select coalesce(string_agg('配件编码：' || q.P_ID || '  库存数量：' || trim_scale(s.Part_SL) || '  销售数量：' || trim_scale(q.tsl) || E'\r', ''
                                   order by q.P_ID), '')
          into v_list
          from (select u.P_ID, sum(u.q) as tsl from unnest(l_goods[1:v_parts], l_q[1:v_parts]) as u(P_ID, q) group by u.P_ID) q
          join Stock s on s.P_ID = q.P_ID and s.W_Name = a_W_Name
          join unnest(s_key, s_made) as k(goods, made) on k.goods = q.P_ID and not k.made
         where coalesce(s.Part_SL, 0) < q.tsl;
        raise exception using errcode = 'KV031', message = v_list;
      end if;
    end if;

    -- first-in first-out goods on one line each, taken from their oldest open layers
    -- in one statement now that their Stock rows are locked; a goods item whose oldest
    -- layer does not cover its line is left to p_FifoConsume in the loop below
    if 0 < any(l_fq) then
      select t.goods, t.cost into f_goods, f_cost from kv_FifoTakeLines(l_goods, a_W_Name, l_fq, false, v_id) t;
    end if;
    -- the parts, in line order
    for v_n in 1 .. v_parts loop
      v_q := l_q[v_n];
      v_i := array_position(s_key, l_goods[v_n]);
      v_found := v_i is not null and not s_made[v_i];
      if v_found then
        v_sl := s_sl[v_i];
        v_cb := s_cb[v_i];
        v_val := s_val[v_i];
      else
        -- a row made for this order is a row that was not there: the line price is its cost
        v_sl := 0;
        v_val := 0;
        v_cb := l_dj[v_n];
      end if;
      if l_fq[v_n] is not null then
        -- taken above, else from as many layers as it needs
        v_k := coalesce(f_cost[array_position(f_goods, l_goods[v_n])],
                        p_FifoConsume(l_goods[v_n], a_W_Name, v_q, false, v_id, v_cb));
        v_cost := round(v_k / v_q, 4);
      else
        -- its share of the row's value (the part that empties the row takes what is left)
        v_k := kv_StockShare(v_sl, v_val, v_cb, v_q);
        v_cost := kv_LineCb(v_k, v_q);
      end if;
      if v_i is not null then
        -- what the row holds now (as its columns keep it), for a later line and the write
        s_val[v_i] := round(case when v_sl - v_q = 0 then 0 when not v_found then round((v_sl - v_q) * v_cb, 4)
                                 else v_val - v_k end, 4);
        s_sl[v_i] := round(v_sl - v_q, 4);
        s_cb[v_i] := round(v_cb, 4);
        s_made[v_i] := false;
      end if;
      v_xscb := v_xscb + v_k;
      j_cb := j_cb || v_cost; j_cbje := j_cbje || v_k; j_kc := j_kc || (kv_RoundEven(v_sl) - v_q);
    end loop;
    -- each Stock row written once, on the one plan the line postings write theirs with
    perform kv_WriteStockRows(s_ctid, s_sl, s_cb, s_val);
  end if;

  -- the journal: the parts in line order, then the labour lines in line order, in one
  -- statement, so the journal's summaries are kept in one pass per order; the rows go
  -- in as the arrays hold them (the part lines' figures cover the part lines, which
  -- come first)
  insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, CB_JE, Date_Time, U_Name, W_Name, DW_Name, bz, Settlement,
                           DW_ID, Personnel_Name, KC_sl, ze, wx_zt, Personnel_Name_wx, tc, InvoiceNO, Unit_SL)
  select v_id, 6, case when j.goods is null then '维修项目' else '维修销售' end, j.pid, j.dj, j.q,
         case when j.goods is null then 0 else j.cb end, j.cbje, a_Date_Time, a_U_Name, a_W_Name, a_C_Name, j.bz,
         a_Settlement, a_C_id, a_Personnel_Name, case when j.goods is null then 0 else j.kc end, j.ze,
         case when j.goods is null then 1 else 0 end, j.fitter, j.tc, a_InvoiceNO, case when j.goods is not null then j.q end
    from unnest(l_pid, l_goods, l_dj, l_q, l_bz, l_ze, l_fitter, l_tc, j_cb, j_cbje, j_kc)
         as j(pid, goods, dj, q, bz, ze, fitter, tc, cb, cbje, kc);

  -- the head's rows in the business history (kv_HistoryRows): the part lines and the
  -- labour lines are one group each, of one kind and at the head's date and time, so
  -- the head brings the count and its insert trigger need not read the journal again
  v_rows := (v_parts > 0)::int + (coalesce(cardinality(l_pid), 0) > v_parts)::int;
  v_ys := v_pj + v_wx + coalesce(a_Other_je, 0);
  v_debt := v_ys - coalesce(a_SS_je, 0) - coalesce(a_YH_je, 0);
  -- the head
  insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name, bz, Dj_zt,
                     Settlement, SS, sm, HK_Date_Time, YH, CarNO, Other_je, Linkman, Tel, CType, JC_Date_Time,
                     pj_je, wx_je, YFK_JE, XS_CB, kv_rows, kv_zt)
  values (v_id, a_Date_Time, a_C_id, a_C_Name, a_W_Name, a_InvoiceNO, v_ys, coalesce(a_SS_je, 0), coalesce(a_YH_je, 0),
          a_Personnel_Name, a_bz, 4, a_Settlement, coalesce(a_SS_je, 0),
          '维修销售:[' || coalesce(a_Settlement, '') || ']收款于[' || coalesce(a_C_Name, '') || ']'
            || trim(to_char(coalesce(a_SS_je, 0), 'FM999999999999990.00')) || '元',
          case when v_debt <> 0 then coalesce(a_HK_Date_Time, '') else '' end, coalesce(a_YH_je, 0),
          a_CarNO, coalesce(a_Other_je, 0), a_Linkman, a_Tel, a_CType, a_JC_Date_Time, v_pj, v_wx, 0, v_xscb,
          v_rows, case when v_rows > 0 then 6 end);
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
  -- the work lines (the number as a sub-select: planned for the number itself, the
  -- statement would be planned again at every posting, where one plan serves all)
  delete from T_Table where id = (select a_id);

  return v_id;
end $kv$;
GO
