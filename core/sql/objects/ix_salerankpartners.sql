-- Partner totals over all days: the partner rows of kv_SalePartyDay (Dim 'C': sale,
-- return, receipt and purchase-return lines per day, partner code and name and kind,
-- ix_salerank.sql) added up over every day, counter flag and slot, one row per partner
-- code, name and kind. The purchase and sales summaries' partner tabs over a period
-- that holds every day read these instead of grouping each day's rows (on a shop with
-- a hundred thousand members some half a million rows for the sales tab alone).
-- Sums per key: n lines, uq Σ Unit_SL (base units), v Σ line amount, w Σ line cost,
-- each the day rows' own.
-- Kept by row triggers on kv_SalePartyDay itself: every change of one of its partner
-- rows (the fold of the queued postings, the journal's delete and update triggers, a
-- refill) moves these totals by the same amounts in the same transaction, so the two
-- cannot disagree and a posting writes nothing more than before; the fold pays one
-- small upsert per partner row it changes (handler rows are left out by the triggers'
-- conditions, before any call). Every writer of kv_SalePartyDay holds the fold lock
-- (ix_summarytriggers.sql), so one row per key needs no writer slots. A key whose count
-- falls to 0 (its last line gone) leaves.

-- The statement that fills the totals from the rows of `source` (kv_SalePartyDay's
-- columns, alias x).
create or replace function kv_SalePartyAllSql(source text)
returns text
language sql immutable as $kv$
  select 'insert into kv_SalePartyAll as a (Code, Name, Zt, n, uq, v, w)'
    ' select x.Code, x.Name, x.Zt, sum(x.n), sum(x.uq), sum(x.v), sum(x.w) from ' || source || ' x'
    ' where x.Dim = ''C'' group by x.Code, x.Name, x.Zt order by x.Code, x.Name, x.Zt'
$kv$;
GO
-- Adds the figures to the key's totals; a key left with no line goes.
create or replace function kv_SalePartyAll_add(a_code varchar, a_name varchar, a_zt int, a_n int, a_uq numeric, a_v numeric,
                                               a_w numeric)
returns void
language plpgsql as $kv$
declare
  v_n int;
begin
  insert into kv_SalePartyAll as a (Code, Name, Zt, n, uq, v, w) values (a_code, a_name, a_zt, a_n, a_uq, a_v, a_w)
  on conflict (Code, Name, Zt) do update set n = a.n + excluded.n, uq = a.uq + excluded.uq, v = a.v + excluded.v,
                                             w = a.w + excluded.w
  returning a.n into v_n;
  if v_n <= 0 then
    delete from kv_SalePartyAll a where a.Code = a_code and a.Name = a_name and a.Zt = a_zt and a.n <= 0;
  end if;
end
$kv$;
GO
-- A day row added to, taken from (its key stays: the fold's and the journal triggers'
-- upserts), inserted or removed; a table emptied.
create or replace function kv_SalePartyAll_changed()
returns trigger
language plpgsql as $kv$
begin
  if TG_OP = 'TRUNCATE' then
    truncate kv_SalePartyAll;
    return null;
  end if;
  if TG_OP = 'UPDATE' and (old.Dim, old.Code, old.Name, old.Zt) = (new.Dim, new.Code, new.Name, new.Zt) then
    perform kv_SalePartyAll_add(new.Code, new.Name, new.Zt, new.n - old.n, new.uq - old.uq, new.v - old.v, new.w - old.w);
    return null;
  end if;
  if TG_OP <> 'INSERT' and old.Dim = 'C' then
    perform kv_SalePartyAll_add(old.Code, old.Name, old.Zt, -old.n, -old.uq, -old.v, -old.w);
  end if;
  if TG_OP <> 'DELETE' and new.Dim = 'C' then
    perform kv_SalePartyAll_add(new.Code, new.Name, new.Zt, new.n, new.uq, new.v, new.w);
  end if;
  return null;
end
$kv$;
GO
-- The table, filled from kv_SalePartyDay when it is made, when its rules change or when
-- kv_SalePartyDay was made anew (which takes the triggers with it), and the triggers,
-- in one step.
do $kv$
declare
  c_version constant text := 'partner totals 1';
begin
  if coalesce(obj_description(to_regclass('kv_salepartyall'), 'pg_class'), '') <> c_version
     or not exists (select 1 from pg_trigger where tgrelid = 'kv_salepartyday'::regclass and tgname = 'kv_salepartyall_insert') then
    perform kv_LockForBuild(array['lock table kv_SalePartyDay in share mode']);
    drop table if exists kv_SalePartyAll;
    create table kv_SalePartyAll (
      Code varchar(100) not null,
      Name varchar(100) not null,
      Zt int not null,
      n integer not null default 0,
      uq numeric(19,4) not null default 0,
      v numeric(19,4) not null default 0,
      w numeric(19,4) not null default 0,
      constraint kv_salepartyall_pkey primary key (Code, Name, Zt)
    );
    execute kv_SalePartyAllSql('kv_SalePartyDay');
    analyze kv_SalePartyAll;
    execute format('comment on table kv_SalePartyAll is %L', c_version);
  end if;
  create or replace trigger kv_salepartyall_insert after insert on kv_SalePartyDay
    for each row when (new.Dim = 'C') execute function kv_SalePartyAll_changed();
  create or replace trigger kv_salepartyall_update after update on kv_SalePartyDay
    for each row
    when ((old.Dim = 'C' or new.Dim = 'C')
          and (old.Dim, old.Code, old.Name, old.Zt, old.n, old.uq, old.v, old.w)
              is distinct from (new.Dim, new.Code, new.Name, new.Zt, new.n, new.uq, new.v, new.w))
    execute function kv_SalePartyAll_changed();
  create or replace trigger kv_salepartyall_delete after delete on kv_SalePartyDay
    for each row when (old.Dim = 'C') execute function kv_SalePartyAll_changed();
  create or replace trigger kv_salepartyall_truncate after truncate on kv_SalePartyDay
    for each statement execute function kv_SalePartyAll_changed();
end
$kv$;
GO
