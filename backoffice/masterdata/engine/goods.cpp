#include "backoffice/masterdata/engine/goods.h"
#include "core/db/adminsql.h"
#include "core/db/serverrefusal.h"
#include "core/admin/sysparams.h"
#include "core/base/codes.h"
#include "core/base/globals.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/admin/dmservices.h"

namespace Goods {

QString lifeUnitWord(int unit)
{
    switch (unit) {
    case Codes::ShelfLifeUnit::Days: return QStringLiteral("天");
    case Codes::ShelfLifeUnit::Months: return QStringLiteral("月");
    case Codes::ShelfLifeUnit::Years: return QStringLiteral("年");
    default: return {};
    }
}

int lifeUnitDays(int unit)
{
    switch (unit) {
    case Codes::ShelfLifeUnit::Days: return 1;
    case Codes::ShelfLifeUnit::Months: return Codes::ShelfLifeUnit::DaysPerMonth;
    case Codes::ShelfLifeUnit::Years: return Codes::ShelfLifeUnit::DaysPerYear;
    default: return 0;
    }
}

int costingPos(const QString &text)
{
    if (text == Codes::Costing::Fifo) return Codes::Costing::FifoPos;
    if (text == Codes::Costing::Manual) return Codes::Costing::ManualPos;
    return Codes::Costing::WeightedAveragePos;
}

QString costingText(int pos)
{
    switch (pos) {
    case Codes::Costing::FifoPos: return Codes::Costing::Fifo.toString();
    case Codes::Costing::ManualPos: return Codes::Costing::Manual.toString();
    default: return Codes::Costing::WeightedAverage.toString();
    }
}

QString GoodsRecord::unitConnecText() const
{
    if (P_Unit.isEmpty() || P_A_Unit.isEmpty() || Unit_Connec == 0) return QStringLiteral("");
    return QStringLiteral("1%1=%2%3").arg(P_A_Unit).arg(Unit_Connec).arg(P_Unit);
}

QString GoodsRecord::storedAuxBarcode() const { return P_A_Unit.isEmpty() ? QStringLiteral("") : P_Tm1; }

int GoodsRecord::usefulLifeDays() const { return lifeNumber * lifeUnitDays(lifeUnit); }

QString GoodsRecord::usefulLifeText() const
{
    if (lifeUnitDays(lifeUnit) == 0) return QStringLiteral("无");
    return QString::number(lifeNumber) + lifeUnitWord(lifeUnit);
}

QString GoodsRecord::costingText() const { return Goods::costingText(costing); }

QString NextCode(bool autoNumbering)
{
    if (!autoNumbering) return QString();
    try {
        // Every non-empty code must be a whole number, as the old server's cast to int
        // demanded; otherwise no code is proposed.
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral(
            "select coalesce(bool_and(trim(P_ID) ~ '^[+-]?[0-9]{1,10}$'), true),"
            " coalesce(max(case when trim(P_ID) ~ '^[+-]?[0-9]{1,10}$' then trim(P_ID)::bigint end), 0)"
            " from PartBasic where P_ID is not null"));
        q.OpenQuery();
        if (!q.Fields(0).AsBoolean()) return QString();
        const qint64 top = q.Fields(1).AsLargeInt();
        if (top > 2147483647LL) return QString();
        const qint64 next = top + 1;
        const QString digits = QString::number(next < 0 ? -next : next).rightJustified(5, u'0');
        return next < 0 ? QStringLiteral("-") + digits : digits;
    } catch (const DbError &) {
        return QString();
    }
}

QString GetSpId() { return NextCode(Globals::SysSPid != 0); }

namespace {
// True when the statement "select exists(...)" finds a row.
bool exists(const QString &sql, const QVariantList &params)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, sql, params);
    return q.Fields(0).AsBoolean();
}
}

bool BarcodeTaken(const QString &tm, const QString &exceptCode)
{
    if (tm.isEmpty()) return false;
    return exists(QStringLiteral("select exists(select 1 from PartBasic where P_Tm=:v0 and (:v1 = '' or P_ID <> :v1))"),
                  {tm, AdminSql::nn(exceptCode)});
}

bool CodeExists(const QString &code)
{
    return exists(QStringLiteral("select exists(select 1 from PartBasic where upper(trim(P_ID))=upper(trim(:v0)))"), {code});
}

bool HasMovements(const QString &code)
{
    return exists(QStringLiteral("select exists(select 1 from StockChange where P_ID=:v0)"), {code});
}

