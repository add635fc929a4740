-- A held document and an order lose what the posted document `a_id` takes over:
-- each of their goods is reduced by the first work line of that goods (never below
-- 0), and a held sheet with nothing left is marked as taken over (SaveZT 1).
create or replace function p_ReduceHeld(a_id text, a_held text[])
returns void language plpgsql as $$
declare
  v_held text;
begin
  foreach v_held in array a_held loop
    if coalesce(v_held, '') <> '' then
      update TempSheet t
         set sl = greatest(coalesce(t.sl, 0) - coalesce((select l.SL from T_Table l
                                                          where l.id = a_id and l.P_ID = t.P_ID
                                                          order by l.Auto_ID limit 1), 0), 0)
       where t.id = v_held;
      if (select coalesce(sum(sl), 0) from TempSheet where id = v_held) = 0 then
        update TempSheet set SaveZT = 1 where id = v_held;
      end if;
    end if;
  end loop;
end $$;
GO
