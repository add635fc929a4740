-- Posts every work line of a document in one call, in line order, the way a document
-- form posts them one by one: per line the Stock row (updated or created), the cost
-- and first-in first-out consumption; the journal rows of all lines follow in one
-- insert, in line order, with the same values p_Insert_StockSP writes (a purchase
-- line also sets the goods' latest purchase price, a sale line the customer's latest
-- price; where a goods item is on several lines the last line's price stands).
-- a_zt (Codes::StockKind): 2 purchase receipt, 3 purchase return, 4 sale.
-- a_counter marks the counter's costing and journal (no commission, cost per line
-- unit over the layers of receipts and returns).
-- a_costs: the costs typed for manual-cost goods without a Stock row, by line order
-- (per main unit); such a line without a typed cost is refused, since no question
-- can be asked inside the transaction.
-- Before anything is written, lines with a quantity of 0 or below, a negative price or
-- a negative discount rate are refused, and an outgoing document whose lines exceed
-- the warehouse stock is refused with the list of those goods (unless negative stock
-- is allowed). Refusals are raised with their own state (KV001 ...) and only the
-- variable part (goods, list) as the message; the program turns the state into the
-- text it shows.
-- Costs: a receipt of weighted-average goods onto stock of 0 or below costs its base
-- price; a return leaves at the warehouse cost (first-in first-out: the layers it
-- consumes), its Cb always per line unit. First-in first-out quantity that no layer
-- covers is costed at the warehouse cost.
-- Every product and quotient is rounded to four decimals, half away from zero, like
-- the program's money type.
drop function if exists p_PostLines(varchar, int, varchar, varchar, varchar, varchar, varchar, varchar, varchar,
                                    varchar, boolean, boolean)
GO
create or replace function p_PostLines(
  a_id varchar, a_zt int, a_Ztsm varchar, a_Date_Time varchar, a_U_Name varchar, a_W_Name varchar,
  a_DW_Name varchar, a_Settlement varchar, a_DW_ID varchar, a_Personnel_Name varchar,
  a_allow_negative boolean, a_counter boolean, a_InvoiceNO varchar default '', a_costs numeric[] default null)
returns void
language plpgsql as $$
declare
  l record;
  v_list text := '';
  v_state text;
  v_q numeric;
  v_price numeric;
  v_n numeric;
  v_sl numeric;
  v_cb numeric;
  v_found boolean;
  v_cost numeric;
  v_zje numeric;
  v_total numeric;
  v_per numeric;
  v_tc numeric;
  v_ctid tid;
  v_out boolean := a_zt in (3, 4);
  j_pid varchar[] := '{}';
  j_dj numeric[] := '{}';
  j_sl numeric[] := '{}';
  j_cb numeric[] := '{}';
  j_kc numeric[] := '{}';
  j_unit varchar[] := '{}';
  j_q numeric[] := '{}';
  j_t numeric[] := '{}';
  j_price numeric[] := '{}';
  j_tc numeric[] := '{}';
  j_dzl numeric[] := '{}';
  j_bz varchar[] := '{}';
  j_tm varchar[] := '{}';
  j_life varchar[] := '{}';