namespace {
// The editor's columns (all but P_ID and Lately_PurchasePrice) in binding order.
const QStringList EditorColumns = {
    QStringLiteral("P_Name"), QStringLiteral("P_NameShort"), QStringLiteral("P_Type"), QStringLiteral("P_Brand"),
    QStringLiteral("P_Specifications"), QStringLiteral("P_Unit"), QStringLiteral("P_Tm"), QStringLiteral("P_A_Unit"),
    QStringLiteral("Unit_Connec"), QStringLiteral("Unit_Connec_BZ"), QStringLiteral("P_Tm1"),
    QStringLiteral("P_A_TradePrice"), QStringLiteral("P_A_RetailPrice"), QStringLiteral("P_A_Member_Price"),
    QStringLiteral("P_Costing"), QStringLiteral("P_StockUp"), QStringLiteral("P_StockDown"),
    QStringLiteral("P_Useful_Life"), QStringLiteral("P_Useful_Life_zt"), QStringLiteral("P_Useful_Life_bz"),
    QStringLiteral("P_Address"), QStringLiteral("P_BZ"), QStringLiteral("P_StopUse"),
    QStringLiteral("P_PurchasePrice1"), QStringLiteral("P_PurchasePrice2"), QStringLiteral("P_PurchasePrice3"),
    QStringLiteral("P_TradePrice1"), QStringLiteral("P_TradePrice2"), QStringLiteral("P_TradePrice3"),
    QStringLiteral("P_RetailPrice"), QStringLiteral("P_MinimumPrice"), QStringLiteral("P_Member_Price"),
    QStringLiteral("tc"), QStringLiteral("Tc_Money"), QStringLiteral("hjwz"), QStringLiteral("Kc_SP")};

QVariantList editorValues(const GoodsRecord &r)
{
    using AdminSql::nn;
    return {nn(r.P_Name.trimmed()), nn(r.P_NameShort), nn(r.P_Type), nn(r.P_Brand), nn(r.P_Specifications.trimmed()),
            nn(r.P_Unit), nn(r.P_Tm), nn(r.P_A_Unit), r.Unit_Connec, nn(r.unitConnecText()), nn(r.storedAuxBarcode()),
            r.P_A_TradePrice.toVariant(), r.P_A_RetailPrice.toVariant(), r.P_A_Member_Price.toVariant(),
            r.costingText(), r.P_StockUp, r.P_StockDown, r.usefulLifeDays(), r.lifeUnit, r.usefulLifeText(),
            nn(r.P_Address), nn(r.P_BZ), r.P_StopUse ? 1 : 0,
            r.P_PurchasePrice1.toVariant(), r.P_PurchasePrice2.toVariant(), r.P_PurchasePrice3.toVariant(),
            r.P_TradePrice1.toVariant(), r.P_TradePrice2.toVariant(), r.P_TradePrice3.toVariant(),
            r.P_RetailPrice.toVariant(), r.P_MinimumPrice.toVariant(), r.P_Member_Price.toVariant(),
            r.tc, r.Tc_Money.rounded(4).toVariant(), nn(r.hjwz), r.Kc_SP};
}

void bindAll(TMyADOQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) q.setParam(i, values.at(i));
}
}

void Insert(const GoodsRecord &r)
{
    const QString code = r.P_ID.trimmed();
    if (CodeExists(code)) throw Refusal(CodeTakenText, QStringLiteral("AdvEdit1"));
    QStringList marks;
    for (int i = 0; i <= EditorColumns.size(); ++i) marks << QStringLiteral(":v%1").arg(i);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("insert into PartBasic(%1,P_ID,Lately_PurchasePrice) values(%2,0)")
                  .arg(EditorColumns.join(u','), marks.join(u',')));
    QVariantList values = editorValues(r);
    values << code;
    bindAll(q, values);
    try {
        q.ExecQuery();
    } catch (const DbError &e) {
        // the unique index on the code: another workstation saved it meanwhile
        ServerRefusal::rethrow(e, {.taken = Refusal(CodeTakenText, QStringLiteral("AdvEdit1"))});
    }
}

void Update(const GoodsRecord &r)
{
    QStringList sets;
    for (int i = 0; i < EditorColumns.size(); ++i) sets << QStringLiteral("%1=:v%2").arg(EditorColumns.at(i)).arg(i);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update PartBasic set %1 where P_ID=:v%2").arg(sets.join(u',')).arg(EditorColumns.size()));
    QVariantList values = editorValues(r);
    values << r.P_ID.trimmed();
    bindAll(q, values);
    q.ExecQuery();
}

