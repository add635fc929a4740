-- Records a transfer, or replaces one (a_old_tid) by a new one under a new number:
-- the outgoing leg (-amount) on a_from, the incoming leg (+amount) on a_to.
create or replace function p_MoneyTransferSave(a_old_tid varchar, a_from varchar, a_to varchar, a_amount numeric,
                                               a_rq varchar, a_person varchar, a_bz varchar, a_uname varchar,
                                               a_now timestamp)
returns varchar
language plpgsql as $$
declare
  v_tid varchar;
begin
  if a_from = a_to then
    raise exception using errcode = 'KV063', message = a_from;
  end if;
  -- both balance rows in one order, so two transfers between the same accounts in
  -- opposite directions wait for each other instead of deadlocking
  perform 1 from Settlement_Balance where Settlement in (a_from, a_to) order by Settlement for update;
  -- the new number is claimed while the old legs still hold theirs, so it differs
  v_tid := kv_MoneyClaimNumber('ZZ', a_now);
  if coalesce(a_old_tid, '') <> '' then
    delete from Xj_Yh_jl where T_ID = a_old_tid;
    if not found then
      raise exception using errcode = 'KV062', message = a_old_tid;
    end if;
  end if;
  perform kv_MoneyJournalRow(v_tid, a_from, -a_amount, a_rq, a_person, a_bz, '转账出款', a_uname);
  perform kv_MoneyJournalRow(v_tid, a_to, a_amount, a_rq, a_person, a_bz, '转账入款', a_uname);
  return v_tid;
end $$;
