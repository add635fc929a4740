-- A held document and an order lose what the posted document `a_id` takes over: the
-- quantity of its work lines, summed per goods in base units, is taken from the held
-- lines of that goods (in their own unit, never below 0), and a held sheet whose
-- remaining quantity in base units is below 0.0001 is marked as taken over (SaveZT 1);
-- any fraction still open keeps it open. A row's reduction is capped at what the row
-- holds, so a row taken in full is left at exactly 0.
-- A held sheet that was taken over already cannot be taken over again (KV009).
create or replace function p_ReduceHeld(a_id text, a_held text[])
returns void language plpgsql as $$
declare
  v_held text;
  r record;
  v_rest numeric;
  v_take numeric;
  v_goods text;
begin
  foreach v_held in array a_held loop
    continue when coalesce(v_held, '') = '';
    -- Codes::SaveZt::TakenOver
    if exists (select 1 from TempSheet where id = v_held)
       and not exists (select 1 from TempSheet where id = v_held and coalesce(SaveZT, 0) <> 1) then
      raise exception using errcode = 'KV009', message = v_held;
    end if;
    v_goods := null;
    for r in
      select t.ctid as row_id, t.P_ID, coalesce(t.sl, 0) as sl,
             case when coalesce(t.T_P_Unit, '') <> coalesce(p.P_Unit, '') and coalesce(p.Unit_Connec, 0) > 0
                  then p.Unit_Connec else 1 end as factor,
             coalesce((select sum(case when coalesce(l.T_P_Unit, '') <> coalesce(p.P_Unit, '')
                                       then coalesce(l.SL, 0) * coalesce(p.Unit_Connec, 0)
                                       else coalesce(l.SL, 0) end)
                         from T_Table l where l.id = a_id and l.P_ID = t.P_ID), 0) as posted
        from TempSheet t left join PartBasic p on p.P_ID = t.P_ID
       where t.id = v_held
       order by t.P_ID, t.ctid
         for update of t
    loop
      if v_goods is distinct from r.P_ID then
        v_goods := r.P_ID;
        v_rest := r.posted;
      end if;
      continue when v_rest <= 0 or r.sl <= 0;
      v_take := least(r.sl * r.factor, v_rest);
      update TempSheet set sl = greatest(round(r.sl - v_take / r.factor, 4), 0) where ctid = r.row_id;
      v_rest := v_rest - v_take;
    end loop;
    if (select coalesce(sum(t.sl * case when coalesce(t.T_P_Unit, '') <> coalesce(p.P_Unit, '')
                                          and coalesce(p.Unit_Connec, 0) > 0 then p.Unit_Connec else 1 end), 0)
          from TempSheet t left join PartBasic p on p.P_ID = t.P_ID where t.id = v_held) < 0.0001 then
      update TempSheet set SaveZT = 1 where id = v_held;
    end if;
  end loop;
end $$;
GO
