-- Posts a split (a_zt 11) or a bundle (a_zt 13) from the work lines of document a_id
-- in one call. Each work line names a goods item (P_ID) and its coefficient (SL):
--   split:  a_sl of item a_P_ID leave a_W_Out (kind 11, "拆分减少"); every line's goods
--           come into a_W_In, coefficient × a_sl each (kind 12, "拆分增加");
--   bundle: a_sl bundles of item a_P_ID come into a_W_In (kind 13, "捆绑增加"); every
--           line's goods leave a_W_Out, coefficient × a_sl each (kind 14, "捆绑减少").
-- Quantities are in base units. Every row is valued by the unit cost of its own goods
-- in its own warehouse; no cost moves between goods, only quantities change. Goods
-- that go out take their value out of their Stock row exactly: first-in first-out
-- goods consume their open layers oldest first (recorded for p_FifoRestore), the
-- others a share of the row's value (kv_StockShare). Goods that come in keep their
-- unit cost: first-in first-out goods come in at quantity × unit cost as a receipt
-- does (kv_StockReceive: onto stock below 0 they fill what is owed, and their row,
-- kind 12 or 13, opens a layer of what goes above 0), the others at the row's own
-- unit value, as an overflow (kv_StockGain). A row's Cb and price are the value it
-- moved per base unit (kv_LineCb).
--
-- A Stock row that goods coming in need and that does not exist yet is made first at
-- the cost typed for those goods in a_costs (goods code -> cost); without one the
-- posting is refused (KV012), since nothing can be asked inside the transaction.
-- Goods going out without a Stock row: refused as short when negative stock is not
-- allowed; otherwise the row is made at cost 0 and goes below 0.
--
-- Refusals (raised under the row locks): KV005 quantity 0 or below; KV025 / KV026 a
-- coefficient 0 or below; KV004 unknown goods; KV010 no lines; KV023 a split beyond
-- the stock (the stock as argument); KV024 a bundle whose components fall short
-- (the list). The work lines stay (the recipe is stored from them after commit).
create or replace function p_PostSplitBundle(
  a_id varchar, a_zt int, a_Date_Time varchar, a_U_Name varchar, a_W_Out varchar, a_W_In varchar,
  a_P_ID varchar, a_sl numeric, a_Chain_ID varchar, a_allow_negative boolean, a_costs jsonb default null)
returns void
language plpgsql as $$
declare
  v_split boolean := a_zt = 11;
  v_text text;
  r record;
  v_sl numeric;
  v_cb numeric;
  v_val numeric;
  v_k numeric;
  v_q numeric;
  v_new numeric;         -- the row's quantity after the line
  v_t numeric;           -- the remainder of the layer an incoming row opens
  v_layer numeric;       -- and what it brought in full, where it filled stock owed
  v_c numeric;
  j_zt int;
  j kv_JournalLine[] := '{}';
