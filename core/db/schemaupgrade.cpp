#include "core/db/schemaupgrade.h"
#include "core/base/codes.h"
#include "core/base/inifile.h"
#include "core/db/myadoquery.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include "core/db/rmohelper.h"

Q_LOGGING_CATEGORY(lcUpgrade, "korvex.upgrade", QtWarningMsg)

namespace SchemaUpgrade {
namespace {
QString ObjectsText(const QStringList &names);

// Column types of the account-set schema.
const QString Money = QStringLiteral("numeric(19,4)");
const QString Bit = QStringLiteral("smallint");

// One action of a step. A "then" action runs only when the action before it
// succeeded (first values are set only when the column or table was just made).
struct Action {
    enum Type { Sql, Script, EraseGrid, ExtraObjects } type = Sql;
    bool then = false;
    QString text;   // statement, or Grid.ini section
    int script = 0;
};

class StepBuilder {
public:
    QList<Action> actions;
    StepBuilder &sql(const QString &s) { actions.append({Action::Sql, false, s, 0}); return *this; }
    StepBuilder &then(const QString &s) { actions.append({Action::Sql, true, s, 0}); return *this; }
    StepBuilder &add(const QString &table, const QString &column, const QString &type)
    {
        return sql(QStringLiteral("alter table %1 add %2 %3").arg(table, column, type));
    }
    StepBuilder &thenAdd(const QString &table, const QString &column, const QString &type)
    {
        return then(QStringLiteral("alter table %1 add %2 %3").arg(table, column, type));
    }
    // add a column, then give every existing row its first value
    StepBuilder &addSet(const QString &table, const QString &column, const QString &type, const QString &value)
    {
        add(table, column, type);
        return then(QStringLiteral("update %1 set %2=%3").arg(table, column, value));
    }
    StepBuilder &script(int n) { actions.append({Action::Script, false, {}, n}); return *this; }
    StepBuilder &eraseGrid(const QString &section) { actions.append({Action::EraseGrid, false, section, 0}); return *this; }
    StepBuilder &extraObjects() { actions.append({Action::ExtraObjects, false, {}, 0}); return *this; }
};

QString q(QStringView text) { return QLatin1Char('\'') + text.toString().replace(u'\'', QLatin1String("''")) + QLatin1Char('\''); }
QString n(int v) { return QString::number(v); }

const QString CreateTmc = QStringLiteral("create table tmc (tm_ms int, tm_bs varchar(10))");
QString InsertTmc() { return QStringLiteral("insert into tmc (tm_ms, tm_bs) values (0, %1)").arg(q(Codes::Fixed::ScaleBarcodePrefix)); }

// A statement that makes an index on plain columns (lower case, ", " between
// them) unless one is there already: for a unique index one of exactly these
// columns that is unique, for a plain one any index leading with them.
QString EnsureIndex(const QString &name, const QString &table, const QString &columns, bool unique = false)
{
    const QString test = unique ? QStringLiteral("cols = '%1' and i.indisunique").arg(columns)
                                : QStringLiteral("(cols = '%1' or cols like '%1, %')").arg(columns);
    return QStringLiteral(
               "do $kv$ begin\n"
               "  if not exists (select 1 from (select i.indisunique, (select string_agg(a.attname, ', ' order by k.n) "
               "from unnest(i.indkey::int2[]) with ordinality k(attnum, n) join pg_attribute a "
               "on a.attrelid = i.indrelid and a.attnum = k.attnum) as cols from pg_index i "
               "where i.indrelid = '%1'::regclass and i.indpred is null and i.indexprs is null) i where %2) then\n"
               "    create %3index %4 on %1 (%5);\n"
               "  end if;\n"
               "end $kv$")
        .arg(table.toLower(), test, unique ? QStringLiteral("unique ") : QString(), name, columns);
}

// The same for an index on one expression. The server's text of an index
// expression is compared with `key`: that text with everything but letters,
// digits, "_" and "," taken out ("left"((date_time)::text, 10) -> leftdate_timetext,10).
QString EnsureExpressionIndex(const QString &name, const QString &table, const QString &expression, const QString &key)
{
    return QStringLiteral(
               "do $kv$ begin\n"
               "  if not exists (select 1 from pg_index i where i.indrelid = '%1'::regclass and i.indpred is null "
               "and i.indnkeyatts = 1 and regexp_replace(pg_get_expr(i.indexprs, i.indrelid), '[^a-z0-9_,]', '', 'g') = '%4') then\n"
               "    create index %2 on %1 (%3);\n"
               "  end if;\n"
               "end $kv$")
        .arg(table.toLower(), name, expression, key);
}

// The unique index of a head table's numbers (<prefix>_number). While old rows repeat
// a number of kind `repeatKind` (made before its keys were claimed), the partial index
// of the other kinds (<prefix>_doc_id) and a plain one stand in. Once the full index
// is there, the two are dropped: every row written pays for each index.
QString UniqueNumberIndex(const QString &prefix, const QString &table, const QString &repeatKind)
{
    return QStringLiteral(
               "do $kv$ begin\n"
               "  if to_regclass('%1_number') is null and not exists (select 1 from %2 where id is not null group by id having count(*) > 1) then\n"
               "    create unique index %1_number on %2 (id);\n"
               "  end if;\n"
               "  if to_regclass('%1_number') is not null then\n"
               "    drop index if exists %1_doc_id;\n"
               "    drop index if exists %1_id;\n"
               "  else\n"
               "    create unique index if not exists %1_doc_id on %2 (id) where Dj_zt <> %3;\n"
               "    create index if not exists %1_id on %2 (id);\n"
               "  end if;\n"
               "end $kv$")
        .arg(prefix, table, repeatKind);
}

// The fixed statements and the script of each step, in the order they run.
QList<Action> StepActions(int step)
{
    using namespace Codes;
    StepBuilder b;
    switch (step) {
    case 1:
        b.add("PJ_CK", "FK_ZT", Bit).add("PJ_RK", "FK_ZT", Bit);
        break;
    case 2:
        b.add("PersonnelBasic", "Chain_Name", "varchar(50)");
        break;
    case 4:
        b.script(1);
        break;
    case 5:
        b.add("Del_pj", "U_Name", "varchar(50)");
        // the default of 0 on the return mark (TH_Zt_rk / TH_Zt_ck)
        b.add("PJ_RK", "TH_Zt", "int").then("alter table PJ_RK alter column TH_Zt set default 0");
        b.add("PJ_CK", "TH_Zt", "int").then("alter table PJ_CK alter column TH_Zt set default 0");
        b.script(2);
        break;
    case 6:
        b.add("Del_StockChange", "T_P_Unit", "varchar(50)").add("Del_StockChange", "T_P_Tm", "varchar(50)");
        break;
    case 7:
        b.sql(QStringLiteral("create table CfKb (id integer generated by default as identity primary key, "
                             "P_ID_1 varchar(100), P_ID_2 varchar(100), sl %1, ZT int)").arg(Money));
        b.script(3);
        break;
    case 8:
        // p_ExeSQL (a runner of statement texts) is not installed: callers run
        // their own statements with bound parameters.
        b.sql(QStringLiteral("update Part_Class set NoteName=%1 where NoteName=%2")
                  .arg(q(Fixed::PartClassRootName), q(u"所有车型")));
        break;
    case 9:
        b.add("WareBasic", "Chain_Name", "varchar(100)").add("WareBasic", "Chain_ID", "varchar(100)");
        for (const char *t : {"TempSheet", "StockPD", "M_Money", "Member"}) b.add(t, "Chain_ID", "varchar(100)");
        b.script(4);
        break;
    case 10:
        b.sql("alter table PartBasic alter column P_Tm type varchar(50), alter column P_Tm drop not null")
            .then("update PartBasic set P_Tm='' where P_Tm='0'");
        break;
    case 11:
        b.addSet("PJ_RK", "YFK_JE", Money, "0");
        b.addSet("PJ_CK", "YFK_JE", Money, "0");
        b.addSet("ProvideBasic", "Provide_Qcje", Money, "0");
        b.addSet("CustomerBasic", "Customer_Qcje", Money, "0");
        b.addSet("Del_pj", "YFK_JE", Money, "0");
        b.sql("create table U_Ware (id integer generated by default as identity primary key, "
              "U_Name varchar(100), w_name varchar(100))")
            .then("insert into U_Ware (U_Name, w_name) select u.U_Name, w.W_Name from Users u cross join WareBasic w");
        // customer types become a tree: one group that stops at its first failure,
        // so a database that already has the tree gets no second root
        b.add("Customer_Type", "Father_Num", "varchar(50)")
            .thenAdd("Customer_Type", "Child_Num", "varchar(50)")
            .thenAdd("Customer_Type", "NoteName", "varchar(50)")
            .thenAdd("Customer_Type", "Folder", Bit)
            .thenAdd("Customer_Type", "FileType", "int")
            .then(QStringLiteral("insert into Customer_Type (Father_Num, Child_Num, NoteName, Folder, FileType) "
                                 "values (%1, %2, %3, 0, 0)")
                      .arg(q(Fixed::TreeRootParent), q(Fixed::TreeRoot), q(Fixed::CustomerTypeRootName)))
            .then(QStringLiteral("update Customer_Type set Father_Num=%1, Child_Num=id::text, Folder=0, FileType=0, "
                                 "NoteName=Type_Name where Father_Num is null")
                      .arg(q(Fixed::TreeRoot)))
            .then(QStringLiteral("update CustomerBasic c set C_Type=t.Child_Num from Customer_Type t "
                                 "where t.Father_Num=%1 and t.Type_Name=c.C_Type")
                      .arg(q(Fixed::TreeRoot)));
        break;
    case 12:
        b.sql("delete from Often");
        b.add("TempSheet", "JhRQ", "varchar(50)").add("TempSheet", "YFJE", Money).add("TempSheet", "Settlement", "varchar(100)");
        b.script(5);
        break;
    case 13:
        b.add("StockPD", "P_A_Unit", "varchar(50)").add("StockPD", "Unit_Connec_BZ", "varchar(50)").add("StockPD", "P_Brand", "varchar(100)");
        b.script(6);
        break;
    case 14:
        b.sql(QStringLiteral("create table M_Integral (id integer generated by default as identity primary key, "
                             "M_id varchar(100), Date_Time varchar(50), Integral %1, U_Name varchar(50), "
                             "Integral_bz varchar(250))").arg(Money));
        break;
    case 15:
        b.addSet("CustomerBasic", "xszk", Money, "1");
        b.script(7);
        break;
    case 16:
        b.add("Xj_Yh_jl", "T_ID", "varchar(20)");
        b.script(7);
        break;
    case 17:
        b.sql(CreateTmc).then(InsertTmc());
        break;
    case 18:
        // The SMS password is kept encrypted, which is longer than the password.
        b.sql("create table SMS_SYS (SMS_Name varchar(100), SMS_Pass varchar(255), hysr smallint, hysr_nr text, "
              "hyjf smallint, hyjf_nr text, hyxf smallint, hyxf_nr text, Net int, dhjf smallint, dhjf_nr text, "
              "Auto_dl smallint, khxf smallint, khxf_nr text)")
            .then("insert into SMS_SYS (hysr, hyjf, hyxf, Net, dhjf, Auto_dl, khxf) values (0, 0, 0, 0, 0, 0, 0)");
        b.sql("create table SMS_Record (id integer generated by default as identity primary key, Date_Time varchar(50), "
              "Tel text, nr text, M_Name varchar(100), zt varchar(250), U_Name varchar(100), sl int, bz text)");
        b.addSet("Sys_Setup", "SMS_TX", Bit, "1");
        b.addSet("Member", "SrSMS_ZT", "varchar(50)", "''");
        break;
    case 19:
        b.sql("create table SP_TM (id integer generated by default as identity primary key, P_id varchar(100), P_TM varchar(50))");
        b.add("PartBasic", "hjwz", "varchar(50)");
        b.sql("create table hjwz (hjwz varchar(100))");
        b.add("CustomerBasic", "C_Personnel_Name", "varchar(100)");
        b.script(8);
        break;
    case 20:
        b.addSet("PartBasic", "TM_sl", "int default 0", "0");
        b.sql(CreateTmc).then(InsertTmc());
        b.script(8);
        break;
    case 21:
        b.addSet("PartBasic", "Kc_SP", "int default 0", "0");
        b.script(9);
        break;
    case 22:
        b.sql(QStringLiteral("create table khxsje (C_id varchar(50), P_id varchar(50), je %1, dzl %1, "
                             "constraint event3_key primary key (C_id, P_id))").arg(Money));
        b.sql(QStringLiteral("create table khxsthje (C_id varchar(50), P_id varchar(50), je %1, dzl %1, "
                             "constraint event1_key primary key (C_id, P_id))").arg(Money));
        b.script(10);
        break;
    case 23:
        b.sql(QStringLiteral("create table T_OpenTempSP (id varchar(50), P_ID varchar(50), T_P_Unit varchar(50), "
                             "T_P_Tm varchar(50), SL %1, DJ %1, dzl %1, ZE %1, W_Name varchar(50), WX_ZT int, "
                             "Personnel_Name varchar(50), Provide_id varchar(50), Provide_Name varchar(200), "
                             "Date_Time varchar(50), InvoiceNO varchar(50), zt int, SaveZT int, bz varchar(250), "
                             "U_Name varchar(50), Useful_Life varchar(50), "
                             "Auto_ID integer generated by default as identity primary key, Chain_ID varchar(100), "
                             "JhRQ varchar(50), YFJE %1, Settlement varchar(100), t_sl %1, dj_bz varchar(250), "
                             "Select_zt smallint default 0)").arg(Money));
        b.add("TempSheet", "dj_bz", "varchar(250)");
        b.script(11);
        break;
    case 24:
        b.sql(QStringLiteral("create table Part_Money (id integer generated by default as identity primary key, "
                             "P_ID varchar(50), dzl %1 default 1, sptj smallint default 0, tjje %1 default 0, "
                             "hytjje %1 default 0, rq_zt int default 0, rq1 varchar(50), rq2 varchar(50), rq3 varchar(50), "
                             "dxzk smallint default 0, Chain_ID varchar(50))").arg(Money));
        b.sql("create table Part_Money_mx (id integer generated by default as identity primary key, bz varchar(800), "
              "rq varchar(50), u_name varchar(50), p_id varchar(50), Chain_ID varchar(50))");
        b.add("T_Table", "sptj", "smallint default 0").add("TempSheet", "sptj", "smallint default 0");
        b.script(12);
        break;
    case 25:
        b.add("Sys_Setup", "jfbz_add", "text").add("Sys_Setup", "jfbz_dec", "text");
        break;
    case 26:
        b.script(12);
        break;
    case 27:
        b.eraseGrid("F_FK").eraseGrid("F_SK");
        break;
    case 28:
        b.sql("alter table Chain alter column Chain_Name type varchar(250)");
        b.add("Users", "Chain_ID", "varchar(50)").add("Users", "Chain_Name", "varchar(250)");
        b.sql(QStringLiteral("update Users set Chain_ID=%1, Chain_Name=%2 where U_Name=%3")
                  .arg(q(Fixed::HeadStoreId), q(Fixed::HeadStoreName), q(Fixed::AdminName)));
        break;
    case 29:
        b.add("Member", "zdsj", "smallint default 0");
        b.add("Member_Type", "sx", Money + " default 0").add("Member_Type", "xx", Money + " default 0")
            .add("Member_Type", "sjbz", "varchar(200)");
        b.sql("update Member set zdsj=0");
        b.sql("update Member_Type set sx=0, xx=0, sjbz='无'");
        b.add("Part_Money", "zsz_zt", "int default 0");
        b.sql("update Part_Money set zsz_zt=0");
        b.sql(QStringLiteral("create table Member_JF (jf_zt int, jf_je %1, jf_jf %1, jf_Double smallint, jf_Double_zt int, "
                             "rq1 varchar(50), rq2 varchar(50), rq3 varchar(50), jf_Double_sr smallint, "
                             "jf_Double_sl int, jfxf %1, jf_tjsp smallint)").arg(Money))
            .then(QStringLiteral("insert into Member_JF values (%1, 0, 0, 0, 0, '', '', '', 0, 0, 0, 0)").arg(n(PointsMode::ByMemberType)));
        b.addSet("Part_Class", "jf", "int default 0", "0");
        b.addSet("PartBasic", "P_jf", "int default 0", "0");
        b.addSet("PartBasic", "P_jf_zt", "smallint default 0", "0");
        b.addSet("PJ_CK", "FK_JF", Money + " default 0", "0");
        b.addSet("PJ_CK", "XF_JF", Money + " default 0", "0");
        b.script(13);
        b.eraseGrid("F_S_XS_TH");
        break;
    case 30:
        b.add("PartBasic", "P_Useful_Life_zt", "int default 0")
            .then(QStringLiteral("update PartBasic set P_Useful_Life_zt=case when coalesce(P_Useful_Life, 0)=0 then %1 else %2 end")
                      .arg(n(ShelfLifeUnit::None), n(ShelfLifeUnit::Days)));
        b.add("PartBasic", "P_Useful_Life_bz", "varchar(50)")
            .then(QStringLiteral("update PartBasic set P_Useful_Life_bz=case when coalesce(P_Useful_Life, 0)<>0 "
                                 "then P_Useful_Life::text || '天' else %1 end")
                      .arg(q(ShelfLifeUnit::Texts[ShelfLifeUnit::None])));
        b.addSet("Sys_Setup", "POSws_zt", Bit, "0");
        b.script(14);
        break;
    case 31:
        b.script(15);
        break;
    case 32:
        // p_ChainPrice of this script writes ChainPrice: make sure it exists.
        b.sql(QStringLiteral("create table if not exists ChainPrice (id integer generated by default as identity, "
                             "P_ID varchar(50), Chain_ID varchar(50), P_TradePrice1 %1, P_TradePrice2 %1, "
                             "P_TradePrice3 %1, P_RetailPrice %1, P_MinimumPrice %1, P_Member_Price %1)").arg(Money));
        b.script(16);
        break;
    case 33:
        b.sql(QStringLiteral("create table Member_dzl (id integer generated by default as identity primary key, "
                             "hylx varchar(50), P_ID varchar(50), dzl %1 default 1)").arg(Money));
        break;
    case 34:
        // the latest counter sale (or counter return) of each member
        b.add("Member", "End_Rq", "varchar(50)")
            .then(QStringLiteral("update Member m set End_Rq=(select max(s.Date_Time) from StockChange s "
                                 "where s.Zt in (%1, %2) and s.id like %3 and s.DW_ID=m.M_ID)")
                      .arg(n(StockKind::Sale), n(StockKind::SaleReturn), q(Prefix::CounterSale.toString() + u'%')));
        b.add("Sys_Setup", "Tel", "text");
        b.script(17);
        break;
    case 35:
        b.addSet("Sys_Setup", "Tm_lx", "int", "0");
        break;
    case 36:
        b.add("T_Table", "Tmc_zt", "int default 0");
        break;
    case 37:
        for (const char *c : {"P_A_TradePrice", "P_A_RetailPrice", "P_A_Member_Price"}) b.add("PartBasic", c, Money + " default 0");
        b.script(18);
        break;
    case 38:
        b.addSet("ProvideBasic", "mr", "smallint default 0", "0");
        b.addSet("CustomerBasic", "mr", "smallint default 0", "0");
        break;
    case 39:
        for (const char *t : {"Settlement", "Xj_Yh_jl", "PJ_RK", "PJ_CK", "Fy_Sr_jl", "M_Money"})
            b.addSet(t, "dqje", Money + " default 0", "0");
        b.add("Sys_Setup", "IC", Bit).add("Sys_Setup", "IC_LX", "int").add("Sys_Setup", "IC_DK", "int")
            .add("Sys_Setup", "IC_MM", "varchar(50)");
        b.sql("update Sys_Setup set IC=0, IC_LX=0, IC_DK=0, IC_MM=''");
        b.script(19);
        break;
    case 40:
        b.script(20);
        break;
    case 41:
        b.addSet("CustomerBasic", "mrsj", "int default 0", "0");
        b.add("Users", "U_Member", "varchar(50)");
        break;
    case 43: b.script(21); break;
    case 44: b.script(22); break;
    case 45: b.script(23); break;
    case 46: b.script(24); break;
    case 47: b.script(25); break;
    case 48:
        b.add("Users", "mryg", "varchar(50)");
        b.addSet("Users", "yhje", Money + " default 100", "100");
        break;
    case 49:
        b.addSet("Sys_Setup", "htxsw", "int", "2");
        b.script(26);
        break;
    case 50:
        b.addSet("Sys_Setup", "set_xscb", Bit, "0");
        b.script(26);
        break;
    case 51:
        b.script(27);
        break;
    case 52:
        b.script(27);
        // helper functions and index files that no script names
        b.extraObjects();
        // Indexes of the hot paths, on every pass. An index is made only when no
        // index of the same columns (or, for a plain one, leading with them) is
        // there already, so index files of other areas are not duplicated. A
        // unique index that old duplicate rows prevent falls back to a plain one.
        b.sql(EnsureIndex("stock_goods_ware_key", "Stock", "p_id, w_name", true));
        b.sql(EnsureIndex("stock_goods_ware", "Stock", "p_id, w_name"));
        // Open layers are found by stockchange_layers_unspent (the costing file's index
        // of inbound rows not spent); a second index of all rows with a remainder only
        // cost every layer update one more index entry.
        b.sql("drop index if exists stockchange_open_layers");
        b.sql(EnsureIndex("stockchange_id", "StockChange", "id"));
        b.sql(EnsureIndex("stockchange_goods", "StockChange", "p_id"));
        b.sql(EnsureIndex("stockchange_date", "StockChange", "date_time"));
        // The day key is usually served by the pickers' covering day index; a plain
        // one made by an earlier upgrade is dropped then, as every movement written
        // pays for each index of the journal.
        b.sql(EnsureExpressionIndex("stockchange_day", "StockChange", "left(Date_Time, 10)", "leftdate_timetext,10"));
        b.sql("do $kv$ begin\n"
              "  if to_regclass('ix_pk_stockchange_daysum') is not null then drop index if exists stockchange_day; end if;\n"
              "end $kv$");
        // Every head's number is unique: documents, payments, receipts and opening
        // balances alike (time-stamp keys are claimed inside the saving transaction).
        // A database whose old rows already repeat a number keeps the unique index of
        // the goods documents only, until the repeats are cleared.
        b.sql(UniqueNumberIndex("pj_rk", "PJ_RK", n(RkKind::Payment)));
        b.sql(UniqueNumberIndex("pj_ck", "PJ_CK", n(CkKind::Receipt)));
        for (const char *t : {"T_Table", "T_Table1", "TempSheet"}) {
            b.sql(EnsureIndex(QString::fromLatin1(t).toLower() + QStringLiteral("_id"), t, "id"));
            b.sql(EnsureIndex(QString::fromLatin1(t).toLower() + QStringLiteral("_user"), t, "u_name"));
        }
        b.sql(EnsureIndex("t_opentempsp_user", "T_OpenTempSP", "u_name"));
        // Quotation lines carry a line key, as the journal's lines do: the printed
        // quotation hands it to its bands and keeps the lines in entry order.
        b.sql("alter table Quotations add column if not exists Auto_ID integer generated by default as identity");
        // A held repair order keeps its car's brand and model and each repair item's
        // main technician, as the posted order does.
        b.sql("alter table TempSheet add column if not exists CType varchar(100)");
        b.sql("alter table TempSheet add column if not exists Personnel_Name_wx varchar(100)");
        // A line that no writer gives a discount rate is priced at full price, not 0.
        for (const char *t : {"T_Table", "T_Table1", "StockChange"})
            b.sql(QStringLiteral("alter table %1 alter column dzl set default 1").arg(QLatin1String(t)));
        break;
    default: // 0, 3 and 42 do nothing
        break;
    }
    return b.actions;
}

// The objects each script (re)defines, in its order; an object named twice in a
// script is installed once, at its first place.
const QList<QStringList> &ScriptTable()
{
    static const QList<QStringList> table = [] {
        const QStringList s34 = {"p_SavePOSCK", "p_SaveCK", "p_OpenSpxx", "p_OpenMember", "p_POSMemberSp", "p_POSOpenSp",
                                 "p_SelectCFsp", "p_OpenCFsp", "p_Delete_T_Table", "p_SaveCfKb", "p_OpenCfKb",
                                 "p_S_StockKbSL", "p_S_KcMx", "p_S_Stock3"};
        return QList<QStringList>{
            {"p_LineData", "p_LoginClear", "p_SelectSpxx", "p_S_Stock1", "p_S_Stock3", "p_S_KcMx", "p_OpenSpxx",
             "p_SelectSP", "p_S_GHSSP", "p_S_Table", "p_S_SelectGhs", "p_OpenTemp", "p_S_OpenTemp", "p_OpenTemp2",
             "p_OpenTemp3", "p_SaveTemp", "p_PurchasePrice", "p_SaveRK", "p_S_Stock", "p_Insert_Stock", "p_Update_Stock",
             "p_Insert_StockSP", "p_S_SpTm", "p_Insert_Table", "p_S_SelectSP1", "p_S_StockSL", "p_Getid", "p_S_Customer",
             "p_S_KHSP", "p_S_MinimumPrice", "p_SaveCK"},
            {"p_OpenTemp2", "p_OpenTemp3", "p_SaveCK", "p_SaveRK"},
            s34,
            s34,
            {"p_SaveTemp", "p_OpenTemp", "p_OpenTemp2", "p_OpenTemp3", "p_S_Stock1", "p_S_Stock3", "p_S_KcMx", "p_SelectCFsp"},
            {"p_SaveRK", "p_SaveCK", "p_S_Customer", "p_S_MinimumPrice", "p_SaveTemp"},
            {"p_S_Stock3"},
            {"p_S_Customer", "p_S_Stock1", "p_Getid", "p_SelectSpxx", "p_S_SelectSP1", "p_OpenSpxx", "p_S_Stock3"},
            {"p_SelectSpxx", "p_S_Stock3", "p_S_SelectSP1", "p_OpenSpxx", "p_S_SpTm", "p_S_SelectSP1_XS", "p_S_StockSL",
             "p_SelectCFsp"},
            {"p_Insert_StockSP"},
            {"p_S_OpenTemp", "p_Getid", "p_SaveTemp", "p_OpenTemp", "p_SaveRK", "p_SaveCK", "p_OpenTemp2", "p_OpenTemp3"},
            {"p_OpenSpxx", "p_SaveRK"},
            {"p_SavePOSCK", "p_OpenSpxx", "p_OpenMember"},
            {"p_SelectSpxx"},
            {"p_OpenSpxx"},
            {"p_Getid", "p_CreateTempTable", "p_ChainPrice", "p_UpdateBasic", "p_UpdataStock", "p_GetBcjf",
             "p_Insert_StockSP", "p_SaveDJ"},
            {"p_SavePOSCK"},
            {"p_SelectSpxx", "p_S_SelectSP1_XS", "p_POSOpenSp", "p_OpenSpxx", "p_LineData"},
            {"p_Getdqje", "update_CK_dqje", "insert_CK_dqje", "update_RK_dqje", "insert_RK_dqje"},
            {"p_Getid"},
            {"p_GetBcjf"},
            {"p_S_Stock3"},
            {"p_SavePOSCK", "p_SaveDJ"},
            {"p_SaveDJ", "p_Getid"},
            {"p_OpenTemp", "p_GetBcjf"},
            {"p_OpenSpxx", "p_SaveDJ"},
            {"p_OpenCFsp", "p_SaveDJ", "kv_Bigrams", "kv_GoodsText", "ix_pickers"},
        };
    }();
    return table;
}

// The script holder: which scripts already ran in this program run, per database.
QMutex g_holderLock;
QHash<QString, QSet<int>> g_scriptsRun;

QString DatabaseKey(const QSqlDatabase &db)
{
    return db.hostName() + u':' + QString::number(db.port()) + u'/' + db.databaseName();
}

// Runs statements on one connection; every statement runs under a savepoint
// when a transaction is open, so one failure never spoils the others.
class Runner {
public:
    explicit Runner(QString connectionName) : m_db(QSqlDatabase::database(connectionName, false)) {}
    QSqlDatabase &db() { return m_db; }

