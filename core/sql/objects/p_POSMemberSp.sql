-- Member prices on the lines of counter sale Xsid: goods with a member price of
-- their own take it at rate 1; goods whose member price equals the retail price
-- take the retail price at the member type's rate hyzk.
create or replace function p_POSMemberSp(in_Xsid text, in_hyzk numeric)
returns void
language plpgsql as $kv$
begin
  update T_Table t set DJ = p.P_Member_Price, dzl = 1
    from PartBasic p where p.P_ID = t.P_ID and t.id = $1 and p.P_RetailPrice <> p.P_Member_Price;
  update T_Table t set DJ = p.P_RetailPrice, dzl = $2
    from PartBasic p where p.P_ID = t.P_ID and t.id = $1 and p.P_RetailPrice = p.P_Member_Price;
end
$kv$;
GO
