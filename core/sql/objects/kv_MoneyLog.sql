-- One operation-log row; a failing log never undoes the operation it records.
create or replace function kv_MoneyLog(a_time varchar, a_user varchar, a_text text)
returns void
language plpgsql as $$
begin
  begin
    insert into UseLog (Date_Time, U_Name, Content) values (a_time, a_user, a_text);
  exception when others then
    null;
  end;
end $$;
