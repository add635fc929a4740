-- The counter's offline file (data/POS_Date.dat): the tables it sells from and writes
-- while it works without its server, with their server twins' columns. Written by
-- tools/gen_pos_local_schema.py; MONEY columns hold exact ten-thousandths as integers.

create table Sys_Setup (
  carid text,
  purchaseprice_ts MONEY check (typeof(purchaseprice_ts) in ('integer', 'null')),
  p_minimumprice_ts integer,
  fkc integer,
  ck_ts integer,
  selectmh integer,
  posws integer,
  spid integer,
  spidws integer,
  memberid integer,
  rj integer,
  rj_date text,
  sms_tx integer,
  jfbz_add text,
  jfbz_dec text,
  posws_zt integer,
  tel text,
  tm_lx integer,
  ic integer,
  ic_lx integer,
  ic_dk integer,
  ic_mm text,
  htxsw integer,
  set_xscb integer
)
GO
create table SMS_SYS (
  sms_name text,
  sms_pass text,
  hysr integer,
  hysr_nr text,
  hyjf integer,
  hyjf_nr text,
  hyxf integer,
  hyxf_nr text,
  net integer,
  dhjf integer,
  dhjf_nr text,
  auto_dl integer,
  khxf integer,
  khxf_nr text
)
GO
create table PartBasic (
  p_id text,
  p_name text,
  p_nameshort text,
  p_type text,
  p_specifications text,
  p_tm text,
  p_brand text,
  p_unit text,
  p_a_unit text,
  unit_connec integer,
  unit_connec_bz text,
  p_costing text,
  p_stockup MONEY check (typeof(p_stockup) in ('integer', 'null')),
  p_stockdown MONEY check (typeof(p_stockdown) in ('integer', 'null')),
  p_useful_life integer,
  p_address text,
  p_bz text,
  p_stopuse integer,
  p_purchaseprice1 MONEY check (typeof(p_purchaseprice1) in ('integer', 'null')),
  p_purchaseprice2 MONEY check (typeof(p_purchaseprice2) in ('integer', 'null')),
  p_purchaseprice3 MONEY check (typeof(p_purchaseprice3) in ('integer', 'null')),
  p_tradeprice1 MONEY check (typeof(p_tradeprice1) in ('integer', 'null')),
  p_tradeprice2 MONEY check (typeof(p_tradeprice2) in ('integer', 'null')),
  p_tradeprice3 MONEY check (typeof(p_tradeprice3) in ('integer', 'null')),
  p_retailprice MONEY check (typeof(p_retailprice) in ('integer', 'null')),
  p_minimumprice MONEY check (typeof(p_minimumprice) in ('integer', 'null')),
  p_member_price MONEY check (typeof(p_member_price) in ('integer', 'null')),
  lately_purchaseprice MONEY check (typeof(lately_purchaseprice) in ('integer', 'null')),
  p_tm1 text,
  tc integer,
  tc_money MONEY check (typeof(tc_money) in ('integer', 'null')),
  p_import text,
  hjwz text,
  tm_sl integer,
  kc_sp integer,
  p_jf integer,
  p_jf_zt integer,
  p_useful_life_zt integer,
  p_useful_life_bz text,
  p_a_tradeprice MONEY check (typeof(p_a_tradeprice) in ('integer', 'null')),
  p_a_retailprice MONEY check (typeof(p_a_retailprice) in ('integer', 'null')),
  p_a_member_price MONEY check (typeof(p_a_member_price) in ('integer', 'null'))
)
GO
create table Part_Money (
  id integer primary key autoincrement,
  p_id text,
  dzl MONEY check (typeof(dzl) in ('integer', 'null')),
  sptj integer,
  tjje MONEY check (typeof(tjje) in ('integer', 'null')),
  hytjje MONEY check (typeof(hytjje) in ('integer', 'null')),
  rq_zt integer,
  rq1 text,
  rq2 text,
  rq3 text,
  dxzk integer,
  chain_id text,
  zsz_zt integer
)
GO
create table Member_dzl (
  id integer primary key autoincrement,
  hylx text,
  p_id text,
  dzl MONEY check (typeof(dzl) in ('integer', 'null'))
)
GO
create table Stock (
  id integer primary key autoincrement,
  w_name text,
  p_id text,
  part_sl MONEY check (typeof(part_sl) in ('integer', 'null')),
  part_cb MONEY check (typeof(part_cb) in ('integer', 'null')),
  begin_sl MONEY check (typeof(begin_sl) in ('integer', 'null')),
  part_costing integer
)
GO
create table Member (
  m_id text,
  m_name text,
  m_nameshort text,
  m_type text,
  m_integral integer,
  m_money MONEY check (typeof(m_money) in ('integer', 'null')),
  m_consume MONEY check (typeof(m_consume) in ('integer', 'null')),
  m_pass text,
  add_rq text,
  m_state integer,
  end_data text,
  m_sex text,
  birstate integer,
  m_birthday text,
  m_tel text,
  m_credentials text,
  m_address text,
  m_bz text,
  u_name text,
  chain_id text,
  srsms_zt text,
  zdsj integer,
  end_rq text
)
GO
create table Member_JF (
  jf_zt integer,
  jf_je MONEY check (typeof(jf_je) in ('integer', 'null')),
  jf_jf MONEY check (typeof(jf_jf) in ('integer', 'null')),
  jf_double integer,
  jf_double_zt integer,
  rq1 text,
  rq2 text,
  rq3 text,
  jf_double_sr integer,
  jf_double_sl integer,
  jfxf MONEY check (typeof(jfxf) in ('integer', 'null')),
  jf_tjsp integer
)
GO
create table Users (
  id text,
  u_name text,
  u_pass text,
  u_ht integer,
  u_qt integer,
  u_setup text,
  u_purchase text,
  u_sale text,
  u_kc text,
  u_money text,
  u_other text,
  u_pos text,
  chain_id text,
  chain_name text,
  u_member text,
  mryg text,
  yhje MONEY check (typeof(yhje) in ('integer', 'null'))
)
GO
create table WareBasic (
  id text,
  w_name text,
  chain_name text,
  chain_id text
)
GO
create table U_Ware (
  id integer primary key autoincrement,
  u_name text,
  w_name text
)
GO
create table Member_Type (
  id integer primary key autoincrement,
  m_t_name text,
  dzl MONEY check (typeof(dzl) in ('integer', 'null')),
  m_t_jf MONEY check (typeof(m_t_jf) in ('integer', 'null')),
  sx MONEY check (typeof(sx) in ('integer', 'null')),
  xx MONEY check (typeof(xx) in ('integer', 'null')),
  sjbz text
)
GO
create table PersonnelBasic (
  personnel_id text,
  personnel_name text,
  personnel_nameshort text,
  personnel_section text,
  personnel_group text,
  personnel_repair integer,
  personnel_tc integer,
  personnel_tc_je MONEY check (typeof(personnel_tc_je) in ('integer', 'null')),
  personnel_stop integer,
  personnel_bz text,
  chain_name text
)
GO
create table Part_Class (
  id integer primary key autoincrement,
  father_num text,
  child_num text,
  notename text,
  folder integer,
  filetype integer,
  jf integer
)
GO
create table PJ_CK (
  id text,
  date_time text,
  c_id text,
  c_name text,
  w_name text,
  invoiceno text,
  ys_je MONEY check (typeof(ys_je) in ('integer', 'null')),
  ss_je MONEY check (typeof(ss_je) in ('integer', 'null')),
  yh_je MONEY check (typeof(yh_je) in ('integer', 'null')),
  personnel_name text,
  bz text,
  dj_zt integer,
  settlement text,
  ss MONEY check (typeof(ss) in ('integer', 'null')),
  sm text,
  hk_date_time text,
  yh MONEY check (typeof(yh) in ('integer', 'null')),
  fk_xj MONEY check (typeof(fk_xj) in ('integer', 'null')),
  fk_czk MONEY check (typeof(fk_czk) in ('integer', 'null')),
  fk_xyk MONEY check (typeof(fk_xyk) in ('integer', 'null')),
  fk_djq MONEY check (typeof(fk_djq) in ('integer', 'null')),
  u_name text,
  xs_cb MONEY check (typeof(xs_cb) in ('integer', 'null')),
  chain_id text,
  jf MONEY check (typeof(jf) in ('integer', 'null')),
  linkman text,
  tel text,
  ctype text,
  carno text,
  jc_date_time text,
  pj_je MONEY check (typeof(pj_je) in ('integer', 'null')),
  wx_je MONEY check (typeof(wx_je) in ('integer', 'null')),
  other_je MONEY check (typeof(other_je) in ('integer', 'null')),
  posxs_zt integer,
  t_yh_je MONEY check (typeof(t_yh_je) in ('integer', 'null')),
  t_ss_je MONEY check (typeof(t_ss_je) in ('integer', 'null')),
  fk_zt integer,
  th_zt integer,
  yfk_je MONEY check (typeof(yfk_je) in ('integer', 'null')),
  fk_jf MONEY check (typeof(fk_jf) in ('integer', 'null')),
  xf_jf MONEY check (typeof(xf_jf) in ('integer', 'null')),
  dqje MONEY check (typeof(dqje) in ('integer', 'null')),
  pos_key text
)
GO
create table StockChange (
  auto_id integer primary key autoincrement,
  id text,
  zt integer,
  ztsm text,
  p_id text,
  dj MONEY check (typeof(dj) in ('integer', 'null')),
  sl MONEY check (typeof(sl) in ('integer', 'null')),
  cb MONEY check (typeof(cb) in ('integer', 'null')),
  date_time text,
  u_name text,
  w_name text,
  dw_name text,
  bz text,
  settlement text,
  dw_id text,
  personnel_name text,
  kc_sl MONEY check (typeof(kc_sl) in ('integer', 'null')),
  invoiceno text,
  t_p_unit text,
  t_p_tm text,
  useful_life text,
  t_sl MONEY check (typeof(t_sl) in ('integer', 'null')),
  unit_sl MONEY check (typeof(unit_sl) in ('integer', 'null')),
  chain_id text,
  tcje MONEY check (typeof(tcje) in ('integer', 'null')),
  dzl MONEY check (typeof(dzl) in ('integer', 'null')),
  wx_zt integer,
  personnel_name_wx text,
  tc integer,
  ze MONEY check (typeof(ze) in ('integer', 'null')),
  compare_zw integer
)
GO
create table T_Table (
  auto_id integer primary key autoincrement,
  id text,
  p_id text,
  sl MONEY check (typeof(sl) in ('integer', 'null')),
  dj MONEY check (typeof(dj) in ('integer', 'null')),
  dzl MONEY check (typeof(dzl) in ('integer', 'null')),
  u_name text,
  bz text,
  t_p_unit text,
  t_p_tm text,
  useful_life text,
  part_sl MONEY check (typeof(part_sl) in ('integer', 'null')),
  replace_zt integer,
  ze MONEY check (typeof(ze) in ('integer', 'null')),
  wx_zt integer,
  personnel_name text,
  sptj integer,
  tmc_zt integer
)
GO
create table T_Table1 (
  auto_id integer primary key autoincrement,
  id text,
  p_id text,
  dj MONEY check (typeof(dj) in ('integer', 'null')),
  sl MONEY check (typeof(sl) in ('integer', 'null')),
  dzl MONEY check (typeof(dzl) in ('integer', 'null')),
  u_name text,
  bz text,
  t_p_unit text,
  t_p_tm text,
  part_sl MONEY check (typeof(part_sl) in ('integer', 'null')),
  ze MONEY check (typeof(ze) in ('integer', 'null')),
  useful_life text
)
GO
create table TempSheet (
  id text,
  p_id text,
  sl MONEY check (typeof(sl) in ('integer', 'null')),
  dj MONEY check (typeof(dj) in ('integer', 'null')),
  dzl MONEY check (typeof(dzl) in ('integer', 'null')),
  w_name text,
  provide_id text,
  provide_name text,
  zt integer,
  date_time text,
  invoiceno text,
  bz text,
  savezt integer,
  personnel_name text,
  t_p_unit text,
  t_p_tm text,
  useful_life text,
  ze MONEY check (typeof(ze) in ('integer', 'null')),
  wx_zt integer,
  u_name text,
  carno text,
  chain_id text,
  jhrq text,
  yfje MONEY check (typeof(yfje) in ('integer', 'null')),
  settlement text,
  dj_bz text,
  sptj integer
)
GO
create table UseLog (
  date_time text,
  u_name text,
  content text
)
GO
create table Data_ver (
  d_ver integer
)
GO
create table Company (
  c_name text,
  c_address text,
  c_postalcode text,
  c_fax text,
  c_tel text,
  c_net text,
  c_image blob
)
GO
create table tmc (
  tm_ms integer,
  tm_bs text
)
GO
create table SMS_Record (
  id integer primary key autoincrement,
  date_time text,
  tel text,
  nr text,
  m_name text,
  zt text,
  u_name text,
  sl integer,
  bz text
)
GO
create unique index if not exists stock_goods_ware on Stock (p_id, w_name)
GO
create index if not exists stockchange_id on StockChange (id)
GO
create index if not exists stockchange_layers on StockChange (p_id, w_name, auto_id)
GO
create index if not exists pj_ck_id on PJ_CK (id)
GO
create unique index if not exists pj_ck_pos_key on PJ_CK (pos_key)
GO
create index if not exists pj_ck_pending on PJ_CK (posxs_zt)
GO
create index if not exists t_table_id on T_Table (id)
GO
insert into Data_ver (D_VER) values (52)
GO