    void mustExec(const QString &sql)
    {
        QSqlQuery query(m_db);
        if (!DMx::ExecText(query, sql)) throw DbError::fromSql(query.lastError(), sql);
    }

    bool tryExec(const QString &sql)
    {
        const QString sp = QStringLiteral("kv_up%1").arg(++m_savepoint);
        if (m_inTransaction) mustExec(QStringLiteral("savepoint ") + sp);
        QSqlQuery query(m_db);
        const bool ok = DMx::ExecText(query, sql);
        if (!ok) {
            qCInfo(lcUpgrade) << "skipped:" << query.lastError().databaseText() << sql.left(120);
            // what a pass over an upgraded database meets: things that are there already
            static const QStringList present{QStringLiteral("42701"), QStringLiteral("42P07"), QStringLiteral("42710"),
                                             QStringLiteral("42P06"), QStringLiteral("42723"), QStringLiteral("23505")};
            if (!present.contains(query.lastError().nativeErrorCode())) ++m_failed;
        }
        query.finish();
        if (m_inTransaction)
            mustExec(ok ? QStringLiteral("release savepoint ") + sp
                        : QStringLiteral("rollback to savepoint ") + sp);
        return ok;
    }

    // Statements that failed for another reason than finding their object present.
    int failed() const { return m_failed; }

