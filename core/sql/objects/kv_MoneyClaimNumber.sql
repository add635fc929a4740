-- Claims a journal number: prefix and the first free second from a_now on.
create or replace function kv_MoneyClaimNumber(a_prefix varchar, a_now timestamp)
returns varchar
language plpgsql as $$
declare
  v varchar;
begin
  perform set_config('korvex.claim_tx', '1', true);
  v := p_ClaimTimeKey(a_prefix, a_now);
  if coalesce(v, '') = '' then
    raise exception '无法生成新的单据号，请稍后再试。';
  end if;
  return v;
end $$;
