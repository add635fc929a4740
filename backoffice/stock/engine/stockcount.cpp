#include "backoffice/stock/engine/stockcount.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/stock/engine/goodsrows.h"
#include "core/base/engineerror.h"
#include "core/base/refusal.h"
#include "core/db/dberror.h"
#include "core/db/serverrefusal.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/posting/numbering.h"
#include <type_traits>

namespace StockCount {
namespace {

// The columns of a new line and the values of a line filled from Stock row s of
// goods p; :v0 sheet number, :v1 warehouse, :v2 sheet date, :v3 operator, :v4 branch.
const char *kLineColumns =
    "insert into StockPD (pd_id, W_Name, Date_Time, P_ID, P_Name, P_Unit, P_Type, P_Brand, P_A_Unit, Unit_Connec_BZ,"
    " Unit_Connec, P_Costing, Part_SL, Part_CB, PD_SL, PDZT, T_P_Unit, T_P_Tm, Personnel_Name, U_Name, Chain_ID)";
QString fromStock(const QString &counted)
{
    return QString::fromLatin1(kLineColumns) +
           QStringLiteral(" select :v0, s.W_Name, :v2, s.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Brand, p.P_A_Unit,"
                          " p.Unit_Connec_BZ, p.Unit_Connec, p.P_Costing, coalesce(s.Part_SL, 0),"
                          " kv_CountUnitCost(p.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE), %1, 0, p.P_Unit, p.P_Tm, '',"
                          " :v3, :v4 from Stock s join PartBasic p on p.P_ID = s.P_ID where s.W_Name = :v1")
               .arg(counted);
}

// Count lines with their stock amount, difference and difference amount (posted: what
// the line moved; before: what it would move now, kv_CountDiffValue). A line posted
// before the amount was kept has none: it is valued at its own cost, never at what
// the layers open today would give.
const char *kLinesWithValues =
    "select d.*, round(coalesce(d.Part_SL, 0) * coalesce(d.Part_CB, 0), 4) as Part_zje,"
    " coalesce(d.PD_SL, 0) - coalesce(d.Part_SL, 0) as yk_sl,"
    " kv_CountDiffValue(d.PD_JE, d.P_ID, d.W_Name, d.P_Costing = '先进先出法' and coalesce(d.PDZT, 0) = 0,"
    "   coalesce(d.PD_SL, 0) - coalesce(d.Part_SL, 0),"
    "   (coalesce(d.PD_SL, 0) - coalesce(d.Part_SL, 0))"
    "     * case when coalesce(d.T_P_Unit, '') <> coalesce(d.P_Unit, '') then coalesce(d.Unit_Connec, 0) else 1 end,"
    "   coalesce(d.Part_CB, 0),"
    "   case when coalesce(d.T_P_Unit, '') = coalesce(d.P_Unit, '') then coalesce(d.Part_CB, 0)"
    "        when coalesce(d.Unit_Connec, 0) = 0 then 0 else round(d.Part_CB / d.Unit_Connec, 4) end) as yk_je"
    " from StockPD d";

void refuseNegative(Currency q)
{
    if (q < Currency()) throw Refusal(NegativeText);
}

// The sheet's first line of the goods, 0 when none.
int firstLineOf(const Sheet &s, const QString &goods)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select id from StockPD where pd_id = :v0 and W_Name = :v1 and P_ID = :v2"
                                   " and coalesce(PDZT, 0) = 0 order by id limit 1"),
                 {s.number, s.warehouse, goods});
    return q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
}

void mergeInto(int lineId, Currency quantity, Merge m)
{
    DMx::ExeSQL(m == Merge::Add ? QStringLiteral("update StockPD set PD_SL = coalesce(PD_SL, 0) + :v1 where id = :v0")
                                : QStringLiteral("update StockPD set PD_SL = :v1 where id = :v0"),
                {lineId, quantity.toVariant()});
}

template <typename F> auto inTransaction(F f)
{
    TRmoHelper h(DbConnection::mainConnectionName());
    h.BeginTrans();
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            h.CommitTrans();
        } else {
            auto r = f();
            h.CommitTrans();
            return r;
        }
    } catch (...) {
        h.RollbackTrans();
        throw;
    }
}
} // namespace

QString NewNumber(const QDateTime &now)
{
    return Numbering::NextFreeTimeStampKey(Numbering::KeyTable::StockCount, QStringLiteral("PD"), now);
}

