// The upgraded account-set schema against the table lists: every table, column,
// type and default, compared by name.
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include "tests/support/testsupport.h"
#include <QMap>
#include <QRegularExpression>

namespace {

// Column kinds: vc any varchar, vcN varchar(N), txt text, m numeric(19,4),
// i integer, f smallint flag, img bytea, id identity integer. "=x" adds the default.
struct TableSpec { const char *table; const char *columns; };

const TableSpec kTables[] = {
    {"Data_ver", "D_VER i"},
    {"Sys_Setup", "CarID vc, PurchasePrice_TS m, P_MinimumPrice_TS f, Fkc f, CK_TS f, SelectMH f, POSws i, SPid f, SPidws i, "
                  "MemberID f, SMS_TX f, POSws_zt f, htxsw i, set_xscb f, Tm_lx i, IC f, IC_LX i, IC_DK i, IC_MM vc50, "
                  "jfbz_add txt, jfbz_dec txt, Tel txt, rj i, rj_date vc='02:00:00'"},
    {"Company", "C_Name vc, C_Address vc, C_PostalCode vc, C_Fax vc, C_Tel vc, C_Net vc, C_Image img"},
    {"Users", "id vc, U_Name vc, U_Pass vc255, U_Ht f, U_Qt f, U_Setup vc, U_Purchase vc, U_Sale vc, U_Kc vc, U_Money vc, "
              "U_Other vc, U_POS vc, U_Member vc50, Chain_ID vc50, Chain_Name vc250, mryg vc50, yhje m=100"},
    {"U_Ware", "id id, U_Name vc100, w_name vc100"},
    {"UseLog", "Date_Time vc, U_Name vc, Content txt"},
    {"Often", "id id, Form vc, Sender vc, zt i, Caption vc"},
    {"tmc", "tm_ms i, tm_bs vc10"},
    {"rj", "end_date vc"},
    {"SMS_SYS", "SMS_Name vc100, SMS_Pass vc255, hysr f, hysr_nr txt, hyjf f, hyjf_nr txt, hyxf f, hyxf_nr txt, Net i, "
                "dhjf f, dhjf_nr txt, Auto_dl f, khxf f, khxf_nr txt"},
    {"Member_JF", "jf_zt i, jf_je m, jf_jf m, jf_Double f, jf_Double_zt i, rq1 vc50, rq2 vc50, rq3 vc50, jf_Double_sr f, "
                  "jf_Double_sl i, jfxf m, jf_tjsp f"},
    {"Member_Type", "id id, M_T_Name vc, Dzl m, M_T_Jf m, sx m=0, xx m=0, sjbz vc200"},
    {"Member_dzl", "id id, hylx vc50, P_ID vc50, dzl m=1"},
    {"Part_Money", "id id, P_ID vc50, dzl m=1, sptj f=0, tjje m=0, hytjje m=0, rq_zt i=0, rq1 vc50, rq2 vc50, rq3 vc50, "
                   "dxzk f=0, Chain_ID vc50, zsz_zt i=0"},
    {"Chain", "Chain_id vc, Chain_Name vc250, Chain_Tel vc, Chain_Address vc, Chain_bz vc, Chain_Stop f"},
    {"ChainPrice", "id id, P_ID vc, Chain_ID vc, P_TradePrice1 m, P_TradePrice2 m, P_TradePrice3 m, P_RetailPrice m, "
                   "P_MinimumPrice m, P_Member_Price m"},
    {"WareBasic", "id vc, W_Name vc, Chain_Name vc100, Chain_ID vc100"},
    {"Settlement", "Settlement vc, S_Money m, dqje m=0"},
    // running balance per settlement account, kept by the balance triggers
    {"Settlement_Balance", "Settlement vc100, Balance m=0"},
    {"Fy_Sr", "id id, mc vc, zt i, bz vc"},
    {"Part_Class", "ID id, Father_Num vc50, Child_Num vc50, NoteName vc50, Folder f, FileType i, jf i=0"},
    {"Customer_Type", "id id, Type_Name vc, Father_Num vc50, Child_Num vc50, NoteName vc50, Folder f, FileType i"},
    {"PartBasic", "P_ID vc, P_Name vc, P_NameShort vc, P_Type vc, P_Specifications vc, P_Tm vc50, P_Brand vc, P_Unit vc, "
                  "P_A_Unit vc, Unit_Connec i, Unit_Connec_BZ vc, P_Costing vc, P_StockUp m, P_StockDown m, P_Useful_Life i, "
                  "P_Address vc, P_BZ vc, P_StopUse f, P_PurchasePrice1 m, P_PurchasePrice2 m, P_PurchasePrice3 m, "
                  "P_TradePrice1 m, P_TradePrice2 m, P_TradePrice3 m, P_RetailPrice m, P_MinimumPrice m, P_Member_Price m, "
                  "Lately_PurchasePrice m, P_Tm1 vc, tc i, Tc_Money m, hjwz vc50, Kc_SP i=0, P_Useful_Life_zt i=0, "
                  "P_Useful_Life_bz vc50, P_A_TradePrice m=0, P_A_RetailPrice m=0, P_A_Member_Price m=0, TM_sl i=0, "
                  "P_jf i=0, P_jf_zt f=0, P_Import vc"},
    {"SP_TM", "id id, P_id vc100, P_TM vc50"},
    {"P_Unit", "P_Unit vc"},
    {"P_Type", "P_Type vc"},
    {"P_Brand", "P_Brand vc"},
    {"hjwz", "hjwz vc100"},
    {"CustomerBasic", "C_ID vc, C_Name vc, C_NameShort vc, C_Type vc, C_Linkman vc, C_Tel vc, C_Address vc, C_ZT vc, C_Stop f, "
                      "C_Money m, C_Birthday vc, C_BZ vc, CarNO vc, Customer_Qcje m, xszk m, C_Personnel_Name vc100, mr f=0, "
                      "mrsj i=0"},
    {"C_CarBasic", "C_ID vc, C_CarNO vc, CarType vc, InsuranceDate vc, CensorDate vc, bz vc"},
    {"ProvideBasic", "Provide_id vc, Provide_Name vc, Provide_NameShort vc, Provide_Linkman vc, Provide_Tel vc, "
                     "Provide_Address vc, Provide_Stop f, Provide_Money m, Provide_BZ vc, Provide_Qcje m, mr f=0"},
    {"PersonnelBasic", "Personnel_id vc, Personnel_Name vc, Personnel_NameShort vc, Personnel_Section vc, Personnel_Group vc, "
                       "Personnel_Repair f, Personnel_Tc i, Personnel_Tc_Je m, Personnel_Stop f, Personnel_BZ vc, "
                       "Chain_Name vc50"},
    {"Personnel_Tc", "Personnel_id vc, Personnel_Name vc, Tc_SX m, Tc_XX m, Tc_zt i, Tc_JE m, Tc_bz vc"},
    {"RepairBasic", "R_ID vc, R_Name vc, R_NameShort vc, Man_Haur m, R_Expense m, R_FetchMoney m, R_BZ vc"},
    {"CfKb", "id id, P_ID_1 vc100, P_ID_2 vc100, sl m, ZT i"},
    {"Stock", "id id, W_Name vc, P_ID vc, Part_SL m, Part_CB m, Begin_SL m, Part_Costing i, Part_ZJE m"},
    {"StockChange", "Auto_ID id, id vc, Zt i, Ztsm vc, P_ID vc, Dj m, Sl m, Cb m, Date_Time vc, U_Name vc, W_Name vc, DW_Name vc, "
                    "bz vc, Settlement vc, DW_ID vc, Personnel_Name vc, KC_sl m, InvoiceNO vc, T_P_Unit vc, T_P_Tm vc, "
                    "Useful_Life vc, t_sl m, Unit_SL m, Chain_ID vc, tcje m, dzl m=1, wx_zt i=0, Personnel_Name_wx vc, tc i, "
                    "ze m, Compare_ZW f, CB_JE m, Layer_Spent boolean, Layer_JE m"},
    {"PJ_RK", "id vc, Date_Time vc, Provide_id vc, Provide_Name vc, W_Name vc, InvoiceNO vc, YF_je m, SF_je m, YH_je m, "
              "Personnel_Name vc, bz vc, Dj_zt i, Settlement vc, SF m, Sm vc, YH m, U_Name vc, Chain_ID vc, YFK_JE m, FK_ZT f, "
              "TH_Zt i=0, dqje m=0, T_YH_je m, T_SF_je m, kv_rows i=0, kv_zt i"},
    {"PJ_CK", "id vc, Date_Time vc, C_id vc, C_Name vc, W_Name vc, InvoiceNO vc, YS_je m, SS_je m, YH_je m, Personnel_Name vc, "
              "bz vc, Dj_zt i, Settlement vc, SS m, sm vc, HK_Date_Time vc, YH m, FK_Xj m, FK_Czk m, FK_Xyk m, FK_Djq m, "
              "U_Name vc, XS_CB m, Chain_ID vc, YFK_JE m, jf m, FK_JF m=0, XF_JF m=0, Linkman vc, Tel vc, CType vc, CarNO vc, "
              "JC_Date_Time vc, pj_je m, wx_je m, Other_je m, POSXS_ZT i, FK_ZT f, TH_Zt i=0, dqje m=0, T_YH_je m, T_SS_je m, POS_Key vc, kv_rows i=0, kv_zt i"},
    {"GhsFk", "Fk_ID vc, Date_Time vc, Fk_je m, Settlement vc, FkTo_ID vc, zt i, Provide_id vc, Provide_Name vc, Yh_je m, "
              "Personnel_Name vc"},
    {"KhFk", "Fk_ID vc, Date_Time vc, Fk_je m, Settlement vc, FkTo_ID vc, zt i, C_id vc, C_Name vc, Yh_je m, Personnel_Name vc"},
    {"khxsje", "C_id vc50, P_id vc50, je m, dzl m, T_P_Unit vc50"}, // the unit the last price is in
    {"khxsthje", "C_id vc50, P_id vc50, je m, dzl m"},
    {"TempSheet", "id vc, P_ID vc, sl m, dj m, dzl m, W_Name vc, Provide_id vc, Provide_Name vc, zt i, Date_Time vc, "
                  "InvoiceNO vc, bz vc, SaveZT i, Personnel_Name vc, T_P_Unit vc, T_P_Tm vc, Useful_Life vc, Chain_ID vc100, "
                  "JhRQ vc50, YFJE m, Settlement vc100, dj_bz vc250, sptj f=0, ze m, wx_zt i=0, U_Name vc, CarNO vc, "
                  "CType vc100, Personnel_Name_wx vc100"},
    {"T_Table", "Auto_ID id, id vc, P_ID vc, SL m, DJ m, dzl m=1, U_Name vc, bz vc, T_P_Unit vc, T_P_Tm vc, Useful_Life vc, "
                "Part_SL m, Replace_ZT f, ze m, wx_zt i=0, Personnel_Name vc, sptj f=0, Tmc_zt i=0"},
    {"T_Table1", "Auto_ID id, id vc, P_ID vc, dj m, sl m, dzl m=1, U_Name vc, bz vc, T_P_Unit vc, T_P_Tm vc, Part_SL m, ze m, "
                 "Useful_Life vc"},
    {"T_OpenTempSP", "id vc50, P_ID vc50, T_P_Unit vc50, T_P_Tm vc50, SL m, DJ m, dzl m, ZE m, W_Name vc50, WX_ZT i, "
                     "Personnel_Name vc50, Provide_id vc50, Provide_Name vc200, Date_Time vc50, InvoiceNO vc50, zt i, SaveZT i, "
                     "bz vc250, U_Name vc50, Useful_Life vc50, Auto_ID id, Chain_ID vc100, JhRQ vc50, YFJE m, "
                     "Settlement vc100, t_sl m, dj_bz vc250, Select_zt f=0"},
    {"StockPD", "id id, pd_id vc, W_Name vc, P_ID vc, P_Name vc, P_Unit vc, P_Type vc, P_A_Unit vc50, Unit_Connec i, "
                "Unit_Connec_BZ vc50, P_Brand vc100, P_Costing vc, Part_SL m, Part_CB m, PD_SL m, PDZT i, T_P_Unit vc, "
                "T_P_Tm vc, Date_Time vc, Personnel_Name vc, U_Name vc, PD_FW vc, PD_BZ vc, Chain_ID vc100, PD_JE m"},
    {"CB_Change", "Date_Time vc, P_ID vc, W_Name vc, y_cb m, H_CB m, SL m, U_Name vc, CB_JE m"},
    {"Part_Money_mx", "id id, bz vc800, rq vc50, u_name vc50, p_id vc50, Chain_ID vc50"},
    {"Member", "M_ID vc, M_Name vc, M_NameShort vc, M_Type vc, M_Integral i, M_Money m, M_Consume m, M_Pass vc255, Add_RQ vc, "
               "M_State f, End_Data vc, M_Sex vc, BirState i, M_Birthday vc, M_Tel vc, M_Credentials vc, m_Address vc, M_Bz vc, "
               "U_Name vc, zdsj f=0, Chain_ID vc100, SrSMS_ZT vc50, End_Rq vc50"},
    {"M_Money", "M_ID vc, M_DataTime vc, M_M_Money m, M_Yh_Money m, U_Name vc, M_M_bz vc, Settlement vc, Chain_ID vc100, "
                "dqje m=0"},
    {"M_Integral", "id id, M_id vc100, Date_Time vc50, Integral m, U_Name vc50, Integral_bz vc250"},
    {"SMS_Record", "id id, Date_Time vc50, Tel txt, nr txt, M_Name vc100, zt vc250, U_Name vc100, sl i, bz txt"},
    {"Fy_Sr_jl", "id id, mc vc, je m, rq vc, Personnel_Name vc, Settlement vc, bz vc, zt i, U_Name vc, dqje m=0"},
    {"Xj_Yh_jl", "id id, t_id vc20, mc vc, je m, rq vc, Personnel_Name vc, bz vc, sm vc, U_Name vc, dqje m=0"},
    {"Quotations", "id vc, P_ID vc, P_Name vc, P_Unit vc, dj m, sl m, zje m, bz vc, P_bz vc, Replace_ZT f, WX_ZT i, "
                   "Personnel_Name vc, Date_Time vc, C_ID vc, C_Name vc, C_Type vc, C_Linkman vc, C_Tel vc, CarNO vc, Fault vc, "
                   "pj_je m, wx_je m, Other_je m, Auto_ID id"},
    {"Del_pj", "id vc, Date_Time vc, dw_id vc, dw_Name vc, W_Name vc, InvoiceNO vc, YS_je m, SS_je m, YH_je m, "
               "Personnel_Name vc, bz vc, dj_zt i, Settlement vc, SS m, sm vc, HK_Date_Time vc, YH m, CarNO vc, Other_je m, "
               "Linkman vc, Tel vc, CType vc, JC_Date_Time vc, pj_je m, wx_je m, U_Name vc50, YFK_JE m"},
    {"Del_StockChange", "id vc, Zt i, Ztsm vc, P_ID vc, Dj m, Sl m, Cb m, Date_Time vc, U_Name vc, W_Name vc, DW_Name vc, bz vc, "
                        "Settlement vc, DW_ID vc, Personnel_Name vc, KC_sl m, wx_zt i=0, InvoiceNO vc, Personnel_Name_wx vc, "
                        "tc i, ze m, dzl m, T_P_Unit vc50, T_P_Tm vc50, CB_JE m"},
};

struct Column { QString kind; QString def; };

// The kind of a column as the server reports it, in the notation of kTables.
QString kindOf(const QString &type, int length, int precision, int scale, bool identity)
{
    if (identity) return QStringLiteral("id");
    if (type == QLatin1String("character varying")) return QStringLiteral("vc%1").arg(length);
    if (type == QLatin1String("text")) return QStringLiteral("txt");
    if (type == QLatin1String("numeric")) return precision == 19 && scale == 4 ? QStringLiteral("m") : QStringLiteral("numeric(%1,%2)").arg(precision).arg(scale);
    if (type == QLatin1String("integer")) return QStringLiteral("i");
    if (type == QLatin1String("smallint")) return QStringLiteral("f");
    if (type == QLatin1String("bytea")) return QStringLiteral("img");
    return type;
}

// "'02:00:00'::character varying" -> "'02:00:00'", "0" -> "0", "(0)::numeric" -> "0"
QString normaliseDefault(QString d)
{
    static const QRegularExpression cast(QStringLiteral("::[a-z ]+(\\([0-9,]+\\))?$"));
    d.remove(cast);
    if (d.startsWith(u'(') && d.endsWith(u')')) d = d.mid(1, d.size() - 2);
    return d;
}

QMap<QString, QMap<QString, Column>> actualSchema()
{
    QMap<QString, QMap<QString, Column>> out;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select table_name, column_name, data_type, coalesce(character_maximum_length, 0), "
                             "coalesce(numeric_precision, 0), coalesce(numeric_scale, 0), is_identity, column_default "
                             "from information_schema.columns where table_schema='public'"));
    q.OpenQuery();
    for (; !q.Eof(); q.Next()) {
        out[q.Fields(0).AsString()][q.Fields(1).AsString()] =
            Column{kindOf(q.Fields(2).AsString(), q.Fields(3).AsInteger(), q.Fields(4).AsInteger(), q.Fields(5).AsInteger(),
                          q.Fields(6).AsString() == QLatin1String("YES")),
                   q.Fields(7).IsNull() ? QString() : normaliseDefault(q.Fields(7).AsString())};
    }
    return out;
}

} // namespace

