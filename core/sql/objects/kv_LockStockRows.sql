-- The Stock rows a document moves, made before any is locked: the missing rows of the
-- given goods and warehouses are created empty, in goods-code then warehouse order
-- (a row another document creates at the same time is left to it), and all of them
-- are then locked in the same order. Two documents with the same goods in any line
-- order, new to the warehouse or not, wait for each other instead of deadlocking.
-- Returns each locked row as it stands once locked (quantity, unit cost, exact value,
-- its row address) and whether this call created it, so a posting reads its rows in
-- the same statement that locks them and costs a created row as one that did not
-- exist.
create or replace function kv_LockStockRead(a_goods varchar[], a_wares varchar[])
returns table (goods varchar, ware varchar, sl numeric, cb numeric, val numeric, made boolean, row_id tid)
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
  return query
  select s.P_ID, s.W_Name, coalesce(s.Part_SL, 0), coalesce(s.Part_CB, 0),
         coalesce(s.Part_ZJE, round(coalesce(s.Part_SL, 0) * coalesce(s.Part_CB, 0), 4)),
         (s.P_ID || chr(1) || s.W_Name) = any(v_made), s.ctid
    from Stock s
    join (select distinct g, w from unnest(a_goods, a_wares) as u(g, w)) k on s.P_ID = k.g and s.W_Name = k.w
   order by s.P_ID, s.W_Name
     for update of s;
end
$kv$;
GO
-- The same lock pass for callers that read their rows afterwards: the keys
-- (goods || chr(1) || warehouse) of the rows this call created.
create or replace function kv_LockStockRows(a_goods varchar[], a_wares varchar[])
returns text[]
language sql as $kv$
  select coalesce(array_agg(r.goods || chr(1) || r.ware) filter (where r.made), '{}')
    from kv_LockStockRead(a_goods, a_wares) r
$kv$;
