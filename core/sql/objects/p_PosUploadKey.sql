-- The keys of the counter receipts uploaded from a counter's offline file. Every
-- offline receipt carries a key of its own (PJ_CK.POS_Key, made when it was saved);
-- the upload claims that key first in its transaction, so a receipt whose key is
-- already here was uploaded before and is only marked at the counter. Two uploads
-- of the same receipt at once wait for each other on the key and the second finds it.
create table if not exists POS_UploadKey (
  POS_Key varchar(36) primary key,
  id varchar(50) not null,       -- the receipt's number on the server
  Date_Time varchar(50)          -- when it was uploaded
)
GO
alter table PJ_CK add column if not exists POS_Key varchar(36)
GO
create unique index if not exists pj_ck_pos_key on PJ_CK (POS_Key) where POS_Key is not null
GO
-- Claims a receipt's key: true when this transaction may post the receipt, false
-- when the key is already taken (the receipt is on the server).
create or replace function p_PosUploadKey(a_key varchar, a_id varchar, a_Date_Time varchar)
returns boolean
language plpgsql as $$
begin
  insert into POS_UploadKey (POS_Key, id, Date_Time) values (a_key, a_id, a_Date_Time)
  on conflict (POS_Key) do nothing;
  return found;
end $$;
GO