class SchemaTest : public TestSupport::DbTest {};

TEST_F(SchemaTest, UpgradedTemplateHoldsEveryTableColumnTypeAndDefault)
{
    const auto actual = actualSchema();
    for (const TableSpec &t : kTables) {
        const QString table = QString::fromLatin1(t.table).toLower();
        SCOPED_TRACE(t.table);
        ASSERT_TRUE(actual.contains(table)) << "missing table " << t.table;
        const auto &cols = actual[table];
        QSet<QString> expectedNames;
        for (const QString &spec : QString::fromLatin1(t.columns).split(u',')) {
            const QStringList parts = spec.trimmed().split(u' ');
            const QString name = parts[0].toLower();
            QString kind = parts[1], def;
            if (const int eq = kind.indexOf(u'='); eq >= 0) {
                def = kind.mid(eq + 1);
                kind = kind.left(eq);
            }
            expectedNames.insert(name);
            if (!cols.contains(name)) {
                ADD_FAILURE() << "missing column " << t.table << "." << qPrintable(parts[0]);
                continue;
            }
            const Column &c = cols[name];
            if (kind == QLatin1String("vc"))
                EXPECT_TRUE(c.kind.startsWith(QLatin1String("vc"))) << t.table << "." << qPrintable(parts[0]) << " is " << qPrintable(c.kind);
            else
                EXPECT_EQ(c.kind, kind) << t.table << "." << qPrintable(parts[0]);
            if (c.kind == QLatin1String("id")) continue;
            EXPECT_EQ(c.def, def) << "default of " << t.table << "." << qPrintable(parts[0]);
        }
        for (const QString &name : cols.keys())
            EXPECT_TRUE(expectedNames.contains(name)) << "unlisted column " << t.table << "." << qPrintable(name);
    }
}

