-- The Stock rows a document moves, made before any is locked: the missing rows of the
-- given goods and warehouses are created empty, in goods-code then warehouse order
-- (a row another document creates at the same time is left to it), and all of them
-- are then locked in the same order. Two documents with the same goods in any line
-- order, new to the warehouse or not, wait for each other instead of deadlocking.
-- Returns the keys (goods || chr(1) || warehouse) of the rows this call created, so
-- the caller can cost them as rows that did not exist.
create or replace function kv_LockStockRows(a_goods varchar[], a_wares varchar[])
returns text[]
language plpgsql as $kv$
declare
  v_made text[];
begin
  with k as (select distinct g, w from unnest(a_goods, a_wares) as u(g, w) where g is not null and w is not null),
       ins as (insert into Stock (W_Name, P_ID, Part_SL, Part_CB, Part_ZJE)
               select k.w, k.g, 0, 0, 0 from k
                where not exists (select 1 from Stock s where s.P_ID = k.g and s.W_Name = k.w)
                order by k.g, k.w
               on conflict do nothing
               returning P_ID, W_Name)
  select coalesce(array_agg(ins.P_ID || chr(1) || ins.W_Name), '{}') into v_made from ins;
  perform 1 from Stock s
    join (select distinct g, w from unnest(a_goods, a_wares) as u(g, w)) k on s.P_ID = k.g and s.W_Name = k.w
   order by s.P_ID, s.W_Name
     for update of s;
  return v_made;
end
$kv$;
GO
