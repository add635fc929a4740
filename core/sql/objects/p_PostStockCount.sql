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
-- A line of a count sheet as its posting reads it once, with its goods' Stock row as
-- the row lock found it: the counted quantity in base units (q; auxiliary-unit lines
-- times the line's unit factor), the line's cost per base unit (c), the goods'
-- costing, unit, barcode and the day of the line, the row's quantity, unit cost, exact
-- value and address, whether the goods item is on this line alone (once) and whether
-- an earlier line of the sheet has it already (again).
drop type if exists kv_CountLine
GO
create type kv_CountLine as (
  id int, P_ID varchar, q numeric, c numeric, fifo boolean, unit varchar, tm varchar, day varchar,
  s_sl numeric, s_cb numeric, s_val numeric, row_id tid, once boolean, again boolean)
GO
-- What a count line moves on a Stock row holding a_sl worth a_val at unit cost a_cb
-- when a_q base units are counted (a_q <> a_sl): moved, the value that moves (a loss
-- negative), which is the line's journal amount and its difference amount; val, the
-- row's value afterwards (0 at quantity 0); layer, a gain's remainder as its journal
-- row keeps it (null on a loss). A loss of first-in first-out goods moves what was
-- taken from its layers (a_taken); of other goods the row's value shared by quantity.
-- A gain keeps the unit cost: first in, first out at the line's cost a_c (a layer of
-- what goes above 0), other goods at the row's own unit value.
create or replace function kv_CountMove(a_fifo boolean, a_sl numeric, a_cb numeric, a_val numeric, a_q numeric,
                                        a_c numeric, a_taken numeric,
                                        out moved numeric, out val numeric, out layer numeric)
language plpgsql immutable parallel safe as $kv$
declare
  v_d numeric := a_q - a_sl;
  v_rcv record;
begin
  if v_d < 0 then
    moved := -(case when a_fifo then a_taken else kv_StockShare(a_sl, a_val, a_cb, -v_d) end);
  elsif a_fifo then
    v_rcv := kv_StockReceive('先进先出法', true, a_sl, a_cb, a_val, v_d, kv_LineAmount(a_c, v_d), a_c);
    moved := v_rcv.moved;
    layer := v_rcv.layer_sl;
  else
    moved := kv_StockGain(a_sl, a_val, a_cb, v_d);
    layer := v_d;
  end if;
  val := case when a_q = 0 then 0 else a_val + moved end;