TEST_F(SchemaTest, FirstRowsOfTheTemplate)
{
    struct Case { const char *sql; const char *expected; };
    const Case cases[] = {
        {"select count(*) || '|' || max(D_VER) || '|' || count(distinct D_VER) from Data_ver", "52|52|52"},
        {"select Chain_id || Chain_Name from Chain", "01总店"},
        {"select id || U_Name || coalesce(U_Pass, 'null') || Chain_ID || Chain_Name || yhje::int from Users", "01admin01总店100"},
        {"select string_agg(Father_Num || '/' || Child_Num || '/' || NoteName, ';') from Part_Class", "0/00000001/所有类型"},
        {"select string_agg(Father_Num || '/' || Child_Num || '/' || NoteName, ';') from Customer_Type", "0/00000001/所有客户"},
        {"select count(*) || '|' || SPidws || '|' || rj_date || '|' || htxsw || SMS_TX || Tm_lx || IC || set_xscb from Sys_Setup "
         "group by SPidws, rj_date, htxsw, SMS_TX, Tm_lx, IC, set_xscb", "1|5|02:00:00|21000"},
        {"select string_agg(tm_ms || tm_bs, ';') from tmc", "099"},
        {"select string_agg(concat_ws(',', jf_zt, jf_je::int, jf_Double, rq1, jf_tjsp), ';') from Member_JF", "1,0,0,,0"},
        {"select count(*) || '|' || hysr || Auto_dl || khxf from SMS_SYS group by hysr, Auto_dl, khxf", "1|000"},
        {"select count(*) from Company", "1"},
    };
    for (const Case &c : cases) {
        TMyADOQuery q;
        q.SQL.Add(QString::fromUtf8(c.sql));
        q.OpenQuery();
        EXPECT_EQ(q.Fields(0).AsString(), QString::fromUtf8(c.expected)) << c.sql;
    }
}

