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

-- Opens the upload of one receipt in the transaction: the replay's settings for the
-- rest of it (the costing that never refuses, the commit's wait for the disk, the
-- branch of the lines, the key the head carries), then the number and the key. The
-- number's claim (p_ClaimNumber, which holds the numbering of its prefix until the
-- transaction ends) comes first and the key's after it, in that order on every path,
-- so two uploads of one receipt wait for each other instead of locking each other out.
-- Returns the number to post under, or null when nothing is to be posted now:
-- a_given_only: the number as given or nothing; nothing is written unless the key is
--   new and the number free (the caller then takes the longer way).
-- otherwise: the number claimed ('' when the day's serials are used up), null when
--   the key is already here (the receipt is on the server).
create or replace function kv_PosReceiptClaim(a_id varchar, a_key varchar, a_Date_Time varchar, a_sync varchar,
                                              a_chain varchar, a_given_only boolean)
returns varchar
language plpgsql as $$
declare
  v_id varchar;
begin
  perform set_config('kv.replay', 'on', true), set_config('synchronous_commit', a_sync, true),
          set_config('kv.chain', coalesce(a_chain, ''), true), set_config('kv.pos_key', a_key, true);
  v_id := p_ClaimNumber(a_id, true);
  if a_given_only and v_id is distinct from a_id then
    return null;
  end if;
  if not p_PosUploadKey(a_key, coalesce(nullif(v_id, ''), a_id), a_Date_Time) then
    return null;
  end if;
  return v_id;
end $$;
GO
