-- Names and codes that other tables use as keys are unique without regard to case or
-- surrounding blanks, whichever program writes them ("ADMIN " is "admin"). A database
-- whose old rows already repeat one keeps working without that index.
create unique index if not exists users_name_key on Users (upper(trim(U_Name)))
GO
create unique index if not exists warebasic_name_key on WareBasic (upper(trim(W_Name)))
GO
create unique index if not exists settlement_name_key on Settlement (upper(trim(Settlement)))
GO
create unique index if not exists chain_code_key on Chain (upper(trim(Chain_id)))