end
$kv$;
GO
-- Posts count sheet a_pd_id of warehouse a_W_Name: every line's goods stock becomes
-- its counted quantity in base units. The difference from the stock read under the
-- row lock (not the book quantity stored on the line, which other postings may have
-- moved since) is written as one journal row in base units at its cost per base unit
-- (what it took or brought ÷ the difference): a loss "盘点报损" (kind 9) under the loss
-- number, a gain "盘点报溢" (kind 10, an open layer of the gain only) under the gain
-- number. A line whose count equals the stock writes nothing. First-in first-out goods
-- give up exactly the loss from their oldest layers (recorded under the loss number,
-- so a reversal gives it back); the row's value moves by what the loss took or the
-- gain brought (kv_CountMove). Every line of the sheet then carries PDZT 1 with the
-- operator, handler, scope, note and branch, and each line that moved stock its
-- difference amount.
--
-- The work is done per set, not per line: the losses of first-in first-out goods that
-- their oldest layer covers are taken in one statement, the lines of goods on one line
-- of the sheet are costed and their Stock rows written in one more, the journal in
-- one insert and the sheet's lines in one update. Only two kinds of line go one by
-- one: a loss that needs more than the oldest layer (the layers are walked) and the
-- lines of a goods item that is on the sheet more than once (each later line is
-- counted against what the earlier one left).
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
  -- the lines that move stock or whose goods item is on more than one line, in line order
  m kv_CountLine[];
  l kv_CountLine;
  v_n int;
  v_posted int;
  v_name varchar;
  v_stamp varchar;
  v_loss varchar;
  v_gain varchar;
  v_time varchar := to_char(a_now, ' HH24:MI:SS');
  v_s numeric;
  v_cb numeric;
  v_val numeric;
  v_d numeric;
  v_k numeric;
  v_m record;
  v_losses int;
  v_gains int;
  -- the first-in first-out losses taken from their oldest layer at once: goods, cost
  f_goods varchar[];
  f_q numeric[];
  t_goods varchar[];
  t_cost numeric[];
  -- the lines that move stock (StockPD.id) with their journal figures: goods,
  -- difference, counted quantity, value moved, a gain's layer, unit, barcode, day
  j_line int[] := '{}';
  j_pid varchar[] := '{}';
  j_d numeric[] := '{}';
  j_kc numeric[] := '{}';
  j_je numeric[] := '{}';
  j_t numeric[] := '{}';
  j_unit varchar[] := '{}';
  j_tm varchar[] := '{}';
  j_day varchar[] := '{}';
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

  -- The Stock rows, made where missing and locked in the one global order (before any
  -- layer, as every posting takes them), read as they stand once locked with the
  -- sheet's lines in the same statement; the lines whose count equals the stock are
  -- left out, except where the goods item is on more than one line.
  with s as materialized (
    select r.goods, r.sl, r.cb, r.val, r.row_id
      from (select array_agg(d.P_ID order by d.id) as goods, array_agg(d.W_Name order by d.id) as wares
              from StockPD d where d.pd_id = a_pd_id and d.W_Name = a_W_Name) g
     cross join lateral kv_LockStockRead(g.goods, g.wares) r),
  x as (
    select d.id, d.P_ID,
           case when u.aux then coalesce(d.PD_SL, 0) * coalesce(d.Unit_Connec, 0) else coalesce(d.PD_SL, 0) end as q,
           case when not u.aux then coalesce(d.Part_CB, 0)
                when coalesce(d.Unit_Connec, 0) = 0 then 0
                else round(coalesce(d.Part_CB, 0) / d.Unit_Connec, 4) end as c,
           coalesce(p.P_Costing, d.P_Costing) = '先进先出法' as fifo,
           coalesce(p.P_Unit, d.P_Unit, '') as unit, coalesce(p.P_Tm, '') as tm,
           left(coalesce(d.Date_Time, to_char(a_now, 'YYYY-MM-DD')), 10) as day,
           count(*) over (partition by d.P_ID) = 1 as once,
           row_number() over (partition by d.P_ID order by d.id) > 1 as again
      from StockPD d left join PartBasic p on p.P_ID = d.P_ID
     cross join lateral (select coalesce(d.T_P_Unit, '') <> coalesce(p.P_Unit, d.P_Unit, '') as aux) u
     where d.pd_id = a_pd_id and d.W_Name = a_W_Name)
  select array_agg(row(x.id, x.P_ID, x.q, x.c, x.fifo, x.unit, x.tm, x.day, coalesce(s.sl, 0), coalesce(s.cb, 0),
                       coalesce(s.val, 0), s.row_id, x.once, x.again)::kv_CountLine order by x.id)
    into m
    from x left join s on s.goods = x.P_ID
   where not x.once or x.q <> coalesce(s.sl, 0);
  m := coalesce(m, '{}');

  -- the two numbers, claimed under the count postings' lock
  perform pg_advisory_xact_lock(1263944520, hashtext('BS/BY'));
  for i in 0 .. 86399 loop
    v_stamp := to_char(a_now + make_interval(secs => i), 'YYYYMMDDHH24MISS');
    exit when not exists (select 1 from StockChange c where c.id in ('BS' || v_stamp, 'BY' || v_stamp));
  end loop;
  v_loss := 'BS' || v_stamp;
  v_gain := 'BY' || v_stamp;

  -- the losses of first-in first-out goods on one line, each out of its oldest layer
  -- where that covers it, in one statement; the others are walked below
  select array_agg(x.P_ID order by x.id), array_agg(x.s_sl - x.q order by x.id) into f_goods, f_q
    from unnest(m) x
   where x.once and x.fifo and x.q < x.s_sl;
  select t.goods, t.cost into t_goods, t_cost from kv_FifoTakeLines(f_goods, a_W_Name, f_q, false, v_loss) t;

  -- Line by line: the losses the oldest layer did not cover, and every line of a goods
  -- item on the sheet more than once, in line order (a later line of it is read when
  -- its turn comes, after what the earlier line wrote; one whose count equals the
  -- stock writes nothing).
  for l in
    select x.* from unnest(m) x
     where not x.once or (x.fifo and x.q < x.s_sl and x.P_ID <> all(t_goods))
     order by x.id
  loop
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
    v_d := l.q - v_s;
    continue when v_d = 0;
    v_k := case when l.fifo and v_d < 0 then p_FifoConsume(l.P_ID, a_W_Name, -v_d, false, v_loss, l.c) end;
    v_m := kv_CountMove(l.fifo, v_s, v_cb, v_val, l.q, l.c, v_k);
    update Stock set Part_SL = l.q, Part_ZJE = v_m.val where P_ID = l.P_ID and W_Name = a_W_Name;
    j_line := j_line || l.id; j_pid := j_pid || l.P_ID; j_d := j_d || v_d; j_kc := j_kc || l.q;
    j_je := j_je || v_m.moved; j_t := j_t || v_m.layer;
    j_unit := j_unit || l.unit; j_tm := j_tm || l.tm; j_day := j_day || l.day;
  end loop;

  -- The other lines of goods on one line that move stock, at once: costed, their
  -- Stock rows written in one statement (by the address the lock pass read: no other
  -- statement of the posting writes them) and their journal figures gathered.
  with x as (
    select c.id, c.P_ID, c.q, c.q - c.s_sl as d, c.unit, c.tm, c.day, c.row_id, v.moved, v.val, v.layer
      from unnest(m) c
      left join unnest(t_goods, t_cost) as t(goods, cost) on t.goods = c.P_ID
     cross join lateral kv_CountMove(c.fifo, c.s_sl, c.s_cb, c.s_val, c.q, c.c, t.cost) v
     where c.once and not (c.fifo and c.q < c.s_sl and t.goods is null)),
  w as (update Stock s set Part_SL = x.q, Part_ZJE = x.val from x where s.ctid = x.row_id)
  select j_line || coalesce(array_agg(x.id), '{}'), j_pid || coalesce(array_agg(x.P_ID), '{}'),
         j_d || coalesce(array_agg(x.d), '{}'), j_kc || coalesce(array_agg(x.q), '{}'),
         j_je || coalesce(array_agg(x.moved), '{}'), j_t || coalesce(array_agg(x.layer), '{}'),
         j_unit || coalesce(array_agg(x.unit), '{}'), j_tm || coalesce(array_agg(x.tm), '{}'),
         j_day || coalesce(array_agg(x.day), '{}')
    into j_line, j_pid, j_d, j_kc, j_je, j_t, j_unit, j_tm, j_day
    from x;

  -- the journal in line order, each row at its cost per base unit: what it took or
  -- brought ÷ the difference, rounded once
  with i as (
    insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, CB_JE, Date_Time, U_Name, W_Name, DW_Name, bz,
                             Settlement, DW_ID, Personnel_Name, KC_sl, T_P_Unit, T_P_Tm, Useful_Life, t_sl,
                             Unit_SL, Chain_ID)
    select case when j.d < 0 then v_loss else v_gain end, case when j.d < 0 then 9 else 10 end,
           case when j.d < 0 then '盘点报损' else '盘点报溢' end, j.pid, k.c, j.d, k.c, j.je, j.day || v_time,
           a_U_Name, a_W_Name, '', coalesce(a_PD_BZ, ''), '', '', coalesce(a_Personnel_Name, ''), j.kc, j.unit, j.tm,
           case when j.d > 0 then '' end, j.t, j.d, coalesce(a_Chain_ID, '')
      from unnest(j_line, j_pid, j_d, j_kc, j_je, j_t, j_unit, j_tm, j_day) as j(line, pid, d, kc, je, t, unit, tm, day)
     cross join lateral (select kv_LineCb(case when j.d < 0 then -j.je else j.je end, abs(j.d)) as c) k
     order by j.line
    returning Zt)
  select count(*) filter (where i.Zt = 9), count(*) filter (where i.Zt = 10) into v_losses, v_gains from i;

  -- every line of the sheet posted, in one pass over the sheet's lines (by its number),
  -- the lines that moved stock with their difference amounts
  update StockPD d set PDZT = 1, U_Name = a_U_Name, Personnel_Name = a_Personnel_Name, PD_FW = a_PD_FW,
                       PD_BZ = a_PD_BZ, Chain_ID = a_Chain_ID, PD_JE = case when x.moved then x.je else d.PD_JE end
    from (select s.id, j.id is not null as moved, j.je
            from StockPD s left join unnest(j_line, j_je) as j(id, je) on j.id = s.id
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