TEST_F(SchemaTest, HotPathIndexesAndStockUniqueness)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select string_agg(indexname, ',' order by indexname) from pg_indexes where schemaname='public' "
                             "and indexname in ('stock_goods_ware_key', 'stockchange_layers_unspent', 'stockchange_id', "
                             "'ix_pk_stockchange_daysum', 'stockchange_day', 'pj_rk_id', 'pj_ck_id', 'pj_rk_doc_id', 'pj_ck_doc_id', "
                             "'pj_rk_number', 'pj_ck_number', 't_table_id', 't_table_user')"));
    q.OpenQuery();
    EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("ix_pk_stockchange_daysum,pj_ck_number,pj_rk_number,stock_goods_ware_key,stockchange_id,"
                                                     "stockchange_layers_unspent,t_table_id,t_table_user"));
    // no two indexes of one table on the same columns, expression and condition
    TMyADOQuery dup;
    dup.SQL.Add(QStringLiteral("select count(*) from (select 1 from pg_index i join pg_class c on c.oid = i.indrelid "
                               "where c.relnamespace = 'public'::regnamespace group by i.indrelid, i.indkey::text, "
                               "pg_get_expr(i.indexprs, i.indrelid), pg_get_expr(i.indpred, i.indrelid) having count(*) > 1) d"));
    dup.OpenQuery();
    EXPECT_EQ(dup.Fields(0).AsInteger(), 0);
    TMyADOQuery ins;
    ins.SQL.Add(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB) values ('主仓库', '00001', 1, 2)"));
    ins.ExecQuery();
    EXPECT_THROW(ins.ExecQuery(), DbError);
    // every head's number is taken once: documents, payments, receipts and
    // opening balances alike
    for (const char *sql : {"insert into PJ_CK (id, Dj_zt) values ('LS2501010001', 1)",
                            "insert into PJ_RK (id, Dj_zt) values ('RK2501010001', 1)",
                            "insert into PJ_CK (id, Dj_zt) values ('SK20250101120000', 3)",
                            "insert into PJ_RK (id, Dj_zt, Sm) values ('FK20250101120000', 3, '期初建账')"}) {
        TMyADOQuery h;
        h.SQL.Add(QString::fromUtf8(sql));
        h.ExecQuery();
        EXPECT_THROW(h.ExecQuery(), DbError) << sql;
    }
    // first-in first-out reads of open layers are index scans
    TMyADOQuery set;
    set.SQL.Add(QStringLiteral("set enable_seqscan = off"));
    set.ExecQuery();
    TMyADOQuery plan;
    plan.SQL.Add(QStringLiteral("explain select Auto_ID from StockChange where P_ID='00001' and W_Name='主仓库'"
                                " and Layer_Spent is not true and (Zt in (1, 2, 5, 8, 10, 12, 13) or (Zt = 4 and Unit_SL < 0))"
                                " and t_sl > 0 order by Auto_ID"));
    plan.OpenQuery();
    QString text;
    for (; !plan.Eof(); plan.Next()) text += plan.Fields(0).AsString();
    set.SQL.Clear();
    set.SQL.Add(QStringLiteral("reset enable_seqscan"));
    set.ExecQuery();
    EXPECT_TRUE(text.contains(QLatin1String("Index")) && !text.contains(QLatin1String("Seq Scan"))) << qPrintable(text);
    // the layers' remainder is in no index of the journal: taking from a layer that
    // stays open can then rewrite its row alone
    TMyADOQuery onRemainder;
    onRemainder.SQL.Add(QStringLiteral("select coalesce(string_agg(indexname, ','), '') from pg_indexes"
                                       " where tablename = 'stockchange' and indexdef ~* '\\mt_sl\\M'"));
    onRemainder.OpenQuery();
    EXPECT_EQ(onRemainder.Fields(0).AsString(), QString());
}

