-- The typed costs of document `a_id`'s work lines in line order (as p_PostLines reads
-- them), from costs typed per goods item (`a_goods`, `a_costs`); a line whose goods
-- has none typed gets null. A function of its own so that the posting statement that
-- passes it reads the same for every document: its plan is made once per connection,
-- not again for each posting.
create or replace function kv_WorkLineCosts(a_id varchar, a_goods varchar[], a_costs numeric[])
returns numeric[]
language plpgsql stable as $kv$
begin
  return array(select c.cost
                 from T_Table t join PartBasic g on g.P_ID = t.P_ID
                 left join unnest(a_goods, a_costs) as c(goods, cost) on c.goods = t.P_ID
                where t.id = a_id order by t.Auto_ID);
end
$kv$;
GO
