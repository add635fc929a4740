-- The lines of sales-side documents summed per day, for the footers of the repair
-- queries over long ranges. Src 0: the goods lines (维修用料查询), the journal rows
-- joined with their goods item (PartBasic by P_ID) and their head (PJ_CK by id);
-- Src 1: the repair item lines (维修项目查询), the journal rows joined with their
-- repair item (RepairBasic by R_ID) and their head. A footer over dates alone adds a
-- few hundred of these rows instead of every such line of the range:
--   n    the number of lines
--   sl   Σ sl
--   zje  Σ kv_LineAmount(dj, sl)
--   lr   Σ round((dj − cb) × sl, 4)
--   ze   Σ ze
-- The figure is those joins kept up to date: whenever one of the tables gains, loses
-- or changes rows, the triggers below add or take away the joined lines those rows
-- make with the other tables as they stand at that moment. So a line counts exactly
-- while its code and its head both exist (a head posted after its lines brings them
-- in; a goods item deleted before its lines takes them out; a renumbered head or line
-- moves with its number), inside the writing transaction.
-- A transaction adds to the rows of a slot no other open transaction writes (the
-- first slot whose transaction-level advisory lock it can take), so counters posting
-- at the same time never wait for one another on one row of the day. Readers add the
-- slots up. Rows are never removed (a day has at most one per kind and slot).

-- The slot of the calling transaction: the lowest one whose lock is free or already
-- its own, held until the transaction ends.
create or replace function kv_SalesLineSlot()
returns smallint
language plpgsql volatile as $kv$
declare
  v_slot int := 0;
begin
  while not pg_try_advisory_xact_lock(1263944531, v_slot) loop
    v_slot := v_slot + 1;
  end loop;
  return v_slot;