// An account set from before the spent-layer flag: its spent layers are marked and
// the index of open layers on the remainder goes, at the next upgrade pass.
TEST_F(SchemaTest, SpentLayersOfAnOlderAccountSetAreMarked)
{
    auto run = [](const QString &sql) {
        TMyADOQuery q;
        q.SQL.Add(sql);
        q.ExecQuery();
    };
    run(QStringLiteral("create index stockchange_layers_open on StockChange (P_ID, W_Name, Auto_ID) where t_sl > 0"));
    run(QStringLiteral("alter table StockChange disable trigger kv_layer_spent"));
    run(QStringLiteral("insert into StockChange (id, Zt, P_ID, W_Name, Sl, Unit_SL, t_sl) values"
                       " ('RK1', 1, 'G1', '主仓库', 5, 5, 0), ('RK2', 1, 'G1', '主仓库', 5, 5, 3),"
                       " ('XS1', 4, 'G1', '主仓库', 5, 5, 0), ('XH1', 4, 'G1', '主仓库', -2, -2, 0)"));
    run(QStringLiteral("alter table StockChange enable trigger kv_layer_spent"));
    SchemaUpgrade::RunUpgradeStep(52);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select string_agg(id || ':' || coalesce(Layer_Spent::text, '-'), ',' order by id),"
                             " to_regclass('stockchange_layers_open') is null from StockChange"));
    q.OpenQuery();
    // the sale's row is no layer and keeps no flag; the exchange's taken-back row is one
    EXPECT_EQ(q.Fields(0).AsString(), QStringLiteral("RK1:true,RK2:-,XH1:true,XS1:-"));
    EXPECT_TRUE(q.Fields(1).AsBoolean());
}

