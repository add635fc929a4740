-- What each goods item ever received and sold per warehouse, for the slow-moving list
-- (滞销商品查询), which covers all history: read from here, one row per goods item and
-- warehouse, instead of summing every day of the day summary. Kept by the triggers
-- below inside the transaction that writes the journal, like the day summary, so it
-- is exact whenever the journal is; journal rows of kinds 1 to 5 only, repair labour
-- left out, each counted in base units by the day summary's rule (kv_StockMoveSql: q
-- is the base quantity, with its sign for kinds 2 and 4, without it for 1, 3 and 5):
--   n     the number of journal rows summed (a row that drops to 0 is removed)
--   jhsl  received: opening stock and purchase receipts less purchase returns
--   xssl  sold: sales less sales returns
-- A posting's rows of these kinds belong to the goods and warehouses whose Stock rows
-- it has locked already (goods kept without stock aside), so no posting waits here
-- for another.

-- The statement that adds (sign 1) or takes away (sign -1) the rows of `source`.
create or replace function kv_StockLifeSumSql(source text, sign int)
returns text
language sql immutable as $kv$
  select 'insert into StockLifeSum as l (P_ID, W_Name, n, jhsl, xssl)'
    ' select x.P_ID, x.W_Name, ' || sign || ' * count(*),'
    ' ' || sign || ' * sum(case when x.Zt in (1, 2) then x.q when x.Zt = 3 then -x.q else 0 end),'
    ' ' || sign || ' * sum(case when x.Zt = 4 then x.q when x.Zt = 5 then -x.q else 0 end)'
    ' from (' || kv_StockMoveSql(source) || ') x where x.Zt between 1 and 5'
    ' group by x.P_ID, x.W_Name order by x.P_ID, x.W_Name'
    ' on conflict (P_ID, W_Name) do update set n = l.n + excluded.n, jhsl = l.jhsl + excluded.jhsl,'
    ' xssl = l.xssl + excluded.xssl'
$kv$;
GO
-- Inserted and deleted journal rows, per statement (inserts through the journal's one
-- insert trigger, ix_summarytriggers.sql, as for the day summary); written out from
-- kv_StockLifeSumSql, so its statements are static (planned once per session).
do $kv$
begin
  execute format($f$
create or replace function kv_StockLifeSum_statement()
returns trigger
language plpgsql as $body$
begin
  if TG_OP = 'INSERT' then
    %s;
  elsif TG_OP = 'DELETE' then
    if exists (select 1 from %s f where f.Zt between 1 and 5) then
      %s;
      delete from StockLifeSum l
       using (select distinct coalesce(o.P_ID, '') as P_ID, coalesce(o.W_Name, '') as W_Name
                from kv_old_rows o where o.Zt between 1 and 5) k
       where l.P_ID = k.P_ID and l.W_Name = k.W_Name and l.n <= 0;
    end if;
  elsif TG_OP = 'TRUNCATE' then
    truncate StockLifeSum;
  end if;
  return null;
end
$body$$f$, kv_StockLifeSumSql('kv_new_rows', 1), kv_QueueFoldedLinesSql('kv_old_rows'), kv_StockLifeSumSql(kv_QueueFoldedLinesSql('kv_old_rows'), -1));
end
$kv$;
GO
-- A journal row whose counted columns change leaves its old place and enters its new one.
create or replace function kv_StockLifeSum_row()
returns trigger
language plpgsql as $kv$
begin
  execute kv_StockLifeSumSql('(select ($1::StockChange).*)', -1) using old;
  execute kv_StockLifeSumSql('(select ($1::StockChange).*)', 1) using new;
  delete from StockLifeSum l where l.n <= 0 and l.P_ID = coalesce(old.P_ID, '') and l.W_Name = coalesce(old.W_Name, '');
  return null;
end
$kv$;
GO
-- The table, filled from the day summary when it is made (or made anew when its rules
-- change), and the triggers, in one step under a lock that holds writers of the
-- journal off: the summary never exists without them. The lock is asked for with a
-- short time-out and asked again, so a long writing transaction elsewhere delays the
-- step instead of being queued behind (and queueing everyone behind it).
do $kv$
declare
  c_version constant text := 'stock life summary 1';
begin
  if coalesce(obj_description(to_regclass('stocklifesum'), 'pg_class'), '') = c_version
     and (select count(*) from pg_trigger where tgrelid = to_regclass('stockchange') and tgname in ('kv_stocklifesum_delete', 'kv_stocklifesum_truncate', 'kv_stocklifesum_update')) = 3 then
    return;
  end if;
  perform kv_LockForBuild(array['lock table StockChange in share row exclusive mode']);
  if coalesce(obj_description(to_regclass('stocklifesum'), 'pg_class'), '') <> c_version then
    -- rows still queued for the kept figures are added first: the fill below counts them
    if to_regproc('kv_sumfold') is not null then
      perform kv_SumFold();
    end if;
    drop table if exists StockLifeSum;
    create table StockLifeSum (
      P_ID varchar(50) not null,
      W_Name varchar(100) not null,
      n integer not null default 0,
      jhsl numeric(19,4) not null default 0,
      xssl numeric(19,4) not null default 0,
      primary key (P_ID, W_Name)
    );
    insert into StockLifeSum (P_ID, W_Name, n, jhsl, xssl)
    select d.P_ID, d.W_Name, sum(d.n),
           sum(case when d.Zt in (1, 2) then d.q when d.Zt = 3 then -d.q else 0 end),
           sum(case when d.Zt = 4 then d.q when d.Zt = 5 then -d.q else 0 end)
      from StockDaySum d
     where d.Zt between 1 and 5
     group by d.P_ID, d.W_Name
    having sum(d.n) > 0;
    analyze StockLifeSum;
    execute format('comment on table StockLifeSum is %L', c_version);
  end if;
  create or replace trigger kv_stocklifesum_delete after delete on StockChange
    referencing old table as kv_old_rows for each statement execute function kv_StockLifeSum_statement();
  create or replace trigger kv_stocklifesum_truncate after truncate on StockChange
    for each statement execute function kv_StockLifeSum_statement();
  create or replace trigger kv_stocklifesum_update
    after update of Zt, P_ID, W_Name, Unit_SL, wx_zt on StockChange
    for each row
    when ((old.Zt, old.P_ID, old.W_Name, old.Unit_SL, old.wx_zt)
          is distinct from (new.Zt, new.P_ID, new.W_Name, new.Unit_SL, new.wx_zt))
    execute function kv_StockLifeSum_row();
end
$kv$;
GO