begin
  if a_zt not in (2, 3, 4) then
    raise exception 'p_PostLines: unknown kind %', a_zt;
  end if;
  select t.P_ID into v_list from T_Table t
   where t.id = a_id and not exists (select 1 from PartBasic p where p.P_ID = t.P_ID)
   order by t.Auto_ID limit 1;
  if found then
    raise exception using errcode = 'KV004', message = v_list;
  end if;
  -- quantities, prices and rates that would corrupt stock, layers and costs
  select case when coalesce(t.SL, 0) <= 0 then 'KV005' when coalesce(t.DJ, 0) < 0 then 'KV006' else 'KV007' end,
         coalesce(p.P_Name, t.P_ID)
    into v_state, v_list
    from T_Table t left join PartBasic p on p.P_ID = t.P_ID
   where t.id = a_id and (coalesce(t.SL, 0) <= 0 or coalesce(t.DJ, 0) < 0 or coalesce(t.dzl, 1) < 0)
   order by t.Auto_ID limit 1;
  if found then
    raise exception using errcode = v_state, message = v_list;
  end if;
  v_list := '';

  if v_out and not a_allow_negative then
    select coalesce(string_agg('商品编码：' || s.P_ID || '  库存数量：' || s.Part_SL
                               || case when a_zt = 3 then '  退货数量：' else '  销售数量：' end || s.tsl || E'\r', ''
                               order by s.P_ID), '')
      into v_list
      from (select q.P_ID, s.Part_SL, q.tsl
              from (select w.P_ID,
                           sum(case when coalesce(w.T_P_Unit, '') <> coalesce(g.P_Unit, '')
                                    then coalesce(w.SL, 0) * coalesce(g.Unit_Connec, 0)
                                    else coalesce(w.SL, 0) end) as tsl
                      from T_Table w
                      join PartBasic g on g.P_ID = w.P_ID
                     where w.id = a_id and coalesce(g.Kc_SP, 0) = 0
                     group by w.P_ID) q
              join Stock s on s.P_ID = q.P_ID and s.W_Name = a_W_Name
             where coalesce(s.Part_SL, 0) < q.tsl) s;
    if v_list <> '' then
      raise exception using errcode = case when a_zt = 3 then 'KV015' else 'KV001' end, message = v_list;
    end if;
  end if;

  -- The document's Stock rows are locked in one global order (goods code, warehouse)
  -- before any is written: two documents with the same goods in different line order
  -- then wait for each other instead of deadlocking.
  perform 1 from Stock s
   where s.W_Name = a_W_Name and s.P_ID in (select t.P_ID from T_Table t where t.id = a_id)
   order by s.P_ID, s.W_Name
     for update of s;

  for l in
    select t.P_ID, coalesce(t.SL, 0) as sl, coalesce(t.DJ, 0) as dj, coalesce(t.dzl, 1) as dzl, t.T_P_Unit,
           coalesce(t.bz, '') as bz, coalesce(t.T_P_Tm, '') as tm, coalesce(t.Useful_Life, '') as life,
           coalesce(t.T_P_Unit, '') <> coalesce(p.P_Unit, '') as aux, p.P_Name, p.P_Costing,
           coalesce(p.Unit_Connec, 0) as unit_connec, coalesce(p.Kc_SP, 0) as kc_sp,
           coalesce(p.tc, 0) as tc, coalesce(p.Tc_Money, 0) as tc_money,
           row_number() over (order by t.Auto_ID) as n
      from T_Table t join PartBasic p on p.P_ID = t.P_ID
     where t.id = a_id
     order by t.Auto_ID
  loop
    if l.aux then
      v_q := l.sl * l.unit_connec;
      v_price := case when l.unit_connec = 0 then 0 else round(l.dj / l.unit_connec, 4) end;
    else
      v_q := l.sl;
      v_price := l.dj;
    end if;

    if a_zt = 2 then
      select coalesce(s.Part_SL, 0), coalesce(s.Part_CB, 0), s.ctid into v_sl, v_cb, v_ctid from Stock s
       where s.P_ID = l.P_ID and s.W_Name = a_W_Name for update;
      v_found := found;
      if not v_found then
        v_sl := 0;
        v_cb := 0;
      end if;
      v_cost := v_price;
      if l.P_Costing = '手工指定法' then
        if v_found then
          v_cost := v_cb;
        elsif a_costs is null or a_costs[l.n] is null then
          raise exception using errcode = 'KV012', message = l.P_Name;
        else
          v_cost := round(a_costs[l.n], 4);
        end if;
      elsif v_found and l.P_Costing = '加权平均法' and v_sl > 0 then
        -- onto stock of 0 or below the receipt's own base price stands
        v_zje := round(round(l.sl * l.dj, 4) * l.dzl, 4);
        v_cost := round((v_zje + round(v_cb * v_sl, 4)) / (v_q + v_sl), 4);
      end if;
      if v_found then
        update Stock set Part_SL = coalesce(Part_SL, 0) + v_q, Part_CB = v_cost where ctid = v_ctid;
      else
        perform p_Insert_Stock(a_W_Name, l.P_ID, v_q, v_cost);
      end if;
      j_pid := j_pid || l.P_ID; j_dj := j_dj || l.dj; j_sl := j_sl || l.sl; j_cb := j_cb || v_cost;
      j_kc := j_kc || (v_sl + v_q); j_unit := j_unit || l.T_P_Unit; j_q := j_q || v_q; j_t := j_t || v_q;
      j_price := j_price || v_price; j_tc := j_tc || 0::numeric; j_dzl := j_dzl || 1::numeric;
      j_bz := j_bz || l.bz; j_tm := j_tm || l.tm; j_life := j_life || l.life;
    elsif a_zt = 3 then
      select coalesce(s.Part_SL, 0), coalesce(s.Part_CB, 0), s.ctid into v_sl, v_cb, v_ctid from Stock s
       where s.P_ID = l.P_ID and s.W_Name = a_W_Name for update;
      v_found := found;
      if not v_found then
        v_sl := 0;
      end if;
      if not a_allow_negative and v_q > v_sl then
        raise exception using errcode = 'KV016', message = l.P_Name;
      end if;
      if l.P_Costing = '先进先出法' and v_q > v_sl then
        raise exception using errcode = 'KV017', message = l.P_Name;
      end if;
      if v_found then
        v_cost := v_cb;
        update Stock set Part_SL = coalesce(Part_SL, 0) - v_q where ctid = v_ctid;
      else
        if l.P_Costing = '手工指定法' then
          if a_costs is null or a_costs[l.n] is null then
            raise exception using errcode = 'KV012', message = l.P_Name;
          end if;
          v_cost := round(a_costs[l.n], 4);
        else
          v_cost := v_price;
        end if;
        perform p_Insert_Stock(a_W_Name, l.P_ID, -v_q, v_cost);
      end if;
      if l.P_Costing = '先进先出法' and v_q <> 0 then
        v_total := p_FifoConsume(l.P_ID, a_W_Name, v_q, false, a_id, v_cost);
        v_cost := round(v_total / l.sl, 4);
      elsif l.aux then
        v_cost := round(v_cost * l.unit_connec, 4);
      end if;
      j_pid := j_pid || l.P_ID; j_dj := j_dj || l.dj; j_sl := j_sl || (-l.sl); j_cb := j_cb || v_cost;
      j_kc := j_kc || (v_sl - v_q); j_unit := j_unit || l.T_P_Unit; j_q := j_q || (-v_q); j_t := j_t || v_q;
      j_price := j_price || v_price; j_tc := j_tc || 0::numeric; j_dzl := j_dzl || 1::numeric;
      j_bz := j_bz || l.bz; j_tm := j_tm || l.tm; j_life := j_life || ''::varchar;
    else
      v_n := round(v_price * l.dzl, 4);
      v_sl := 0;
      v_cost := 0;
      if l.kc_sp = 0 then
        select coalesce(s.Part_SL, 0), coalesce(s.Part_CB, 0), s.ctid into v_sl, v_cb, v_ctid from Stock s
         where s.P_ID = l.P_ID and s.W_Name = a_W_Name for update;
        v_found := found;
        if not v_found then
          v_sl := 0;
        end if;
        if not a_allow_negative and v_q > v_sl then
          raise exception using errcode = 'KV002', message = l.P_Name;
        end if;
        if l.P_Costing = '先进先出法' and v_q > v_sl then
          raise exception using errcode = 'KV003', message = l.P_Name;
        end if;
        v_cost := case when v_found then v_cb else v_n end;
        if v_found then
          update Stock set Part_SL = coalesce(Part_SL, 0) - v_q, Part_CB = v_cost where ctid = v_ctid;
        else
          perform p_Insert_Stock(a_W_Name, l.P_ID, -v_q, v_cost);
        end if;
        if l.P_Costing = '先进先出法' and v_q <> 0 then
          v_total := p_FifoConsume(l.P_ID, a_W_Name, v_q, a_counter, a_id, v_cost);
          v_per := case when a_counter or l.aux then l.sl else v_q end;
          v_cost := case when v_per = 0 then 0 else round(v_total / v_per, 4) end;
        elsif l.aux then
          v_cost := v_cost * l.unit_connec;
        end if;
      end if;
      v_tc := 0;
      if not a_counter then
        v_zje := round(round(l.dj * l.sl, 4) * l.dzl, 4);
        v_tc := case l.tc
                  when 1 then round(l.tc_money * l.sl, 4)
                  when 2 then round(round(v_zje * l.tc_money, 4) / 100, 4)
                  when 3 then round(round((v_zje - round(l.sl * v_cost, 4)) * l.tc_money, 4) / 100, 4)
                  else 0 end;
      end if;
      j_pid := j_pid || l.P_ID; j_dj := j_dj || l.dj; j_sl := j_sl || l.sl; j_cb := j_cb || v_cost;
      j_kc := j_kc || (v_sl - v_q); j_unit := j_unit || l.T_P_Unit; j_q := j_q || v_q; j_t := j_t || v_q;
      j_price := j_price || v_n; j_tc := j_tc || v_tc; j_dzl := j_dzl || l.dzl;
      j_bz := j_bz || l.bz; j_tm := j_tm || l.tm; j_life := j_life || l.life;
    end if;
  end loop;

  insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_Name, bz,
                           Settlement, DW_ID, Personnel_Name, KC_sl, InvoiceNO, T_P_Unit, T_P_Tm,
                           Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl)
  select a_id, a_zt, a_Ztsm, j.pid, j.dj, j.sl, j.cb, a_Date_Time, a_U_Name,
         a_W_Name, a_DW_Name, j.bz, a_Settlement, a_DW_ID, a_Personnel_Name, j.kc, coalesce(a_InvoiceNO, ''), j.unit,
         j.tm, j.life, j.t, j.q, '', j.tc, j.dzl
    from unnest(j_pid, j_dj, j_sl, j_cb, j_kc, j_unit, j_q, j_t, j_tc, j_dzl, j_bz, j_tm, j_life) with ordinality
         as j(pid, dj, sl, cb, kc, unit, q, t, tc, dzl, bz, tm, life, n)
   order by j.n;

  -- Latest prices: the last line of each goods item, goods in code order so that
  -- concurrent postings take the rows' locks in the same order.
  if a_zt = 2 then
    update PartBasic p set Lately_PurchasePrice = x.price
      from (select distinct on (j.pid) j.pid, j.price
              from unnest(j_pid, j_price) with ordinality as j(pid, price, n)
             order by j.pid, j.n desc) x
     where p.P_ID = x.pid;
  elsif a_zt = 4 then
    insert into khxsje (C_id, P_id, je, dzl)
    select distinct on (j.pid) coalesce(a_DW_ID, ''), j.pid, j.dj, j.dzl
      from unnest(j_pid, j_dj, j_dzl) with ordinality as j(pid, dj, dzl, n)
     order by j.pid, j.n desc
    on conflict (C_id, P_id) do update set je = excluded.je, dzl = excluded.dzl;
  end if;
end $$;
