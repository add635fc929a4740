-- Posts every work line of a document in one call, in line order, the way a document
-- form posts them one by one: per line the Stock row (locked, then updated or created),
-- the cost, first-in first-out consumption and the journal row through p_Insert_StockSP.
-- a_zt 2 is a purchase receipt, 4 a sale; a_counter marks the counter's costing and
-- journal (no commission, cost per line unit over the layers of receipts and returns).
-- Before anything is written, an outgoing document whose lines exceed the warehouse
-- stock is refused with the list of those goods (unless negative stock is allowed).
-- Refusals are raised with the state KV001 and the message the form shows.
-- Every product and quotient is rounded to four decimals, half away from zero, like
-- the program's money type.
create or replace function p_PostLines(
  a_id varchar, a_zt int, a_Ztsm varchar, a_Date_Time varchar, a_U_Name varchar, a_W_Name varchar,
  a_DW_Name varchar, a_Settlement varchar, a_DW_ID varchar, a_Personnel_Name varchar,
  a_allow_negative boolean, a_counter boolean)
returns void
language plpgsql as $$
declare
  l record;
  v_list text := '';
  v_q numeric;
  v_price numeric;
  v_n numeric;
  v_sl numeric;
  v_cb numeric;
  v_found boolean;
  v_cost numeric;
  v_zje numeric;
  v_den numeric;
  v_total numeric;
  v_per numeric;
  v_tc numeric;
begin
  select t.P_ID into v_list from T_Table t
   where t.id = a_id and not exists (select 1 from PartBasic p where p.P_ID = t.P_ID)
   order by t.Auto_ID limit 1;
  if found then
    raise exception '商品不存在：%', v_list;
  end if;
  v_list := '';

  if a_zt = 4 and not a_allow_negative then
    select coalesce(string_agg('商品编码：' || s.P_ID || '  库存数量：' || s.Part_SL || '  销售数量：' || s.tsl || E'\r', ''
                               order by s.P_ID), '')
      into v_list from p_S_StockSL(a_id, a_W_Name) s;
    if v_list <> '' then
      raise exception using errcode = 'KV001', message = '下列商品库存数量小于销售数量。' || E'\r' || v_list;
    end if;
  end if;

  for l in
    select t.P_ID, coalesce(t.SL, 0) as sl, coalesce(t.DJ, 0) as dj, coalesce(t.dzl, 1) as dzl, t.T_P_Unit,
           coalesce(t.T_P_Unit, '') <> coalesce(p.P_Unit, '') as aux, p.P_Name, p.P_Costing,
           coalesce(p.Unit_Connec, 0) as unit_connec, coalesce(p.Kc_SP, 0) as kc_sp,
           coalesce(p.tc, 0) as tc, coalesce(p.Tc_Money, 0) as tc_money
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
      select coalesce(s.Part_SL, 0), coalesce(s.Part_CB, 0) into v_sl, v_cb from Stock s
       where s.P_ID = l.P_ID and s.W_Name = a_W_Name for update;
      v_found := found;
      if not v_found then
        v_sl := 0;
        v_cb := 0;
      end if;
      v_cost := v_price;
      if v_found and l.P_Costing = '加权平均法' then
        v_zje := abs(round(round(l.sl * l.dj, 4) * l.dzl, 4));
        v_den := abs(v_q) + abs(v_sl);
        v_cost := case when v_den = 0 then 0 else round((v_zje + round(v_cb * abs(v_sl), 4)) / v_den, 4) end;
      elsif v_found and l.P_Costing = '手工指定法' then
        v_cost := v_cb;
      end if;
      if v_found then
        update Stock set Part_SL = coalesce(Part_SL, 0) + v_q, Part_CB = v_cost
         where P_ID = l.P_ID and W_Name = a_W_Name;
      else
        perform p_Insert_Stock(a_W_Name, l.P_ID, v_q, v_cost);
      end if;
      perform p_Insert_StockSP(a_id, 2, a_Ztsm, l.P_ID, l.dj, l.sl, v_cost, a_Date_Time, a_U_Name, a_W_Name,
                               a_DW_Name, '', a_Settlement, a_DW_ID, a_Personnel_Name, v_sl + v_q, '',
                               l.T_P_Unit, '', '', v_q, v_q, '', v_price, 0, 1);
    else
      v_n := round(v_price * l.dzl, 4);
      v_sl := 0;
      v_cost := 0;
      if l.kc_sp = 0 then
        select coalesce(s.Part_SL, 0), coalesce(s.Part_CB, 0) into v_sl, v_cb from Stock s
         where s.P_ID = l.P_ID and s.W_Name = a_W_Name for update;
        v_found := found;
        if not v_found then
          v_sl := 0;
        end if;
        if not a_allow_negative and v_q > v_sl then
          raise exception using errcode = 'KV001', message = '[' || l.P_Name || ']库存数量小于销售数量。';
        end if;
        if l.P_Costing = '先进先出法' and v_q > v_sl then
          raise exception using errcode = 'KV001',
            message = '[' || l.P_Name || ']使用的是先进先出法，库存数量小于销售数量不能继续操作。';
        end if;
        v_cost := case when v_found then v_cb else v_n end;
        if v_found then
          update Stock set Part_SL = coalesce(Part_SL, 0) - v_q, Part_CB = v_cost
           where P_ID = l.P_ID and W_Name = a_W_Name;
        else
          perform p_Insert_Stock(a_W_Name, l.P_ID, -v_q, v_cost);
        end if;
        if l.aux then
          v_cost := v_cost * l.unit_connec;
        end if;
        if l.P_Costing = '先进先出法' and v_q <> 0 then
          v_total := p_FifoConsume(l.P_ID, a_W_Name, v_q, a_counter);
          v_per := case when a_counter or l.aux then l.sl else v_q end;
          v_cost := case when v_per = 0 then 0 else round(v_total / v_per, 4) end;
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
      perform p_Insert_StockSP(a_id, 4, a_Ztsm, l.P_ID, l.dj, l.sl, v_cost, a_Date_Time, a_U_Name, a_W_Name,
                               a_DW_Name, '', a_Settlement, a_DW_ID, a_Personnel_Name, v_sl - v_q, '',
                               l.T_P_Unit, '', '', v_q, v_q, '', v_n, v_tc, l.dzl);
    end if;
  end loop;
end $$;