void OpenLines(TMyADOQuery &q, const QString &warehouse, const QString &number)
{
    q.CloseQuery();
    q.SQL.Clear();
    const DMx::KeptRead r = LinesRead(warehouse, number);
    q.SQL.Add(r.sql);
    q.setParams(r.params.value(0), r.params.value(1));
    q.OpenQuery();
}

DMx::KeptRead LinesRead(const QString &warehouse, const QString &number)
{
    return {QString::fromUtf8(kLinesWithValues) + QStringLiteral(" where d.W_Name = :v0 and d.pd_id = :v1 order by d.id"),
            {warehouse, number}};
}

DMx::KeptRead LineRead(int lineId)
{
    return {QString::fromUtf8(kLinesWithValues) + QStringLiteral(" where d.id = :v0"), {lineId}};
}

std::optional<StockGoods> FindByBarcode(const QString &warehouse, const QString &barcode)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select s.P_ID, coalesce(s.Part_SL, 0) from Stock s join PartBasic p on p.P_ID = s.P_ID"
                                   " where s.W_Name = :v0 and p.P_Tm = :v1 order by s.P_ID limit 1"),
                 {warehouse, barcode});
    if (q.IsEmpty()) return std::nullopt;
    return StockGoods{q.Fields(0).AsString(), q.Fields(1).AsCurrency()};
}

int Count(const Sheet &s, const QString &goods, Currency quantity, Merge m)
{
    refuseNegative(quantity);
    return inTransaction([&] {
        if (const int id = firstLineOf(s, goods)) {
            mergeInto(id, quantity, m);
            return id;
        }
        TMyADOQuery q;
        DMx::OpenSQL(q, fromStock(QStringLiteral("cast(:v5 as numeric)")) + QStringLiteral(" and s.P_ID = :v6 returning id"),
                     {s.number, s.warehouse, s.date, s.operatorName, s.chainId, quantity.toVariant(), goods});
        if (q.IsEmpty()) throw Refusal(QStringLiteral("商品不存在，请重新输入！"));
        return q.Fields(0).AsInteger();
    });
}

void TakePicked(const Sheet &s, Merge m)
{
    inTransaction([&] {
        TMyADOQuery t;
        DMx::OpenSQL(t, QStringLiteral("select Auto_ID, P_ID, coalesce(SL, 0) from T_Table where id = :v0 order by Auto_ID"),
                     {s.number});
        for (t.First(); !t.Eof(); t.Next()) {
            const QString goods = t.Fields(1).AsString();
            const Currency quantity = t.Fields(2).AsCurrency();
            refuseNegative(quantity);
            if (const int id = firstLineOf(s, goods)) {
                mergeInto(id, quantity, m);
                continue;
            }
            DMx::ExeSQL(QString::fromLatin1(kLineColumns) +
                            QStringLiteral(" select :v0, :v1, :v2, p.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Brand, p.P_A_Unit,"
                                           " p.Unit_Connec_BZ, p.Unit_Connec, p.P_Costing, coalesce(t.Part_SL, 0),"
                                           " coalesce(t.DJ, 0), coalesce(t.SL, 0), 0, t.T_P_Unit, t.T_P_Tm, '', :v3, :v4"
                                           " from T_Table t join PartBasic p on p.P_ID = t.P_ID where t.Auto_ID = :v5"),
                        {s.number, s.warehouse, s.date, s.operatorName, s.chainId, t.Fields(0).AsInteger()});
        }
        WorkTables::newDocument(s.number);
    });
}

void SetCounted(int lineId, Currency quantity)
{
    refuseNegative(quantity);
    DMx::ExeSQL(QStringLiteral("update StockPD set PD_SL = :v1 where id = :v0 and coalesce(PDZT, 0) = 0"),
                {lineId, quantity.toVariant()});
}

void DeleteLine(int lineId)
{
    DMx::ExeSQL(QStringLiteral("delete from StockPD where id = :v0 and coalesce(PDZT, 0) = 0"), {lineId});
}

void Save(const Sheet &s)
{
    DMx::ExeSQL(QStringLiteral("update StockPD set Personnel_Name = :v2, PD_FW = :v3, PD_BZ = :v4, U_Name = :v5, Chain_ID = :v6"
                               " where pd_id = :v0 and W_Name = :v1 and coalesce(PDZT, 0) = 0"),
                {s.number, s.warehouse, s.handler, s.scope, s.note, s.operatorName, s.chainId});
}

