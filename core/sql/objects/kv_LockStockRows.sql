-- The Stock rows a document moves, made before any is locked: the missing rows of the
-- given goods and warehouses are created empty, in goods-code then warehouse order
-- (a row another document creates at the same time is left to it), and all of them
-- are then locked in the same order. Two documents with the same goods in any line
-- order, new to the warehouse or not, wait for each other instead of deadlocking.
-- Returns each locked row as it stands once locked (quantity, unit cost, exact value,
-- its row address) and whether this call created it, so a posting reads its rows in
-- the same statement that locks them and costs a created row as one that did not
-- exist.
-- Its statements run on their one generic plan: planned for the given arrays, the
-- planner may find each call's own plan a little cheaper and plan every posting anew,
-- which costs more than running the statement.
create or replace function kv_LockStockRead(a_goods varchar[], a_wares varchar[])
returns table (goods varchar, ware varchar, sl numeric, cb numeric, val numeric, made boolean, row_id tid)
language plpgsql set plan_cache_mode = force_generic_plan as $kv$
declare
  v_made text[] := '{}';
begin
  -- (the insert only when a row is missing: most postings move goods the warehouse
  -- holds already, and a plain look-up costs less than setting up the insert)
  if exists (select 1 from unnest(a_goods, a_wares) as u(g, w)
              where g is not null and w is not null
                and not exists (select 1 from Stock s where s.P_ID = u.g and s.W_Name = u.w)) then
    with k as (select distinct g, w from unnest(a_goods, a_wares) as u(g, w) where g is not null and w is not null),
         ins as (insert into Stock (W_Name, P_ID, Part_SL, Part_CB, Part_ZJE)
                 select k.w, k.g, 0, 0, 0 from k
                  where not exists (select 1 from Stock s where s.P_ID = k.g and s.W_Name = k.w)
                  order by k.g, k.w
                 on conflict do nothing
                 returning P_ID, W_Name)
    select coalesce(array_agg(ins.P_ID || chr(1) || ins.W_Name), '{}') into v_made from ins;
  end if;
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
-- A posting's new figures of the Stock rows it locked, in one statement: quantity,
-- unit cost and exact value by row address (a null address: nothing to write, the
-- row was written already). On its generic plan, like the lock pass.
create or replace function kv_WriteStockRows(a_rows tid[], a_sl numeric[], a_cb numeric[], a_val numeric[])
returns void
language plpgsql set plan_cache_mode = force_generic_plan as $kv$
begin
  update Stock s set Part_SL = u.sl, Part_CB = u.cb, Part_ZJE = u.val
    from unnest(a_rows, a_sl, a_cb, a_val) as u(c, sl, cb, val)
   where s.ctid = u.c and u.c is not null;
end
$kv$;
GO
-- The same lock pass for callers that read their rows afterwards: the keys
-- (goods || chr(1) || warehouse) of the rows this call created. (PL/pgSQL: its
-- statement is planned once per session, not at every posting.)
create or replace function kv_LockStockRows(a_goods varchar[], a_wares varchar[])
returns text[]
language plpgsql as $kv$
begin
  return (select coalesce(array_agg(r.goods || chr(1) || r.ware) filter (where r.made), '{}')
            from kv_LockStockRead(a_goods, a_wares) r);
end
$kv$;
GO
-- A posting's Stock row met again on a later line: the figures the earlier line left
-- for it (row a_row_id; null: none waiting) are written first, then the row is read
-- as it stands (made empty when missing; existed says whether it was there).
create or replace function kv_StockRowAgain(a_goods varchar, a_ware varchar, a_row_id tid, a_sl numeric, a_cb numeric,
                                            a_val numeric, out sl numeric, out cb numeric, out val numeric,
                                            out row_id tid, out existed boolean)
language plpgsql as $kv$
begin
  if a_row_id is not null then
    update Stock set Part_SL = a_sl, Part_CB = a_cb, Part_ZJE = a_val where ctid = a_row_id;
  end if;
  select coalesce(s.Part_SL, 0), coalesce(s.Part_CB, 0),
         coalesce(s.Part_ZJE, round(coalesce(s.Part_SL, 0) * coalesce(s.Part_CB, 0), 4)), s.ctid
    into sl, cb, val, row_id
    from Stock s where s.P_ID = a_goods and s.W_Name = a_ware limit 1;
  existed := found;
  if not found then
    insert into Stock (W_Name, P_ID, Part_SL, Part_CB, Part_ZJE) values (a_ware, a_goods, 0, 0, 0) returning ctid into row_id;
    sl := 0;
    cb := 0;
    val := 0;
  end if;
end
$kv$;