void WriteBarcodes(const QString &code, const QStringList &lines)
{
    TMyADOQuery del;
    del.SQL.Add(QStringLiteral("delete from SP_TM where P_id=:v0"));
    del.setParam(0, code);
    del.ExecQuery();
    QStringList codes;
    for (const QString &l : lines)
        if (!l.trimmed().isEmpty()) codes << l.trimmed();
    if (codes.isEmpty()) return;
    // one statement; ordinality keeps the lines' order in the identity column
    TMyADOQuery ins;
    ins.SQL.Add(QStringLiteral("insert into SP_TM(P_id,P_TM) select :v0, t from unnest(:v1::text[]) with ordinality u(t, n) order by n"));
    ins.setParams(code, DMx::TextArray(codes));
    ins.ExecQuery();
}

void ApplyClassCommission(const QString &classCode, int tc, Currency money)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update PartBasic set tc=:v0, Tc_Money=:v1 where P_Specifications=:v2"));
    q.setParams(tc, money.rounded(4), classCode);
    q.ExecQuery();
}

void Save(const SaveRequest &request)
{
    const GoodsRecord &r = request.record;
    if (request.adding && request.opening && r.Kc_SP == 0 && !request.opening->quantity.isZero())
        OpeningStock::Check(*request.opening);
    TransactionGuard tx(RmoHelper());
    if (request.adding) {
        Insert(r);
        if (request.opening && r.Kc_SP == 0 && !request.opening->quantity.isZero()) OpeningStock::Write(*request.opening);
    } else {
        Update(r);
    }
    WriteBarcodes(r.P_ID.trimmed(), request.extraBarcodes);
    if (request.classCommission) ApplyClassCommission(r.P_Specifications.trimmed(), r.tc, r.Tc_Money);
    tx.commit();
}

void CheckDeletable(const QString &code)
{
    if (exists(QStringLiteral("select exists(select 1 from StockChange where P_ID=:v0 and Zt<>:v1)"),
               {code, Codes::StockKind::Opening}))
        throw Refusal(QStringLiteral("该商品已经发生过业务，不能删除！"));
}

namespace {
void deleteFrom(const QString &table, const QString &column, const QString &code)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("delete from %1 where %2=:v0").arg(table, column));
    q.setParam(0, code);
    q.ExecQuery();
}
}

void Delete(const QString &code)
{
    TransactionGuard tx(RmoHelper());
    CheckDeletable(code);
    // the item's extra barcodes and counter prices go with it, so that a later item
    // of the same code does not inherit them
    for (const char *t : {"PartBasic", "StockChange", "Stock", "SP_TM", "Part_Money", "Part_Money_mx", "Member_dzl"})
        deleteFrom(QLatin1String(t), QStringLiteral("P_ID"), code);
    tx.commit();
}

const QStringList ForceDeleteTables = {
    QStringLiteral("CB_Change"), QStringLiteral("CfKb(P_ID_1)"), QStringLiteral("CfKb(P_ID_2)"),
    QStringLiteral("Del_StockChange"), QStringLiteral("khxsje"), QStringLiteral("khxsthje"), QStringLiteral("Part_Money"),
    QStringLiteral("Part_Money_mx"), QStringLiteral("PartBasic"), QStringLiteral("Stock"), QStringLiteral("StockChange"),
    QStringLiteral("StockPD"), QStringLiteral("TempSheet"), QStringLiteral("sp_tm"), QStringLiteral("Member_dzl")};

void ForceDelete(const QString &code)
{
    TransactionGuard tx(RmoHelper());
    for (const QString &entry : ForceDeleteTables) {
        const int open = int(entry.indexOf(u'('));
        if (open < 0) deleteFrom(entry, QStringLiteral("P_ID"), code);
        else deleteFrom(entry.left(open), entry.mid(open + 1).chopped(1), code);
    }
    DmServices::WriteUseLog(QStringLiteral("强制删除商品：[%1]").arg(code));
    tx.commit();
}

bool ToggleStop(const QString &code)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update PartBasic set P_StopUse=case when coalesce(P_StopUse,0)=0 then 1 else 0 end "
                             "where P_ID=:v0 returning P_StopUse"));
    q.setParam(0, code);
    q.OpenQuery();
    return !q.IsEmpty() && q.Fields(0).AsInteger() != 0;
}
}