void SaveOnClose(const Sheet &s)
{
    DMx::ExeSQL(QStringLiteral("update StockPD set Personnel_Name = :v2, PD_FW = :v3, PD_BZ = :v4"
                               " where pd_id = :v0 and W_Name = :v1 and coalesce(PDZT, 0) = 0"),
                {s.number, s.warehouse, s.handler, s.scope, s.note});
}

void Void(const Sheet &s)
{
    if (s.number.isEmpty()) return;
    DMx::ExeSQL(QStringLiteral("delete from StockPD where pd_id = :v0 and W_Name = :v1 and coalesce(PDZT, 0) = 0"),
                {s.number, s.warehouse});
}

void DropUnsaved(const Sheet &s)
{
    if (s.number.isEmpty()) return;
    DMx::ExeSQL(QStringLiteral("delete from StockPD where pd_id = :v0 and W_Name = :v1 and coalesce(PDZT, 0) = 0"
                               " and coalesce(Personnel_Name, '') = ''"),
                {s.number, s.warehouse});
}

void DropOperatorUnsaved(const QString &operatorName)
{
    DMx::ExeSQL(QStringLiteral("delete from StockPD where U_Name = :v0 and coalesce(PDZT, 0) = 0"
                               " and coalesce(Personnel_Name, '') = ''"),
                {operatorName});
}

Posted PostIn(const Sheet &s, const QDateTime &now, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select * from p_PostStockCount(:v0, :v1, :v2, :v3, :v4, :v5, :v6, cast(:v7 as timestamp))"));
    q.setParams(s.number, s.warehouse, s.operatorName, s.handler, s.scope, s.note, s.chainId,
                now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    q.OpenQuery();
    return Posted{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsInteger(), q.Fields(3).AsInteger()};
}

Posted Post(const Sheet &s, const QDateTime &now, const QString &conn)
{
    TRmoHelper h(conn);
    h.BeginTrans();
    try {
        const Posted p = PostIn(s, now, conn);
        h.CommitTrans();
        return p;
    } catch (const DbError &e) {
        h.RollbackTrans();
        ServerRefusal::rethrow(e);
    } catch (...) {
        h.RollbackTrans();
        throw;
    }
}

QString ScopeText(const Filter &f)
{
    QString t = QStringLiteral("商品类型：") + f.className;
    if (f.byQuantity) t += QStringLiteral("库存数量") + f.quantityOp + f.quantity.format(2);
    if (f.byCost) t += QStringLiteral("库存金额") + f.costOp + f.cost.format(2);
    return t;
}

int PreFill(const Sheet &s, const Filter &f)
{
    return inTransaction([&] { return PreFillIn(s, f, DbConnection::mainConnectionName()); });
}

int PreFillIn(const Sheet &s, const Filter &f, const QString &conn)
{
    // the operators come from the fixed list only: they are part of the statement
    if ((f.byQuantity && !Operators.contains(f.quantityOp)) || (f.byCost && !Operators.contains(f.costOp)))
        throw Refusal(QStringLiteral("比较条件不正确！"));
    QString sql = fromStock(QStringLiteral("coalesce(s.Part_SL, 0)"));
    QVariantList params{s.number, s.warehouse, s.date, s.operatorName, s.chainId};
    const QString text = f.text.trimmed();
    params << (text.isEmpty() ? QStringLiteral("") : DMx::ContainsPattern(text));
    sql += QStringLiteral(" and (:v5 = '' or s.P_ID ilike :v5 or p.P_Name ilike :v5"
                          " or p.P_NameShort ilike :v5 or p.P_Tm ilike :v5)");
    params << (f.classCode.isEmpty() || f.classCode == RootClass ? QStringLiteral("") : f.classCode);
    sql += QStringLiteral(" and (:v6 = '' or p.P_Specifications = :v6)");
    // the operator of an unused condition is "=" (never compared)
    sql += QStringLiteral(" and (cast(:v7 as int) = 0 or coalesce(s.Part_SL, 0) %1 cast(:v8 as numeric))")
               .arg(f.byQuantity ? f.quantityOp : QStringLiteral("="));
    params << (f.byQuantity ? 1 : 0) << f.quantity.toVariant();
    sql += QStringLiteral(" and (cast(:v9 as int) = 0 or coalesce(s.Part_CB, 0) %1 cast(:v10 as numeric))")
               .arg(f.byCost ? f.costOp : QStringLiteral("="));
    params << (f.byCost ? 1 : 0) << f.cost.toVariant();
    sql += QStringLiteral(" order by s.P_ID");
    return DMx::ExeSQL(sql, params, conn);
}

void OpenSheets(TMyADOQuery &q, const ListFilter &f)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral(
        "select pd_id as PD_ID, Date_Time, W_Name, U_Name, Personnel_Name from StockPD"
        " where coalesce(PDZT, 0) = 0 and coalesce(Chain_ID, '') = :v0"
        " and (:v1 = '' or W_Name = :v1) and (:v2 = '' or U_Name = :v2)"
        " and (:v3 = 0 or left(Date_Time, 10) between :v4 and :v5)"
        " group by pd_id, Date_Time, W_Name, U_Name, Personnel_Name order by pd_id desc, W_Name"));
    q.setParams(f.chainId.isNull() ? QStringLiteral("") : f.chainId, f.warehouse.isNull() ? QStringLiteral("") : f.warehouse,
                f.operatorName.isNull() ? QStringLiteral("") : f.operatorName, f.byDate ? 1 : 0,
                f.from.toString(QStringLiteral("yyyy-MM-dd")), f.to.toString(QStringLiteral("yyyy-MM-dd")));
    q.OpenQuery();
}

