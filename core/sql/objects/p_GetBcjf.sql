-- Points earned by a counter sale under the points scheme of Member_JF. A double-points
-- date range includes the whole of its last day.
create or replace function p_GetBcjf(a_id varchar, a_tssp_je numeric, a_tssp_jf numeric, a_ysje numeric,
                                     a_tjje numeric, a_tj_ts_je numeric, a_jfje numeric, out jf_out numeric)
language plpgsql as $$
declare
  s record;
  v_tjje numeric := coalesce(a_tjje, 0);
  v_base numeric;
  v_points numeric := 0;
  v_double boolean := false;
  v_day date;
begin
  select jf_tjsp, jf_zt, jf_Double_zt, jf_Double_sl, jf_je, jf_jf, rq1, rq2, rq3 into s from Member_JF limit 1;
  if coalesce(s.jf_tjsp, 0) = 0 then
    v_tjje := 0;
  end if;
  v_base := coalesce(a_ysje, 0) - coalesce(a_tssp_je, 0) - v_tjje + coalesce(a_tj_ts_je, 0);

  if coalesce(s.jf_zt, 0) = 0 then
    if coalesce(s.jf_je, 0) <> 0 then
      v_points := floor(floor(v_base / s.jf_je) * coalesce(s.jf_jf, 0));
    end if;
  elsif s.jf_zt = 1 then
    if coalesce(a_jfje, 0) <> 0 then
      v_points := floor(v_base / a_jfje);
    end if;
  elsif s.jf_zt = 2 then
    select coalesce(sum(floor(kv_LineAmount(coalesce(l.DJ, 0), coalesce(l.SL, 0), l.dzl) / c.jf)), 0)
      into v_points
      from T_Table l
      join PartBasic p on p.P_ID = l.P_ID
      join Part_Class c on c.Child_Num = p.P_Specifications
     where l.id = a_id
       and coalesce(p.P_jf_zt, 0) = 0
       and not (coalesce(l.sptj, 0) <> 0 and coalesce(s.jf_tjsp, 0) <> 0)
       and coalesce(c.jf, 0) <> 0;
  end if;

  v_day := current_date;
  if s.jf_Double_zt = 1 then
    begin
      v_double := localtimestamp >= s.rq1::date and localtimestamp < s.rq2::date + 1;
    exception when others then
      v_double := false;
    end;
  elsif s.jf_Double_zt = 2 then
    v_double := substr(coalesce(s.rq3, ''), extract(dow from v_day)::int + 1, 1) = '1';
  end if;

  jf_out := v_points + floor(coalesce(a_tssp_jf, 0));
  if v_double and coalesce(s.jf_Double_sl, 0) <> 0 then
    jf_out := jf_out * s.jf_Double_sl;
  end if;
end $$;
