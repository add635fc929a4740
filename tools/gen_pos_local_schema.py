#!/usr/bin/env python3
"""Writes pos/engine/sql/POS_Date.sql, the schema of the counter's offline file, from
an account-set database at the current schema version (run by hand after a schema
change of one of the tables below).

    PGHOST=127.0.0.1 PGPORT=... PGUSER=sa PGPASSWORD=... tools/gen_pos_local_schema.py DBNAME

Every table keeps its server twin's columns. Money and quantity columns (numeric)
become MONEY columns holding exact ten-thousandths as integers, refused otherwise;
the identity column becomes the file's row key.
"""
import subprocess
import sys

TABLES = [
    # the master copies the refresh replaces
    "Sys_Setup", "SMS_SYS", "PartBasic", "Part_Money", "Member_dzl", "Stock", "Member", "Member_JF", "Users",
    "WareBasic", "U_Ware", "Member_Type", "PersonnelBasic", "Part_Class",
    # what the counter reads or writes while it works on the file
    "PJ_CK", "StockChange", "T_Table", "T_Table1", "TempSheet", "UseLog", "Data_ver", "Company", "tmc", "SMS_Record",
]

INDEXES = [
    "create unique index if not exists stock_goods_ware on Stock (p_id, w_name)",
    "create index if not exists stockchange_id on StockChange (id)",
    "create index if not exists stockchange_layers on StockChange (p_id, w_name, auto_id)",
    "create index if not exists pj_ck_id on PJ_CK (id)",
    "create unique index if not exists pj_ck_pos_key on PJ_CK (pos_key)",
    "create index if not exists pj_ck_pending on PJ_CK (posxs_zt)",
    "create index if not exists t_table_id on T_Table (id)",
]


def psql(db, sql):
    out = subprocess.run(["psql", "-X", "-At", "-F", "|", "-d", db, "-c", sql], check=True, capture_output=True, text=True)
    return [line.split("|") for line in out.stdout.splitlines() if line]


def column_sql(table, name, data_type, identity, default):
    if identity == "YES" or (default or "").startswith("nextval("):
        return f"  {name} integer primary key autoincrement"
    if data_type == "numeric":
        return f"  {name} MONEY check (typeof({name}) in ('integer', 'null'))"
    if data_type in ("integer", "smallint", "bigint"):
        return f"  {name} integer"
    if data_type == "bytea":
        return f"  {name} blob"
    if data_type in ("character varying", "text", "character"):
        return f"  {name} text"
    sys.exit(f"{table}.{name}: type {data_type} has no counterpart in the offline file")


def main():
    db = sys.argv[1]
    parts = ["-- The counter's offline file (data/POS_Date.dat): the tables it sells from and writes",
             "-- while it works without its server, with their server twins' columns. Written by",
             "-- tools/gen_pos_local_schema.py; MONEY columns hold exact ten-thousandths as integers.",
             ""]
    for t in TABLES:
        cols = psql(db, "select column_name, data_type, is_identity, coalesce(column_default, '') "
                        "from information_schema.columns where table_schema = 'public' "
                        f"and table_name = lower('{t}') order by ordinal_position")
        if not cols:
            sys.exit(f"table {t} is missing in {db}")
        body = ",\n".join(column_sql(t, *c) for c in cols)
        parts.append(f"create table {t} (\n{body}\n)\nGO")
    parts += [i + "\nGO" for i in INDEXES]
    parts.append("insert into Data_ver (D_VER) values (52)\nGO")
    open("pos/engine/sql/POS_Date.sql", "w").write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
