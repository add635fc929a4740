-- The customers' totals of the spending ranking (kv_CustomerSpend) summed anew from
-- the sales-side heads: the generator loads the heads with their triggers off, so it
-- held only the heads written after the load.
select kv_LockForFill(array['kv_CustomerSpend']::regclass[], array['PJ_CK']::regclass[]);
delete from kv_CustomerSpend;
insert into kv_CustomerSpend (C_id, n, ys, qk)
select coalesce(C_id, ''), count(*), coalesce(sum(YS_je), 0),
       coalesce(sum(coalesce(YS_je, 0) - coalesce(SS_je, 0) - coalesce(YH_je, 0) - coalesce(yfk_je, 0)), 0)
  from PJ_CK where coalesce(bz, '') <> 'POS销售' group by coalesce(C_id, '');
analyze kv_CustomerSpend;
GO
