-- Supplier totals over all dates for the payables ledger's page of every account: per
-- supplier code and name of the purchase-side heads that name a supplier, the sums the
-- page shows, so that it reads one row per supplier instead of grouping every head.
-- Per key (Provide_id, which may be missing, and Provide_Name):
--   n                      the heads summed (a key left with none is removed)
--   yf, sf, yh, yfk        Σ YF_je, SF_je, YH_je, yfk_je
--   nyf, nsf, nyh, nyfk    the heads that have that amount: where none has, the page
--                          shows no sum, as sum() over the heads does
--   qk, tyf                Σ the debt YF−SF−YH−yfk where above 0, Σ its opposite
--                          where below 0 (a head missing an amount counts 0)
--   je, nje                Σ YF−SF−YH of the heads that have all three, and their count
-- Kept by row triggers on PJ_RK inside the transaction that writes a head: a posting,
-- a strike, a payment, an edit, a removal, a renamed supplier all move the totals by
-- the head's own figures; a renumbered head (only its number changes) moves nothing.
-- A posting already holds its supplier's ProvideBasic row, so one row per key adds no
-- wait between writers that did not wait on each other before.

-- The statement that fills the totals from the heads of `source` (PJ_RK's columns,
-- alias h): the first fill, and the books check's fresh sum.
create or replace function kv_SupplierLedgerSql(source text)
returns text
language sql immutable as $kv$
  select 'insert into kv_SupplierLedger as d (Provide_id, Provide_Name, n, yf, nyf, sf, nsf, yh, nyh, yfk, nyfk, qk, tyf, je, nje)'
    ' select h.Provide_id, h.Provide_Name, count(*), coalesce(sum(h.YF_je), 0), count(h.YF_je),'
    ' coalesce(sum(h.SF_je), 0), count(h.SF_je), coalesce(sum(h.YH_je), 0), count(h.YH_je),'
    ' coalesce(sum(h.yfk_je), 0), count(h.yfk_je),'
    ' sum(case when h.YF_je - h.SF_je - h.YH_je - h.yfk_je > 0 then h.YF_je - h.SF_je - h.YH_je - h.yfk_je else 0 end),'
    ' sum(case when h.YF_je - h.SF_je - h.YH_je - h.yfk_je < 0 then h.SF_je + h.YH_je + h.yfk_je - h.YF_je else 0 end),'
    ' coalesce(sum(h.YF_je - h.SF_je - h.YH_je), 0), count(h.YF_je - h.SF_je - h.YH_je)'
    ' from ' || source || ' h where coalesce(h.Provide_Name, '''') <> '''''
    ' group by h.Provide_id, h.Provide_Name order by h.Provide_id, h.Provide_Name'
$kv$;
GO
-- One head's part of its key's totals, in the columns' order from n on.
create or replace function kv_SupplierLedgerPart(a_yf numeric, a_sf numeric, a_yh numeric, a_yfk numeric)
returns numeric[]
language sql immutable as $kv$
  select array[1, coalesce(a_yf, 0), (a_yf is not null)::int, coalesce(a_sf, 0), (a_sf is not null)::int,
               coalesce(a_yh, 0), (a_yh is not null)::int, coalesce(a_yfk, 0), (a_yfk is not null)::int,
               greatest(a_yf - a_sf - a_yh - a_yfk, 0), greatest(a_sf + a_yh + a_yfk - a_yf, 0),
               coalesce(a_yf - a_sf - a_yh, 0), (a_yf - a_sf - a_yh is not null)::int]::numeric[]
$kv$;
GO
-- Adds `v` (a part, its opposite, or the difference of two) to the key's totals; a key
-- left with no head goes.
create or replace function kv_SupplierLedger_add(a_id varchar, a_name varchar, v numeric[])
returns void
language plpgsql as $kv$
declare
  v_n int;
begin
  insert into kv_SupplierLedger as d (Provide_id, Provide_Name, n, yf, nyf, sf, nsf, yh, nyh, yfk, nyfk, qk, tyf, je, nje)
  values (a_id, a_name, v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13])
  on conflict (Provide_id, Provide_Name) do update
    set n = d.n + excluded.n, yf = d.yf + excluded.yf, nyf = d.nyf + excluded.nyf, sf = d.sf + excluded.sf,
        nsf = d.nsf + excluded.nsf, yh = d.yh + excluded.yh, nyh = d.nyh + excluded.nyh, yfk = d.yfk + excluded.yfk,
        nyfk = d.nyfk + excluded.nyfk, qk = d.qk + excluded.qk, tyf = d.tyf + excluded.tyf, je = d.je + excluded.je,
        nje = d.nje + excluded.nje
  returning d.n into v_n;
  if v_n <= 0 then
    delete from kv_SupplierLedger d where d.Provide_id is not distinct from a_id and d.Provide_Name = a_name;
  end if;
