-- Stock counts: the unit cost a count line takes from stock, and the posting of a
-- count sheet in one call.
--
-- The unit cost of a count line filled from a Stock row: first-in first-out goods
-- at what their open layers hold (the row's value ÷ its quantity), so the line's
-- price, stock amount and difference amount agree with the layers; other goods, and
-- a row at quantity 0 or below, at the row's unit cost.
create or replace function kv_CountUnitCost(a_costing varchar, a_sl numeric, a_cb numeric, a_zje numeric)
returns numeric
language sql immutable parallel safe as $kv$
  select case when a_costing = '先进先出法' and coalesce(a_sl, 0) > 0 and a_zje is not null
              then round(a_zje / a_sl, 4)
              else coalesce(a_cb, 0) end
$kv$;
GO
-- The difference amount a posted count line moved (its loss negative), as its journal
-- row has it; null on lines not posted.
alter table StockPD add column if not exists PD_JE numeric(19,4)
GO
-- The difference amount of a count line: posted, what it moved; before posting, the
-- difference in base units at what it would move now (a loss of first-in first-out
-- goods: what it would take from the oldest layers; otherwise at the line's cost).
create or replace function kv_CountDiffValue(a_posted numeric, a_P_ID varchar, a_W_Name varchar, a_fifo boolean,
                                             a_diff numeric, a_base_diff numeric, a_cb numeric, a_base_cb numeric)
returns numeric
language sql stable as $kv$
  select case when a_posted is not null then a_posted
              when a_fifo and a_base_diff < 0 then -kv_FifoTakeValue(a_P_ID, a_W_Name, -a_base_diff, a_base_cb)
              else round(coalesce(a_diff, 0) * coalesce(a_cb, 0), 4) end
$kv$;
GO
-- Posts count sheet a_pd_id of warehouse a_W_Name: every line's goods stock becomes
-- its counted quantity in base units (auxiliary-unit lines times the line's unit
-- factor). The difference from the stock read under the row lock (not the book
-- quantity stored on the line, which other postings may have moved since) is
-- written as one journal row in base units at its cost per base unit (what it took or
-- brought ÷ the difference): a loss "盘点报损"
-- (kind 9) under the loss number, a gain "盘点报溢" (kind 10, an open layer of the
-- gain only) under the gain number. A line whose count equals the stock writes
-- nothing. First-in first-out goods give up exactly the loss from their oldest
-- layers (recorded under the loss number, so a reversal gives it back); the row's
-- value moves by what the loss took or the gain brought. Every line of the sheet then
-- carries PDZT 1 with the operator, handler, scope, note and branch.
--
-- Numbers: "BS" / "BY" + yyyymmddhhmmss of a_now, or of the first later second where
-- neither is used yet, taken under a lock so two postings never share them; both
-- numbers differ only in their prefix.
--
-- Refusals (nothing written):
--   KV032  the sheet was posted already (another workstation was first);
--   KV033  a counted quantity below 0 (argument: goods name);
--   KV034  the sheet has no lines.
create or replace function p_PostStockCount(
  a_pd_id varchar, a_W_Name varchar, a_U_Name varchar, a_Personnel_Name varchar, a_PD_FW varchar,
  a_PD_BZ varchar, a_Chain_ID varchar, a_now timestamp)
returns table (loss_id varchar, gain_id varchar, loss_rows int, gain_rows int)
language plpgsql as $$
declare
  l record;
  v_n int;
  v_posted int;
  v_name varchar;
  v_stamp varchar;
  v_loss varchar;
  v_gain varchar;
  v_time varchar := to_char(a_now, ' HH24:MI:SS');
  v_q numeric;
  v_c numeric;
  v_s numeric;
  v_cb numeric;
  v_val numeric;
  v_d numeric;
  v_k numeric;
  v_lay numeric;
  -- a gain's figures (kv_StockReceive), taken as one value: called as an expression it
  -- keeps its plan for the transaction, where a select from it was planned at every line
  v_rcv record;
  v_losses int := 0;
  v_gains int := 0;
  j_id varchar[] := '{}';
  j_zt int[] := '{}';
  j_pid varchar[] := '{}';
  j_c numeric[] := '{}';
  j_d numeric[] := '{}';
  j_kc numeric[] := '{}';
  j_cbje numeric[] := '{}';
  j_t numeric[] := '{}';
  j_unit varchar[] := '{}';
  j_tm varchar[] := '{}';
  j_dt varchar[] := '{}';
  -- the lines that moved stock (StockPD.id) and the difference amount each moved
  m_line int[] := '{}';
  m_je numeric[] := '{}';
begin
  -- the sheet's lines, locked: a second posting of the same sheet waits here and then
  -- finds it posted
  perform 1 from StockPD d where d.pd_id = a_pd_id and d.W_Name = a_W_Name order by d.id for update;
  select count(*), count(*) filter (where coalesce(d.PDZT, 0) <> 0) into v_n, v_posted
    from StockPD d where d.pd_id = a_pd_id and d.W_Name = a_W_Name;
  if v_n = 0 then
    raise exception using errcode = 'KV034', message = a_pd_id;
  end if;
  if v_posted > 0 then
    raise exception using errcode = 'KV032', message = a_pd_id;
  end if;
  select coalesce(d.P_Name, d.P_ID) into v_name from StockPD d
   where d.pd_id = a_pd_id and d.W_Name = a_W_Name and coalesce(d.PD_SL, 0) < 0
   order by d.id limit 1;
  if found then
    raise exception using errcode = 'KV033', message = v_name;
  end if;

  -- the Stock rows, made where missing and locked in the one global order
  perform kv_LockStockRows(array_agg(d.P_ID order by d.id), array_agg(d.W_Name order by d.id))
     from StockPD d where d.pd_id = a_pd_id and d.W_Name = a_W_Name;

  -- the two numbers, claimed under the count postings' lock
  perform pg_advisory_xact_lock(1263944520, hashtext('BS/BY'));
  for i in 0 .. 86399 loop
    v_stamp := to_char(a_now + make_interval(secs => i), 'YYYYMMDDHH24MISS');
    exit when not exists (select 1 from StockChange c where c.id in ('BS' || v_stamp, 'BY' || v_stamp));
  end loop;
  v_loss := 'BS' || v_stamp;
  v_gain := 'BY' || v_stamp;

  -- The lines that move stock, in line order, with their Stock rows as they stand
  -- under the lock, read in the same pass: a line whose count equals the stock
  -- writes nothing and is passed over here. A goods item on a later line of the sheet
  -- (again) is read when its turn comes, after what the earlier line wrote.
  for l in
    select x.* from (
      select d.id, d.P_ID, coalesce(d.Part_CB, 0) as cb, coalesce(d.Unit_Connec, 0) as uc,
             coalesce(d.T_P_Unit, '') <> coalesce(p.P_Unit, d.P_Unit, '') as aux,
             case when coalesce(d.T_P_Unit, '') <> coalesce(p.P_Unit, d.P_Unit, '')
                  then coalesce(d.PD_SL, 0) * coalesce(d.Unit_Connec, 0) else coalesce(d.PD_SL, 0) end as q,
             coalesce(p.P_Costing, d.P_Costing) = '先进先出法' as fifo,
             coalesce(p.P_Unit, d.P_Unit, '') as unit, coalesce(p.P_Tm, '') as tm,
             left(coalesce(d.Date_Time, to_char(a_now, 'YYYY-MM-DD')), 10) as day,
             coalesce(s.Part_SL, 0) as s_sl, coalesce(s.Part_CB, 0) as s_cb,
             coalesce(s.Part_ZJE, round(coalesce(s.Part_SL, 0) * coalesce(s.Part_CB, 0), 4)) as s_val,
             row_number() over (partition by d.P_ID order by d.id) > 1 as again
        from StockPD d left join PartBasic p on p.P_ID = d.P_ID
        left join Stock s on s.P_ID = d.P_ID and s.W_Name = a_W_Name
       where d.pd_id = a_pd_id and d.W_Name = a_W_Name) x
     where x.again or x.q <> x.s_sl
     order by x.id
  loop
    v_q := l.q;
    if l.aux then
      v_c := case when l.uc = 0 then 0 else round(l.cb / l.uc, 4) end;
    else
      v_c := l.cb;
    end if;
    if l.again then
      select coalesce(s.Part_SL, 0), coalesce(s.Part_CB, 0),
             coalesce(s.Part_ZJE, round(coalesce(s.Part_SL, 0) * coalesce(s.Part_CB, 0), 4))
        into v_s, v_cb, v_val from Stock s
       where s.P_ID = l.P_ID and s.W_Name = a_W_Name;
    else
      v_s := l.s_sl;
      v_cb := l.s_cb;
      v_val := l.s_val;
    end if;
    v_d := v_q - v_s;
    continue when v_d = 0;
    if v_d < 0 then
      if l.fifo then
        v_k := p_FifoConsume(l.P_ID, a_W_Name, -v_d, false, v_loss, v_c);
      else
        v_k := kv_StockShare(v_s, v_val, v_cb, -v_d);
      end if;
      update Stock set Part_SL = v_q, Part_ZJE = case when v_q = 0 then 0 else v_val - v_k end
       where P_ID = l.P_ID and W_Name = a_W_Name;
      j_id := j_id || v_loss; j_zt := j_zt || 9; j_cbje := j_cbje || (-v_k);
      j_t := j_t || null::numeric;
      v_losses := v_losses + 1;
    else
      -- a gain keeps the unit cost: first in, first out at the line's cost (a layer of
      -- what goes above 0), other goods at the row's own unit value
      if l.fifo then
        v_rcv := kv_StockReceive('先进先出法', true, v_s, v_cb, v_val, v_d, kv_LineAmount(v_c, v_d), v_c);
        v_val := v_rcv.val; v_k := v_rcv.moved; v_lay := v_rcv.layer_sl;
      else
        v_k := kv_StockGain(v_s, v_val, v_cb, v_d);
        v_val := v_val + v_k;
        v_lay := v_d;
      end if;
      update Stock set Part_SL = v_q, Part_ZJE = case when v_q = 0 then 0 else v_val end
       where P_ID = l.P_ID and W_Name = a_W_Name;
      j_id := j_id || v_gain; j_zt := j_zt || 10; j_cbje := j_cbje || v_k;
      j_t := j_t || v_lay;
      v_gains := v_gains + 1;
    end if;
    -- the line's difference amount is the value that moved, as the journal has it
    -- (written with the sheet's posted mark below, in one statement)
    m_line := m_line || l.id; m_je := m_je || case when v_d < 0 then -v_k else v_k end;
    -- its cost per base unit: what it took or brought ÷ the difference, rounded once
    v_c := kv_LineCb(v_k, abs(v_d));
    j_pid := j_pid || l.P_ID; j_c := j_c || v_c; j_d := j_d || v_d; j_kc := j_kc || v_q;
    j_unit := j_unit || l.unit; j_tm := j_tm || l.tm; j_dt := j_dt || (l.day || v_time)::varchar;
  end loop;

  insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, CB_JE, Date_Time, U_Name, W_Name, DW_Name, bz,
                           Settlement, DW_ID, Personnel_Name, KC_sl, T_P_Unit, T_P_Tm, Useful_Life, t_sl,
                           Unit_SL, Chain_ID)
  select j.id, j.zt, case when j.zt = 9 then '盘点报损' else '盘点报溢' end, j.pid, j.c, j.d, j.c, j.cbje, j.dt,
         a_U_Name, a_W_Name, '', coalesce(a_PD_BZ, ''), '', '', coalesce(a_Personnel_Name, ''), j.kc, j.unit, j.tm,
         case when j.zt = 10 then '' end, j.t, j.d, coalesce(a_Chain_ID, '')
    from unnest(j_id, j_zt, j_pid, j_c, j_d, j_kc, j_cbje, j_t, j_unit, j_tm, j_dt)
         with ordinality as j(id, zt, pid, c, d, kc, cbje, t, unit, tm, dt, n)
   order by j.n;

  -- every line of the sheet posted, in one pass over the sheet's lines (by its number),
  -- the lines that moved stock with their difference amounts
  update StockPD d set PDZT = 1, U_Name = a_U_Name, Personnel_Name = a_Personnel_Name, PD_FW = a_PD_FW,
                       PD_BZ = a_PD_BZ, Chain_ID = a_Chain_ID, PD_JE = case when x.moved then x.je else d.PD_JE end
    from (select s.id, m.id is not null as moved, m.je
            from StockPD s left join unnest(m_line, m_je) as m(id, je) on m.id = s.id
           where s.pd_id = a_pd_id and s.W_Name = a_W_Name) x
   where d.pd_id = a_pd_id and d.W_Name = a_W_Name and d.id = x.id;

  return query select v_loss, v_gain, v_losses, v_gains;
end $$;
GO
-- The number of a held document made from the stock alarms: prefix + yyyymmdd + the
-- seconds of a_now as two digits + "-" + a serial one above the highest serial (the
-- four characters from position 14) of the day's journal rows and held documents of
-- that kind, taken under a lock so two generations never share a number.
create or replace function p_AlarmHeldNumber(a_prefix varchar, a_zt int, a_now timestamp)
returns varchar
language plpgsql as $$
declare
  v_day varchar := to_char(a_now, 'YYYY-MM-DD');
  v_pre varchar := a_prefix || to_char(a_now, 'YYYYMMDD');
  v_top int;
begin
  perform pg_advisory_xact_lock(1263944521, hashtext(v_pre));
  select coalesce(max(substr(x.id, 14, 4)::int), 0) into v_top
    from (select c.id from StockChange c
           where c.Zt = a_zt and left(c.Date_Time, 10) = v_day and c.id like v_pre || '%'
          union all
          select t.id from TempSheet t
           where t.zt = a_zt and t.Date_Time >= v_day and t.Date_Time < v_day || '~' and t.id like v_pre || '%') x
   where substr(x.id, 13, 1) = '-' and substr(x.id, 14, 4) ~ '^[0-9]{4}$';
  return v_pre || to_char(a_now, 'SS') || '-' || lpad((v_top + 1)::text, 4, '0');
end $$;
GO