void DeleteSheet(const QString &warehouse, const QString &number)
{
    DMx::ExeSQL(QStringLiteral("delete from StockPD where pd_id = :v0 and W_Name = :v1 and coalesce(PDZT, 0) = 0"),
                {number, warehouse});
}

void History(TMyADOQuery &q, const ListFilter &f)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QString::fromUtf8(kLinesWithValues) + QStringLiteral(
        " where coalesce(d.PDZT, 0) <> 0 and left(d.Date_Time, 10) between :v0 and :v1"
        " and coalesce(d.Chain_ID, '') = :v2 and (:v3 = '' or d.W_Name = :v3) and (:v4 = '' or d.U_Name = :v4)"
        " order by d.pd_id, d.id"));
    q.setParams(f.from.toString(QStringLiteral("yyyy-MM-dd")), f.to.toString(QStringLiteral("yyyy-MM-dd")),
                f.chainId.isNull() ? QStringLiteral("") : f.chainId, f.warehouse.isNull() ? QStringLiteral("") : f.warehouse,
                f.operatorName.isNull() ? QStringLiteral("") : f.operatorName);
    q.OpenQuery();
}

QStringList OperatorNames()
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select U_Name from Users order by id, U_Name"));
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}

QList<QPair<QString, QString>> GoodsClasses()
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select NoteName, Child_Num from Part_Class order by id"));
    QList<QPair<QString, QString>> out;
    for (q.First(); !q.Eof(); q.Next()) out << qMakePair(q.Fields(0).AsString(), q.Fields(1).AsString());
    return out;
}

const QStringList &ImportCaptions()
{
    static const QStringList captions = {QStringLiteral("商品编码"), QStringLiteral("数量")};
    return captions;
}

SheetImport::Outcome Import(const Sheet &s, const SheetData &sheet, const QList<int> &mapping,
                            const SheetImport::LogFn &log, const SheetImport::ProgressFn &progress)
{
    return GoodsRows::Run(
        sheet, mapping, ImportCaptions(), ImportCode,
        [&](SheetImport::Row &row, const QString &goods, const QString &where) {
            const Currency counted = GoodsRows::Number(row, ImportQuantity, ImportCaptions().at(ImportQuantity), where);
            if (counted < Currency()) throw SheetImport::RowRefusal(where + QStringLiteral("，") + NegativeText);
            const int n = DMx::ExeSQL(fromStock(QStringLiteral("cast(:v5 as numeric)")) + QStringLiteral(" and s.P_ID = :v6"),
                                      {s.number, s.warehouse, s.date, s.operatorName, s.chainId, counted.toVariant(), goods});
            if (n == 0)
                throw SheetImport::RowRefusal(where + QStringLiteral("，该商品在仓库[%1]中没有库存记录").arg(s.warehouse));
        },
        log, progress);
}
}