// A database whose old payment heads repeat a number keeps the unique index of the
// goods documents until the repeats are cleared; the next pass then makes every
// number unique.
TEST_F(SchemaTest, HeadNumbersBecomeUniqueOnceOldRepeatsAreCleared)
{
    auto run = [](const char *sql) {
        TMyADOQuery q;
        q.SQL.Add(QString::fromUtf8(sql));
        q.ExecQuery();
    };
    auto indexes = [] {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select string_agg(indexname, ',' order by indexname) from pg_indexes "
                                 "where indexname in ('pj_rk_doc_id', 'pj_rk_id', 'pj_rk_number')"));
        q.OpenQuery();
        return q.Fields(0).AsString();
    };
    run("drop index pj_rk_number");
    run("insert into PJ_RK (id, Dj_zt) values ('FK20250101120000', 3), ('FK20250101120000', 3)");
    SchemaUpgrade::RunUpgradeStep(52);
    EXPECT_EQ(indexes(), QStringLiteral("pj_rk_doc_id,pj_rk_id"));
    EXPECT_THROW(run("insert into PJ_RK (id, Dj_zt) values ('RK2501010001', 1), ('RK2501010001', 1)"), DbError);
    run("update PJ_RK set id='FK20250101120001' where ctid = (select max(ctid) from PJ_RK)");
    SchemaUpgrade::RunUpgradeStep(52);
    EXPECT_EQ(indexes(), QStringLiteral("pj_rk_number"));
}

