-- Branch prices of a goods for a branch other than the head store ('' or "01",
-- for which nothing happens): the branch's row is updated, or inserted when missing.
create or replace function p_ChainPrice(in_Chain_ID text, in_P_ID text, in_P_TradePrice1 numeric, in_P_TradePrice2 numeric,
  in_P_TradePrice3 numeric, in_P_RetailPrice numeric, in_P_MinimumPrice numeric, in_P_Member_Price numeric)
returns void
language plpgsql as $kv$
begin
  if coalesce($1, '') in ('', '01') then return; end if;
  update ChainPrice c set P_TradePrice1 = $3, P_TradePrice2 = $4, P_TradePrice3 = $5, P_RetailPrice = $6,
                          P_MinimumPrice = $7, P_Member_Price = $8
    where c.Chain_ID = $1 and c.P_ID = $2;
  if not found then
    insert into ChainPrice (P_ID, Chain_ID, P_TradePrice1, P_TradePrice2, P_TradePrice3, P_RetailPrice, P_MinimumPrice,
                            P_Member_Price)
      values ($2, $1, $3, $4, $5, $6, $7, $8);
  end if;
end
$kv$;
GO
