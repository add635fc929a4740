-- Lines of the document being edited with their goods, in entry order. Lines whose
-- goods no longer exist are not shown.
-- Its statement finds the sheet's work lines by number through the same indexes
-- whatever the number: one generic plan (planned for each number, the planning
-- cost several times the run on a shop's catalogue).
create or replace function p_OpenSpxx(in_id text)
returns table(Auto_ID int, P_ID text, P_Name text, T_P_Unit text, T_P_Tm text, P_Type text, P_Unit text, P_Tm text,
  P_Tm1 text, Tc int, Tc_Money numeric, P_RetailPrice numeric, zhj numeric, Part_SL numeric, Kc_SP int,
  P_Specifications text, P_Brand text, P_Address text, dj numeric, sl numeric, dzl numeric, zje numeric, bz text,
  Lately_PurchasePrice numeric, P_TradePrice1 numeric, P_TradePrice2 numeric, P_TradePrice3 numeric,
  P_Member_Price numeric, Unit_Connec int, P_A_Unit text, Unit_Connec_BZ text, P_PurchasePrice1 numeric,
  P_PurchasePrice2 numeric, P_PurchasePrice3 numeric, P_Costing text, P_Useful_Life int, Useful_Life text,
  sptj smallint, p_jf int, p_jf_zt smallint, P_A_TradePrice numeric, P_A_RetailPrice numeric, P_A_Member_Price numeric)
language plpgsql set plan_cache_mode = force_generic_plan stable as $kv$
begin
  return query
    select t.Auto_ID::int, t.P_ID::text, p.P_Name::text, t.T_P_Unit::text, t.T_P_Tm::text, p.P_Type::text, p.P_Unit::text,
           p.P_Tm::text, p.P_Tm1::text, p.tc::int, p.Tc_Money::numeric(19,4), p.P_RetailPrice::numeric(19,4),
           (t.DJ * coalesce(t.dzl, 1))::numeric(19,4), t.Part_SL::numeric(19,4), p.Kc_SP::int, p.P_Specifications::text, p.P_Brand::text,
           p.P_Address::text, t.DJ::numeric(19,4), t.SL::numeric(19,4), coalesce(t.dzl, 1)::numeric(19,4), kv_LineAmount(t.DJ, t.SL, t.dzl)::numeric(19,4), t.bz::text,
           p.Lately_PurchasePrice::numeric(19,4), p.P_TradePrice1::numeric(19,4), p.P_TradePrice2::numeric(19,4), p.P_TradePrice3::numeric(19,4),
           p.P_Member_Price::numeric(19,4), p.Unit_Connec::int, p.P_A_Unit::text, p.Unit_Connec_BZ::text,
           p.P_PurchasePrice1::numeric(19,4), p.P_PurchasePrice2::numeric(19,4), p.P_PurchasePrice3::numeric(19,4), p.P_Costing::text,
           p.P_Useful_Life::int, t.Useful_Life::text, t.sptj::smallint, p.P_jf::int, p.P_jf_zt::smallint,
           p.P_A_TradePrice::numeric(19,4), p.P_A_RetailPrice::numeric(19,4), p.P_A_Member_Price::numeric(19,4)
    from T_Table t join PartBasic p on p.P_ID = t.P_ID
    where t.id = $1
    order by t.Auto_ID;
end
$kv$;
GO