// An account set an earlier build made: the covering day index of the sales heads and
// the number draws' indexes of every head and every journal kind go at the upgrade
// form's pass, and the draws' indexes of the kinds drawn come in their place. Each
// draw still finds its kind's highest serial of the operator's day, and the draws of
// those kinds read it through their index (their conditions imply its condition).
TEST_F(SchemaTest, NumberDrawsReadIndexesOfTheDrawnKindsOnly)
{
    auto run = [](const char *sql) {
        TMyADOQuery q;
        q.SQL.Add(QString::fromUtf8(sql));
        q.ExecQuery();
    };
    auto value = [](const QString &sql) {
        TMyADOQuery q;
        q.SQL.Add(sql);
        q.OpenQuery();
        return q.Fields(0).AsString();
    };
    run("drop index pj_ck_draw_serial");
    run("drop index stockchange_draw_serial");
    run("create index pj_ck_getid_serial on PJ_CK (U_Name, (left(Date_Time, 10)), (right(id, 4)))");
    run("create index stockchange_getid_serial on StockChange (Zt, U_Name, (left(Date_Time, 10)), (right(id, 4)))"
        " where Zt not in (2, 3, 4, 5)");
    run("create index pj_ck_day_money on PJ_CK ((left(Date_Time, 10))) include (Dj_zt, YS_je) where Dj_zt in (1, 2)");
    // a transfer, a loss, a split and a bundle with their second legs, a repair order's
    // line of a higher serial, and the heads of each sales kind
    run("insert into StockChange (id, Zt, U_Name, Date_Time) values"
        " ('DB2025010201-0003', 7, '张三', '2025-01-02 10:00:00'), ('DB2025010201-0003', 8, '张三', '2025-01-02 10:00:00'),"
        " ('BS2025010201-0002', 9, '张三', '2025-01-02 11:00:00'), ('CF2025010201-0004', 11, '张三', '2025-01-02 12:00:00'),"
        " ('CF2025010201-0004', 12, '张三', '2025-01-02 12:00:00'), ('KB2025010201-0005', 13, '张三', '2025-01-02 13:00:00'),"
        " ('KB2025010201-0005', 14, '张三', '2025-01-02 13:00:00'), ('WX2025010201-0009', 6, '张三', '2025-01-02 14:00:00'),"
        " ('DB2025010101-0008', 7, '张三', '2025-01-01 10:00:00'), ('DB2025010202-0006', 7, '李四', '2025-01-02 10:00:00')");
    run("insert into PJ_CK (id, Dj_zt, U_Name, Date_Time) values"
        " ('CK2025010201-0002', 1, '张三', '2025-01-02 10:00:00'), ('LS2025010201-0004', 1, '张三', '2025-01-02 10:30:00'),"
        " ('XT2025010201-0001', 2, '张三', '2025-01-02 11:00:00'), ('WX2025010201-0007', 4, '张三', '2025-01-02 12:00:00'),"
        " ('SK20250102120000', 3, '张三', '2025-01-02 12:00:00')");
    // of the upgrade form's pass, the first step whose script installs p_Getid and the last
    for (int step : {4, SchemaUpgrade::CurrentVersion}) SchemaUpgrade::RunUpgradeStep(step);
    EXPECT_EQ(value(QStringLiteral("select string_agg(indexname, ',' order by indexname) from pg_indexes where indexname in"
                                   " ('pj_ck_getid_serial', 'stockchange_getid_serial', 'pj_ck_day_money',"
                                   " 'pj_ck_draw_serial', 'stockchange_draw_serial')")),
              QStringLiteral("pj_ck_draw_serial,stockchange_draw_serial"));

    struct Case { const char *call; const char *index; const char *expected; };
    const Case cases[] = {
        {"select T_Str1 from p_Getid('2025-01-02', 7, '张三')", "stockchange_draw_serial", "0003"},
        {"select T_Str1 from p_Getid('2025-01-02', 9, '张三')", "stockchange_draw_serial", "0002"},
        {"select T_Str1 from p_Getid('2025-01-02', 10, '张三')", "stockchange_draw_serial", ""},
        {"select T_Str1 from p_Getid('2025-01-02', 11, '张三')", "stockchange_draw_serial", "0004"},
        {"select T_Str1 from p_Getid('2025-01-02', 13, '张三')", "stockchange_draw_serial", "0005"},
        {"select T_Str1 from p_Getid('2025-01-02', 4, '张三')", "pj_ck_draw_serial", "0002"},
        {"select T_Str1 from p_Getid('2025-01-02', 5, '张三')", "pj_ck_draw_serial", "0001"},
        {"select kv_DrawNumber('LS', '2025-01-02', 4, '张三', '01', true, false)", "pj_ck_draw_serial", "LS2025010201-0005"},
        // a kind that draws no numbers of its own is still answered, from the journal
        {"select T_Str1 from p_Getid('2025-01-02', 6, '张三')", nullptr, "0009"},
    };
    for (const Case &c : cases) {
        TRmoHelper h;
        TransactionGuard tx(h);
        const QString scans = c.index ? QStringLiteral("select pg_stat_get_xact_numscans('%1'::regclass)").arg(QLatin1String(c.index))
                                      : QString();
        const int before = c.index ? value(scans).toInt() : 0;
        EXPECT_EQ(value(QString::fromUtf8(c.call)), QString::fromUtf8(c.expected)) << c.call;
        if (c.index) {
            EXPECT_GT(value(scans).toInt(), before) << c.call;
        }
    }
}
