-- The goods lines of sales-side documents summed per day, for the footers of the
-- goods-lines query (维修用料查询) over long ranges: the lines that page lists are the
-- journal rows joined with their goods item (PartBasic by P_ID) and with their head
-- (PJ_CK by id), and a footer over dates alone adds a few hundred of these rows
-- instead of every such line of the range:
--   n    the number of lines
--   sl   Σ sl
--   zje  Σ kv_LineAmount(dj, sl)
--   lr   Σ round((dj − cb) × sl, 4)
-- The figure is that three-way join kept up to date: whenever one of the three tables
-- gains, loses or changes rows, the triggers below add or take away the joined lines
-- those rows make with the other two tables as they stand at that moment. So a line
-- counts exactly while its goods item and its head both exist (a head posted after its
-- lines brings them in; a goods item deleted before its lines takes them out; a
-- renumbered head or line moves with its number), inside the writing transaction.
-- A transaction adds to the rows of a slot no other open transaction writes (the
-- first slot whose transaction-level advisory lock it can take), so counters posting
-- at the same time never wait for one another on one row of the day. Readers add the
-- slots up. Rows are never removed (a day has at most one per slot).

-- The slot of the calling transaction: the lowest one whose lock is free or already
-- its own, held until the transaction ends.
create or replace function kv_PartLineSlot()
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
-- `lines` (StockChange's columns), `heads` (PJ_CK's) and `goods` (PartBasic's): each
-- is a table or a set of rows a trigger sees.
create or replace function kv_PartLineDaySumSql(lines text, heads text, goods text, sign int)
returns text
language sql immutable as $kv$
  select 'insert into PartLineDaySum as d (Day, Slot, n, sl, zje, lr)'
    ' select x.Day, kv_PartLineSlot(), ' || sign || ' * count(*), ' || sign || ' * sum(x.sl), '
    || sign || ' * sum(x.zje), ' || sign || ' * sum(x.lr)'
    ' from (select left(s.Date_Time, 10) as Day, coalesce(s.sl, 0) as sl,'
    ' kv_LineAmount(coalesce(s.Dj, 0), coalesce(s.sl, 0)) as zje,'
    ' round((coalesce(s.Dj, 0) - coalesce(s.Cb, 0)) * coalesce(s.sl, 0), 4) as lr'
    ' from ' || lines || ' s join ' || goods || ' p on p.P_ID = s.P_ID join ' || heads || ' h on h.id = s.id'
    ' where s.Date_Time is not null) x'
    ' group by x.Day order by x.Day'
    ' on conflict (Day, Slot) do update set n = d.n + excluded.n, sl = d.sl + excluded.sl,'
    ' zje = d.zje + excluded.zje, lr = d.lr + excluded.lr'
$kv$;
GO
-- Inserted and deleted rows of each of the three tables, per statement; static
-- statements (planned once per session).
do $kv$
begin
  execute format($f$
create or replace function kv_PartLineDaySum_statement()
returns trigger
language plpgsql as $body$
begin
  if TG_OP = 'TRUNCATE' then
    -- no journal, no heads or no goods: no joined line is left
    truncate PartLineDaySum;
  elsif TG_TABLE_NAME = 'stockchange' then
    if TG_OP = 'INSERT' then %s; else %s; end if;
  elsif TG_TABLE_NAME = 'pj_ck' then
    if TG_OP = 'INSERT' then %s; else %s; end if;
  elsif TG_TABLE_NAME = 'partbasic' then
    if TG_OP = 'INSERT' then %s; else %s; end if;
  end if;
  return null;
end
$body$$f$,
    kv_PartLineDaySumSql('kv_new_rows', 'PJ_CK', 'PartBasic', 1), kv_PartLineDaySumSql('kv_old_rows', 'PJ_CK', 'PartBasic', -1),
    kv_PartLineDaySumSql('StockChange', 'kv_new_rows', 'PartBasic', 1), kv_PartLineDaySumSql('StockChange', 'kv_old_rows', 'PartBasic', -1),
    kv_PartLineDaySumSql('StockChange', 'PJ_CK', 'kv_new_rows', 1), kv_PartLineDaySumSql('StockChange', 'PJ_CK', 'kv_old_rows', -1));
end
$kv$;
GO
-- A row whose joined or summed columns change leaves with its old values and comes
-- back with its new ones.
do $kv$
begin
  execute format($f$
create or replace function kv_PartLineDaySum_row()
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
  end if;
  return null;
end
$body$$f$,
    kv_PartLineDaySumSql('(select old.*)', 'PJ_CK', 'PartBasic', -1), kv_PartLineDaySumSql('(select new.*)', 'PJ_CK', 'PartBasic', 1),
    kv_PartLineDaySumSql('StockChange', '(select old.id)', 'PartBasic', -1), kv_PartLineDaySumSql('StockChange', '(select new.id)', 'PartBasic', 1),
    kv_PartLineDaySumSql('StockChange', 'PJ_CK', '(select old.P_ID)', -1), kv_PartLineDaySumSql('StockChange', 'PJ_CK', '(select new.P_ID)', 1));
end
$kv$;
GO
-- The table, filled when it is made (or made anew when its rules change), and its
-- triggers, in one step under locks that hold writers of the three tables off, so the
-- figure never exists without them. The locks are asked for with a short time-out and
-- asked again (kv_LockForBuild), so writers in progress finish instead of failing.
do $kv$
declare
  c_version constant text := 'part line day summary 1';
  t text;
begin
  if coalesce(obj_description(to_regclass('partlinedaysum'), 'pg_class'), '') = c_version
     and (select count(*) from pg_trigger
           where tgrelid in (to_regclass('stockchange'), to_regclass('pj_ck'), to_regclass('partbasic'))
             and tgname like 'kv_partlinedaysum_%') = 12 then
    return;
  end if;
  perform kv_LockForBuild(array['lock table StockChange, PJ_CK, PartBasic in share row exclusive mode']);
  if coalesce(obj_description(to_regclass('partlinedaysum'), 'pg_class'), '') <> c_version then
    drop table if exists PartLineDaySum;
    create table PartLineDaySum (
      Day varchar(10) collate "C" not null,
      Slot smallint not null,
      n bigint not null default 0,
      sl numeric(19,4) not null default 0,
      zje numeric(19,4) not null default 0,
      lr numeric(19,4) not null default 0,
      primary key (Day, Slot)
    );
    perform set_config('work_mem', '256MB', true);
    insert into PartLineDaySum (Day, Slot, n, sl, zje, lr)
    select left(s.Date_Time, 10), 0, count(*), sum(coalesce(s.sl, 0)),
           sum(kv_LineAmount(coalesce(s.Dj, 0), coalesce(s.sl, 0))),
           sum(round((coalesce(s.Dj, 0) - coalesce(s.Cb, 0)) * coalesce(s.sl, 0), 4))
      from StockChange s join PartBasic p on p.P_ID = s.P_ID join PJ_CK h on h.id = s.id
     where s.Date_Time is not null
     group by 1;
    analyze PartLineDaySum;
    execute format('comment on table PartLineDaySum is %L', c_version);
  end if;
  foreach t in array array['StockChange', 'PJ_CK', 'PartBasic'] loop
    execute format('create or replace trigger kv_partlinedaysum_insert after insert on %s'
                   ' referencing new table as kv_new_rows for each statement execute function kv_PartLineDaySum_statement()', t);
    execute format('create or replace trigger kv_partlinedaysum_delete after delete on %s'
                   ' referencing old table as kv_old_rows for each statement execute function kv_PartLineDaySum_statement()', t);
    execute format('create or replace trigger kv_partlinedaysum_truncate after truncate on %s'
                   ' for each statement execute function kv_PartLineDaySum_statement()', t);
  end loop;
  create or replace trigger kv_partlinedaysum_update after update of id, P_ID, Date_Time, Sl, Dj, Cb on StockChange
    for each row
    when ((old.id, old.P_ID, left(old.Date_Time, 10), old.Sl, old.Dj, old.Cb)
          is distinct from (new.id, new.P_ID, left(new.Date_Time, 10), new.Sl, new.Dj, new.Cb))
    execute function kv_PartLineDaySum_row();
  create or replace trigger kv_partlinedaysum_update after update of id on PJ_CK
    for each row when (old.id is distinct from new.id)
    execute function kv_PartLineDaySum_row();
  create or replace trigger kv_partlinedaysum_update after update of P_ID on PartBasic
    for each row when (old.P_ID is distinct from new.P_ID)
    execute function kv_PartLineDaySum_row();
end
$kv$;
GO