end
$kv$;
GO
-- The statement that adds (sign 1) or takes away (sign -1) the joined lines of
-- `source`, a from-list that gives the lines as s (StockChange's columns) and their
-- kind as c.Src (one of the kv_SalesLinesOf* below).
create or replace function kv_SalesLineDaySumSql(source text, sign int)
returns text
language sql immutable as $kv$
  select 'insert into SalesLineDaySum as d (Src, Day, Slot, n, sl, zje, lr, ze)'
    ' select x.Src, x.Day, kv_SalesLineSlot(), ' || sign || ' * count(*), ' || sign || ' * sum(x.sl), '
    || sign || ' * sum(x.zje), ' || sign || ' * sum(x.lr), ' || sign || ' * sum(x.ze)'
    ' from (select c.Src, left(s.Date_Time, 10) as Day, coalesce(s.sl, 0) as sl,'
    ' kv_LineAmount(coalesce(s.Dj, 0), coalesce(s.sl, 0)) as zje,'
    ' round((coalesce(s.Dj, 0) - coalesce(s.Cb, 0)) * coalesce(s.sl, 0), 4) as lr, coalesce(s.ze, 0) as ze'
    ' from ' || source || ' where s.Date_Time is not null) x'
    ' group by x.Src, x.Day order by x.Src, x.Day'
    ' on conflict (Src, Day, Slot) do update set n = d.n + excluded.n, sl = d.sl + excluded.sl,'
    ' zje = d.zje + excluded.zje, lr = d.lr + excluded.lr, ze = d.ze + excluded.ze'
$kv$;
GO
-- The sources, each reaching the other tables from the few rows a writer changed by
-- their indexes (written as lateral look-ups, so that a plan kept for a session never
-- scans a table that has grown since):
drop function if exists kv_SalesLinesOf(text)
GO
drop function if exists kv_SalesLinesOfHeads(text)
GO
--   the lines of `lines`, with their heads and their codes (`head_cond`: a further
--   condition on the head h, as the folding of queued rows needs);
create or replace function kv_SalesLinesOf(lines text, head_cond text default '')
returns text
language sql immutable as $kv$
  select lines || ' s cross join lateral (select 1 from PJ_CK h where h.id = s.id' || head_cond || ') h'
    ' cross join lateral (select 0 as Src from PartBasic p where p.P_ID = s.P_ID'
    ' union all select 1 from RepairBasic r where r.R_ID = s.P_ID) c'
$kv$;
GO
--   the lines of the heads `heads` (PJ_CK's columns), with their codes (`line_cond`:
--   a further condition on the line l);
create or replace function kv_SalesLinesOfHeads(heads text, line_cond text default '')
returns text
language sql immutable as $kv$
  select heads || ' h cross join lateral (select l.* from StockChange l where l.id = h.id' || line_cond || ') s'
    ' cross join lateral (select 0 as Src from PartBasic p where p.P_ID = s.P_ID'
    ' union all select 1 from RepairBasic r where r.R_ID = s.P_ID) c'
$kv$;
GO
--   the lines of the codes `codes` (a column `code`) of kind `src` (0 goods, 1 repair
--   items), with their heads;
create or replace function kv_SalesLinesOfCodes(codes text, src int)
returns text
language sql immutable as $kv$
  select codes || ' k cross join lateral (select l.* from StockChange l where l.P_ID = k.code) s'
    ' cross join lateral (select 1 from PJ_CK h where h.id = s.id) h cross join lateral (select ' || src || ' as Src) c'
$kv$;
GO
--   every line of the journal, for a fresh sum (one pass, hashed).
create or replace function kv_SalesLinesAll()
returns text
language sql immutable as $kv$
  select 'StockChange s join PJ_CK h on h.id = s.id'
    ' join (select P_ID as code, 0 as Src from PartBasic union all select R_ID, 1 from RepairBasic) c on c.code = s.P_ID'
$kv$;
GO
-- Inserted and deleted rows of each of the four tables, per statement (lines and heads
-- inserted through the one insert trigger of the journal and of the heads,
-- ix_summarytriggers.sql, with the same statements); static statements (planned once
-- per session).
do $kv$
begin
  execute format($f$
create or replace function kv_SalesLineDaySum_statement()
returns trigger
language plpgsql as $body$
begin
  if TG_OP = 'TRUNCATE' then
    if TG_TABLE_NAME in ('stockchange', 'pj_ck') then
      truncate SalesLineDaySum;
    else
      delete from SalesLineDaySum where Src = case TG_TABLE_NAME when 'partbasic' then 0 else 1 end;
    end if;
  elsif TG_TABLE_NAME = 'stockchange' then
    if TG_OP = 'INSERT' then %s; elsif exists (select 1 from %s f) then %s; end if;
  elsif TG_TABLE_NAME = 'pj_ck' then
    if TG_OP = 'INSERT' then %s; elsif exists (select 1 from %s f) then %s; end if;
  elsif TG_TABLE_NAME = 'partbasic' then
    if TG_OP = 'INSERT' then %s; else %s; end if;
  elsif TG_TABLE_NAME = 'repairbasic' then
    if TG_OP = 'INSERT' then %s; else %s; end if;
  end if;
  return null;
end
$body$$f$,
    kv_SalesLineDaySumSql(kv_SalesLinesOf('kv_new_rows'), 1), kv_QueueFoldedLinesSql('kv_old_rows'),
    kv_SalesLineDaySumSql(kv_SalesLinesOf(kv_QueueFoldedLinesSql('kv_old_rows'),
                                          ' and not ' || kv_QueueHeadWaitsSql('h')), -1),
    kv_SalesLineDaySumSql(kv_SalesLinesOfHeads('kv_new_rows'), 1), kv_QueueFoldedHeadsSql('kv_old_rows'),
    kv_SalesLineDaySumSql(kv_SalesLinesOfHeads(kv_QueueFoldedHeadsSql('kv_old_rows'),
                                               ' and not ' || kv_QueueLineWaitsSql('l')), -1),
    kv_SalesLineDaySumSql(kv_SalesLinesOfCodes('(select P_ID as code from kv_new_rows)', 0), 1),
    kv_SalesLineDaySumSql(kv_SalesLinesOfCodes('(select P_ID as code from kv_old_rows)', 0), -1),
    kv_SalesLineDaySumSql(kv_SalesLinesOfCodes('(select R_ID as code from kv_new_rows)', 1), 1),
    kv_SalesLineDaySumSql(kv_SalesLinesOfCodes('(select R_ID as code from kv_old_rows)', 1), -1));
end
$kv$;
GO
-- A row whose joined or summed columns change leaves with its old values and comes
-- back with its new ones.
do $kv$
begin
  execute format($f$
create or replace function kv_SalesLineDaySum_row()
returns trigger
language plpgsql as $body$
begin
  if TG_TABLE_NAME = 'stockchange' then
    %s;
    %s;
  elsif TG_TABLE_NAME = 'pj_ck' then
    %s;
    %s;
  elsif TG_TABLE_NAME = 'partbasic' then
    %s;
    %s;
  elsif TG_TABLE_NAME = 'repairbasic' then
    %s;
    %s;
  end if;
  return null;
end
$body$$f$,
    kv_SalesLineDaySumSql(kv_SalesLinesOf('(select old.*)'), -1),
    kv_SalesLineDaySumSql(kv_SalesLinesOf('(select new.*)'), 1),
    kv_SalesLineDaySumSql(kv_SalesLinesOfHeads('(select old.id)'), -1),
    kv_SalesLineDaySumSql(kv_SalesLinesOfHeads('(select new.id)'), 1),
    kv_SalesLineDaySumSql(kv_SalesLinesOfCodes('(select old.P_ID as code)', 0), -1),
    kv_SalesLineDaySumSql(kv_SalesLinesOfCodes('(select new.P_ID as code)', 0), 1),
    kv_SalesLineDaySumSql(kv_SalesLinesOfCodes('(select old.R_ID as code)', 1), -1),
    kv_SalesLineDaySumSql(kv_SalesLinesOfCodes('(select new.R_ID as code)', 1), 1));
end
$kv$;
GO
-- The repair items' lines are found by their code; a repair item by its code.
create index if not exists repairbasic_code on RepairBasic (R_ID)
GO
-- The table, filled when it is made (or made anew when its rules change), and its
-- triggers, in one step under locks that hold writers of the four tables off, so the
-- figure never exists without them. The locks are asked for with a short time-out and
-- asked again (kv_LockForBuild), so writers in progress finish instead of failing.
do $kv$
declare
  c_version constant text := 'sales line day summary 1';
  t text;
begin
  if coalesce(obj_description(to_regclass('saleslinedaysum'), 'pg_class'), '') = c_version
     and (select count(*) from pg_trigger
           where tgrelid in (to_regclass('stockchange'), to_regclass('pj_ck'), to_regclass('partbasic'), to_regclass('repairbasic'))
             and tgname like 'kv_saleslinedaysum_%') = 14
     and not exists (select 1 from pg_trigger
                      where tgrelid in (to_regclass('stockchange'), to_regclass('pj_ck'))
                        and tgname = 'kv_saleslinedaysum_insert') then
    return;
  end if;
  perform kv_LockForBuild(array['lock table StockChange, PJ_CK, PartBasic, RepairBasic in share row exclusive mode']);
  if coalesce(obj_description(to_regclass('saleslinedaysum'), 'pg_class'), '') <> c_version then
    -- rows still queued for the kept figures are added first: the fill below counts them
    if to_regproc('kv_sumfold') is not null then
      perform kv_SumFold();
    end if;
    drop table if exists SalesLineDaySum;
    create table SalesLineDaySum (
      Src smallint not null,
      Day varchar(10) collate "C" not null,
      Slot smallint not null,
      n bigint not null default 0,
      sl numeric(19,4) not null default 0,
      zje numeric(19,4) not null default 0,
      lr numeric(19,4) not null default 0,
      ze numeric(19,4) not null default 0,
      primary key (Src, Day, Slot)
    );
    perform set_config('work_mem', '256MB', true);
    execute replace(kv_SalesLineDaySumSql(kv_SalesLinesAll(), 1), 'kv_SalesLineSlot()', '0');
    analyze SalesLineDaySum;
    execute format('comment on table SalesLineDaySum is %L', c_version);
  end if;
  foreach t in array array['PartBasic', 'RepairBasic'] loop
    execute format('create or replace trigger kv_saleslinedaysum_insert after insert on %s'
                   ' referencing new table as kv_new_rows for each statement execute function kv_SalesLineDaySum_statement()', t);
  end loop;
  foreach t in array array['StockChange', 'PJ_CK', 'PartBasic', 'RepairBasic'] loop
    execute format('create or replace trigger kv_saleslinedaysum_delete after delete on %s'
                   ' referencing old table as kv_old_rows for each statement execute function kv_SalesLineDaySum_statement()', t);
    execute format('create or replace trigger kv_saleslinedaysum_truncate after truncate on %s'
                   ' for each statement execute function kv_SalesLineDaySum_statement()', t);
  end loop;
  create or replace trigger kv_saleslinedaysum_update after update of id, P_ID, Date_Time, Sl, Dj, Cb, ze on StockChange
    for each row
    when ((old.id, old.P_ID, left(old.Date_Time, 10), old.Sl, old.Dj, old.Cb, old.ze)
          is distinct from (new.id, new.P_ID, left(new.Date_Time, 10), new.Sl, new.Dj, new.Cb, new.ze))
    execute function kv_SalesLineDaySum_row();
  create or replace trigger kv_saleslinedaysum_update after update of id on PJ_CK
    for each row when (old.id is distinct from new.id)
    execute function kv_SalesLineDaySum_row();
  create or replace trigger kv_saleslinedaysum_update after update of P_ID on PartBasic
    for each row when (old.P_ID is distinct from new.P_ID)
    execute function kv_SalesLineDaySum_row();
  create or replace trigger kv_saleslinedaysum_update after update of R_ID on RepairBasic
    for each row when (old.R_ID is distinct from new.R_ID)
    execute function kv_SalesLineDaySum_row();
end
$kv$;
GO