    void begin()
    {
        mustExec(QStringLiteral("begin"));
        m_inTransaction = true;
        // Function bodies are checked when they run, not when they are made: a
        // script may define a function before a later step adds what it reads.
        mustExec(QStringLiteral("set local check_function_bodies = off"));
    }
    void commit()
    {
        m_inTransaction = false;
        mustExec(QStringLiteral("commit"));
    }
    void rollback()
    {
        if (!m_inTransaction) return;
        m_inTransaction = false;
        QSqlQuery(m_db).exec(QStringLiteral("rollback"));
    }

private:
    QSqlDatabase m_db;
    bool m_inTransaction = false;
    int m_savepoint = 0;
    int m_failed = 0;
};

bool RunScriptOn(Runner &r, int script)
{
    if (script < 1 || script > ScriptCount) return false;
    const QString key = DatabaseKey(r.db());
    {
        QMutexLocker lock(&g_holderLock);
        if (g_scriptsRun[key].contains(script)) return true;
    }
    bool ok = true;
    for (const QString &batch : TRmoHelper::SplitScript(ScriptText(script)))
        if (!r.tryExec(batch)) ok = false;
    QMutexLocker lock(&g_holderLock);
    g_scriptsRun[key].insert(script);
    return ok;
}

void RunStepOn(Runner &r, int step)
{
    bool lastOk = true;
    for (const Action &a : StepActions(step)) {
        if (a.then && !lastOk) continue; // the rest of a failed group is skipped
        switch (a.type) {
        case Action::Sql:
            lastOk = r.tryExec(a.text);
            break;
        case Action::Script:
            RunScriptOn(r, a.script);
            lastOk = true;
            break;
        case Action::ExtraObjects:
            for (const QString &batch : TRmoHelper::SplitScript(ExtraObjectsText())) r.tryExec(batch);
            lastOk = true;
            break;
        case Action::EraseGrid: {
            IniFile grid = IniFile::inHome(QStringLiteral("Grid.ini"));
            if (grid.SectionExists(a.text)) grid.EraseSection(a.text);
            lastOk = true;
            break;
        }
        }
    }
}

bool HasDataVer(Runner &r)
{
    QSqlQuery query(r.db());
    return query.exec(QStringLiteral("select to_regclass('data_ver') is not null")) && query.next() && query.value(0).toBool();
}

int StoredObjectsRevision(Runner &r)
{
    QSqlQuery q(r.db());
    return q.exec(QStringLiteral("select max(revision) from kv_ObjectsMark")) && q.next() ? q.value(0).toInt() : 0;
}

// Records that the last step ran with this program's objects (in the step's transaction);
// a newer revision already recorded stays.
void StoreObjectsMark(Runner &r)
{
    r.tryExec(QStringLiteral("create table if not exists kv_ObjectsMark (revision int not null, mark text not null)"));
    r.tryExec(QStringLiteral("delete from kv_ObjectsMark where revision <= %1").arg(ObjectsRevision));
    r.tryExec(QStringLiteral("insert into kv_ObjectsMark (revision, mark) select %1, '%2'"
                             " where not exists (select 1 from kv_ObjectsMark)")
                  .arg(ObjectsRevision)
                  .arg(ObjectsMark()));
}

} // namespace

QStringList ScriptObjects(int script)
{
    if (script < 1 || script > ScriptCount) return {};
    QStringList out;
    for (const QString &name : ScriptTable().at(script - 1))
        if (!out.contains(name)) out << name;
    return out;
}

QStringList AllObjects()
{
    QStringList out;
    for (int s = 1; s <= ScriptCount; ++s)
        for (const QString &name : ScriptObjects(s))
            if (!out.contains(name)) out << name;
    return out;
}

namespace {
QString ObjectsText(const QStringList &names)
{
    QString text;
    for (const QString &name : names) {
        QFile f(QStringLiteral(":/sql/objects/%1.sql").arg(name));
        if (!f.open(QIODevice::ReadOnly)) continue; // not written yet: skipped
        text += QString::fromUtf8(f.readAll());
        if (!text.endsWith(u'\n')) text += u'\n';
        // every definition ends its batch, so nothing is left after the last GO
        text += QStringLiteral("GO\n");
    }
    return text;
}
} // namespace

QString ScriptText(int script) { return ObjectsText(ScriptObjects(script)); }

QStringList ExtraObjects()
{
    const QStringList named = AllObjects();
    QStringList helpers, indexes;
    for (const QString &file : QDir(QStringLiteral(":/sql/objects")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QString name = file.chopped(4);
        if (named.contains(name) || name.compare(QLatin1String("p_ExeSQL"), Qt::CaseInsensitive) == 0) continue;
        (name.startsWith(QLatin1String("ix_"), Qt::CaseInsensitive) ? indexes : helpers) << name;
    }
    return helpers + indexes;
}

QString ExtraObjectsText() { return ObjectsText(ExtraObjects()); }

QString ObjectsMark()
{
    static const QString mark = [] {
        QCryptographicHash h(QCryptographicHash::Sha256);
        for (const QString &file : QDir(QStringLiteral(":/sql/objects")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile f(QStringLiteral(":/sql/objects/") + file);
            if (!f.open(QIODevice::ReadOnly)) continue;
            h.addData(file.toUtf8());
            h.addData(f.readAll());
        }
        for (const Action &a : StepActions(CurrentVersion)) h.addData(a.text.toUtf8());
        return QString::fromLatin1(h.result().toHex());
    }();
    return mark;
}

void ForgetScriptsRun()
{
    QMutexLocker lock(&g_holderLock);
    g_scriptsRun.clear();
}

bool RunProcScript(int script, const QString &connectionName)
{
    // One transaction of its own; each batch under its own savepoint.
    Runner r(connectionName);
    r.begin();
    try {
        const bool ok = RunScriptOn(r, script);
        r.commit();
        return ok;
    } catch (...) {
        r.rollback();
        throw;
    }
}

bool RunUpgradeStep(int step, const QString &connectionName)
{
    Runner r(connectionName);
    r.begin();
    try {
        RunStepOn(r, step);
        if (step == CurrentVersion) StoreObjectsMark(r);
        r.commit();
    } catch (...) {
        r.rollback();
        throw;
    }
    return r.failed() == 0;
}

void Upgrade(const QString &connectionName)
{
    Runner r(connectionName);
    if (!r.db().isOpen() || !HasDataVer(r)) return; // not an account-set database
    // Two programs logging in at once must not both apply the same steps.
    r.mustExec(QStringLiteral("select pg_advisory_lock(1263944516)"));
    struct Unlock {
        Runner &r;
        ~Unlock() { QSqlQuery(r.db()).exec(QStringLiteral("select pg_advisory_unlock(1263944516)")); }
    } unlock{r};
    int version = Version(connectionName);
    while (version < CurrentVersion) {
        ++version;
        r.begin();
        try {
            RunStepOn(r, version);
            // the step is recorded whatever its statements did
            QSqlQuery ins(r.db());
            ins.prepare(QStringLiteral("insert into Data_ver (D_VER) values (?)"));
            ins.addBindValue(version);
            if (!ins.exec()) throw DbError(ins.lastError().databaseText(), ins.lastError().nativeErrorCode(), ins.lastQuery());
            if (version == CurrentVersion) StoreObjectsMark(r);
            r.commit();
        } catch (...) {
            r.rollback();
            throw;
        }
    }
    // An account set an earlier build brought to this version gets this build's
    // functions, triggers and indexes once (the last step again); a later build's stay.
    if (version == CurrentVersion && StoredObjectsRevision(r) < ObjectsRevision) {
        r.begin();
        try {
            RunStepOn(r, CurrentVersion);
            StoreObjectsMark(r);
            r.commit();
        } catch (...) {
            r.rollback();
            throw;
        }
    }
}

int Version(const QString &connectionName)
{
    try {
        TMyADOQuery q(connectionName);
        q.SQL.Add(QStringLiteral("select coalesce(max(D_VER), 0) from Data_ver"));
        q.OpenQuery();
        return q.Fields(0).AsInteger();
    } catch (const DbError &) {
        return 0;
    }
}
}