begin
  if a_zt not in (11, 13) then
    raise exception 'p_PostSplitBundle: unknown kind %', a_zt;
  end if;
  if coalesce(a_sl, 0) <= 0 then
    raise exception using errcode = 'KV005', message = coalesce(a_sl, 0)::text;
  end if;
  if not exists (select 1 from PartBasic p where p.P_ID = a_P_ID) then
    raise exception using errcode = 'KV004', message = coalesce(a_P_ID, '');
  end if;
  if not exists (select 1 from T_Table t where t.id = a_id) then
    raise exception using errcode = 'KV010', message = a_id;
  end if;
  select t.P_ID into v_text from T_Table t
   where t.id = a_id and not exists (select 1 from PartBasic p where p.P_ID = t.P_ID)
   order by t.Auto_ID limit 1;
  if found then
    raise exception using errcode = 'KV004', message = v_text;
  end if;
  select coalesce(p.P_Name, t.P_ID) into v_text from T_Table t left join PartBasic p on p.P_ID = t.P_ID
   where t.id = a_id and coalesce(t.SL, 0) <= 0 order by t.Auto_ID limit 1;
  if found then
    raise exception using errcode = case when v_split then 'KV025' else 'KV026' end, message = v_text;
  end if;
  if exists (select 1 from T_Table t where t.id = a_id and t.P_ID = a_P_ID) then
    raise exception '%', case when v_split then '拆分商品与被拆商品不能相同！' else '要捆绑的商品与捆绑成的商品不能相同！' end;
  end if;

  -- The goods and warehouses the document moves: out and in, with quantities.
  create temp table if not exists kv_splitbundle_moves (n int, P_ID varchar, W_Name varchar, q numeric, out_ boolean)
    on commit drop;
  truncate kv_splitbundle_moves;
  insert into kv_splitbundle_moves
  select 0, a_P_ID, case when v_split then a_W_Out else a_W_In end, a_sl, v_split
  union all
  select row_number() over (order by t.Auto_ID), t.P_ID, case when v_split then a_W_In else a_W_Out end,
         round(t.SL * a_sl, 4), not v_split
    from T_Table t where t.id = a_id;

  -- Goods coming in without a Stock row need their typed cost.
  select p.P_Name into v_text
    from kv_splitbundle_moves m join PartBasic p on p.P_ID = m.P_ID
   where not m.out_ and not exists (select 1 from Stock s where s.P_ID = m.P_ID and s.W_Name = m.W_Name)
     and (a_costs is null or a_costs ->> m.P_ID is null)
   order by m.n limit 1;
  if found then
    raise exception using errcode = 'KV012', message = v_text;
  end if;

  -- Missing rows in key order (goods coming in at their typed cost; with negative
  -- stock allowed, goods going out at cost 0), then every row locked in that order.
  insert into Stock (W_Name, P_ID, Part_SL, Part_CB, Part_ZJE)
  select x.W_Name, x.P_ID, 0, x.cost, 0
    from (select distinct on (m.P_ID, m.W_Name) m.P_ID, m.W_Name,
                 case when m.out_ then 0 else round((a_costs ->> m.P_ID)::numeric, 4) end as cost
            from kv_splitbundle_moves m
           where (not m.out_ or a_allow_negative)
             and not exists (select 1 from Stock s where s.P_ID = m.P_ID and s.W_Name = m.W_Name)
           order by m.P_ID, m.W_Name, m.out_) x
   order by x.P_ID, x.W_Name
  on conflict (P_ID, W_Name) do nothing;
  perform 1 from Stock s
   where (s.P_ID, s.W_Name) in (select m.P_ID, m.W_Name from kv_splitbundle_moves m)
   order by s.P_ID, s.W_Name
     for update of s;

  if not a_allow_negative then
    if v_split then
      select coalesce(s.Part_SL, 0) into v_sl from Stock s where s.P_ID = a_P_ID and s.W_Name = a_W_Out;
      if coalesce(v_sl, 0) < a_sl then
        raise exception using errcode = 'KV023', message = trim_scale(coalesce(v_sl, 0))::text;
      end if;
    else
      select coalesce(string_agg('商品编码：' || q.P_ID || '  库存数量：' || trim_scale(coalesce(s.Part_SL, 0))
                                 || '  所需数量：' || trim_scale(q.tsl) || E'\r', '' order by q.P_ID), '')
        into v_text
        from (select m.P_ID, sum(m.q) as tsl from kv_splitbundle_moves m where m.out_ group by m.P_ID) q
        left join Stock s on s.P_ID = q.P_ID and s.W_Name = a_W_Out
       where coalesce(s.Part_SL, 0) < q.tsl;
      if v_text <> '' then
        raise exception using errcode = 'KV024', message = v_text;
      end if;
    end if;
  end if;

  for r in
    select m.n, m.P_ID, m.W_Name, m.q, m.out_, p.P_Unit, p.P_Costing
      from kv_splitbundle_moves m join PartBasic p on p.P_ID = m.P_ID
     order by m.n
  loop
    select coalesce(s.Part_SL, 0), coalesce(s.Part_CB, 0),
           coalesce(s.Part_ZJE, round(coalesce(s.Part_SL, 0) * coalesce(s.Part_CB, 0), 4))
      into v_sl, v_cb, v_val
      from Stock s where s.P_ID = r.P_ID and s.W_Name = r.W_Name;
    v_q := r.q;
    v_layer := null;
    if r.out_ then
      -- out at what the row gives up: its layers, oldest first, or its share
      if r.P_Costing = '先进先出法' then
        v_k := p_FifoConsume(r.P_ID, r.W_Name, v_q, false, a_id, v_cb);
      else
        v_k := kv_StockShare(v_sl, v_val, v_cb, v_q);
      end if;
      v_new := v_sl - v_q;
      v_val := case when v_new = 0 then 0 else v_val - v_k end;
      v_t := v_q;
      j_zt := case when v_split then 11 else 14 end;
    elsif r.P_Costing = '先进先出法' then
      -- in at the row's unit cost as a receipt comes in: onto stock below 0 it fills
      -- what is owed first, and only what goes above 0 opens a layer
      select x.sl, x.val, x.moved, x.layer_sl, x.layer_je into v_new, v_val, v_k, v_t, v_layer
        from kv_StockReceive(r.P_Costing, true, v_sl, v_cb, v_val, v_q, kv_LineAmount(v_cb, v_q), v_cb) x;
    else
      -- in at the row's own unit value, as an overflow: the unit cost stays
      v_k := kv_StockGain(v_sl, v_val, v_cb, v_q);
      v_new := v_sl + v_q;
      v_val := case when v_new = 0 then 0 else v_val + v_k end;
      v_t := v_q;
    end if;
    if not r.out_ then
      j_zt := case when v_split then 12 else 13 end;
    end if;
    update Stock set Part_SL = v_new, Part_ZJE = v_val where P_ID = r.P_ID and W_Name = r.W_Name;
    -- the row's Cb (and price) is the value that moved per base unit
    v_c := kv_LineCb(v_k, v_q);
    j := j || row(j_zt, case j_zt when 11 then '拆分减少' when 12 then '拆分增加' when 13 then '捆绑增加' else '捆绑减少' end,
                  r.P_ID, v_c, v_q, v_c, v_k, r.W_Name,
                  case j_zt when 11 then '被拆分的商品' when 12 then '拆分成的商品' when 13 then '捆绑成的商品' else '要捆绑的商品' end,
                  v_new, coalesce(r.P_Unit, ''), '', '', v_t, v_q, 0, 1, v_layer)::kv_JournalLine;
  end loop;

  perform kv_WriteJournal(a_id, a_Date_Time, a_U_Name, '', '', '', '', '', coalesce(a_Chain_ID, ''), j);
end $$;
GO
