-- (Re)creates the stock distribution work table T_Name and fills it with every
-- goods: P_ID, P_Name, P_Unit, P_Type, NoteName (class name), P_NameShort, five
-- money columns per warehouse id ("F_" id "_sl", "_cb", "_cbzj", "_xsj", "_xszj"),
-- then sl, cbzj, xszj and P_RetailPrice. Table and column names are quoted
-- identifiers; a name longer than the server allows is refused instead of cut.
create or replace function p_CreateTempTable(in_T_Name text, in_Ware_IDs text[])
returns void
language plpgsql as $kv$
declare
  v_cols text := '';
  v_w text;
  v_s text;
begin
  if coalesce($1, '') = '' or octet_length($1) > 63 then
    raise exception '工作表名称无效或过长：%', $1 using errcode = '42622';
  end if;
  foreach v_w in array coalesce($2, '{}'::text[]) loop
    foreach v_s in array array['_sl', '_cb', '_cbzj', '_xsj', '_xszj'] loop
      if octet_length('F_' || v_w || v_s) > 63 then
        raise exception '列名称过长：%', 'F_' || v_w || v_s using errcode = '42622';
      end if;
      v_cols := v_cols || format(', %I numeric(19,4) default 0', 'F_' || v_w || v_s);
    end loop;
  end loop;
  execute format('drop table if exists %I', $1);
  execute format('create table %I (P_ID varchar(50), P_Name varchar(250), P_Unit varchar(50), P_Type varchar(50),'
    ' NoteName varchar(50), P_NameShort varchar(100)%s, sl numeric(19,4) default 0, cbzj numeric(19,4) default 0,'
    ' xszj numeric(19,4) default 0, P_RetailPrice numeric(19,4) default 0)', $1, v_cols);
  execute format('insert into %I (P_ID, P_Name, P_Unit, P_Type, NoteName, P_NameShort, P_RetailPrice)'
    ' select p.P_ID, p.P_Name, p.P_Unit, p.P_Type, coalesce(c.NoteName, ''''), p.P_NameShort, coalesce(p.P_RetailPrice, 0)'
    ' from PartBasic p left join Part_Class c on c.Child_Num = p.P_Specifications', $1);
end
$kv$;
GO