end
$kv$;
GO
-- A head inserted, removed or changed; a head that keeps its supplier moves its key by
-- the difference, in one step.
create or replace function kv_SupplierLedger_head()
returns trigger
language plpgsql as $kv$
declare
  v_old numeric[];
  v_new numeric[];
begin
  if TG_OP = 'TRUNCATE' then
    truncate kv_SupplierLedger;
    return null;
  end if;
  if TG_OP <> 'INSERT' and coalesce(old.Provide_Name, '') <> '' then
    v_old := kv_SupplierLedgerPart(old.YF_je, old.SF_je, old.YH_je, old.yfk_je);
  end if;
  if TG_OP <> 'DELETE' and coalesce(new.Provide_Name, '') <> '' then
    v_new := kv_SupplierLedgerPart(new.YF_je, new.SF_je, new.YH_je, new.yfk_je);
  end if;
  if v_old is not null and v_new is not null and old.Provide_id is not distinct from new.Provide_id
     and old.Provide_Name = new.Provide_Name then
    perform kv_SupplierLedger_add(new.Provide_id, new.Provide_Name,
                                  array(select n - o from unnest(v_new, v_old) as x(n, o)));
    return null;
  end if;
  if v_old is not null then
    perform kv_SupplierLedger_add(old.Provide_id, old.Provide_Name, array(select -o from unnest(v_old) as x(o)));
  end if;
  if v_new is not null then
    perform kv_SupplierLedger_add(new.Provide_id, new.Provide_Name, v_new);
  end if;
  return null;
end
$kv$;
GO
-- The table, filled from the heads when it is made (or made anew when its rules
-- change), and the triggers, in one step: the figure never exists without them.
do $kv$
declare
  c_version constant text := 'supplier ledger 1';
begin
  if coalesce(obj_description(to_regclass('kv_supplierledger'), 'pg_class'), '') <> c_version then
    perform kv_LockForBuild(array['lock table PJ_RK in share row exclusive mode']);
    drop table if exists kv_SupplierLedger;
    create table kv_SupplierLedger (
      Provide_id varchar(50),
      Provide_Name varchar(100) not null,
      n integer not null default 0,
      yf numeric(19,4) not null default 0,
      nyf integer not null default 0,
      sf numeric(19,4) not null default 0,
      nsf integer not null default 0,
      yh numeric(19,4) not null default 0,
      nyh integer not null default 0,
      yfk numeric(19,4) not null default 0,
      nyfk integer not null default 0,
      qk numeric(19,4) not null default 0,
      tyf numeric(19,4) not null default 0,
      je numeric(19,4) not null default 0,
      nje integer not null default 0,
      -- heads without a supplier code still name one supplier each
      constraint kv_supplierledger_key unique nulls not distinct (Provide_id, Provide_Name)
    );
    execute kv_SupplierLedgerSql('PJ_RK');
    analyze kv_SupplierLedger;
    execute format('comment on table kv_SupplierLedger is %L', c_version);
  end if;
  create or replace trigger kv_supplierledger_insert after insert on PJ_RK
    for each row when (coalesce(new.Provide_Name, '') <> '') execute function kv_SupplierLedger_head();
  create or replace trigger kv_supplierledger_delete after delete on PJ_RK
    for each row when (coalesce(old.Provide_Name, '') <> '') execute function kv_SupplierLedger_head();
  create or replace trigger kv_supplierledger_update
    after update of Provide_id, Provide_Name, YF_je, SF_je, YH_je, yfk_je on PJ_RK
    for each row
    when ((old.Provide_id, old.Provide_Name, old.YF_je, old.SF_je, old.YH_je, old.yfk_je)
          is distinct from (new.Provide_id, new.Provide_Name, new.YF_je, new.SF_je, new.YH_je, new.yfk_je)
          and (coalesce(old.Provide_Name, '') <> '' or coalesce(new.Provide_Name, '') <> ''))
    execute function kv_SupplierLedger_head();
  create or replace trigger kv_supplierledger_truncate after truncate on PJ_RK
    for each statement execute function kv_SupplierLedger_head();
end
$kv$;
GO
