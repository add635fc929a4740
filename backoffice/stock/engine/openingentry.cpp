#include "backoffice/stock/engine/openingentry.h"
#include "backoffice/masterdata/engine/goods.h"
#include "backoffice/masterdata/engine/openingstock.h"
#include "backoffice/stock/engine/goodsrows.h"
#include "core/base/refusal.h"
#include "core/db/dbconnection.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace OpeningEntry {

void List(TMyADOQuery &q, const QString &warehouse, const QString &text)
{
    const QString t = text.trimmed();
    DMx::OpenSQL(q, QStringLiteral(
                        "select p.P_ID, p.P_Name, p.P_Unit, p.P_Type, c.NoteName, s.Part_SL, s.Part_CB,"
                        " kv_StockValue(p.P_Costing, s.Part_SL, s.Part_CB, s.Part_ZJE) as zje"
                        " from PartBasic p"
                        " left join Stock s on s.P_ID = p.P_ID and s.W_Name = :v0"
                        " left join Part_Class c on c.Child_Num = p.P_Specifications"
                        " where coalesce(p.P_StopUse, 0) = 0 and coalesce(p.Kc_SP, 0) = 0"
                        " and (:v1 = '' or p.P_ID ilike :v1 or p.P_Name ilike :v1 or p.P_NameShort ilike :v1"
                        "      or p.P_Tm ilike :v1 or p.P_Tm1 ilike :v1)"
                        " order by p.P_ID"),
                 {warehouse, t.isEmpty() ? QStringLiteral("") : DMx::ContainsPattern(t)});
}

std::optional<Goods> Find(const QString &code)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select P_ID, P_Name, P_Unit, P_Tm, P_Type, P_Brand, coalesce(P_Useful_Life, 0), P_Costing"
                                   " from PartBasic where P_ID = :v0"),
                 {code});
    if (q.IsEmpty()) return std::nullopt;
    return Goods{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString(),
                 q.Fields(4).AsString(), q.Fields(5).AsString(), q.Fields(6).AsInteger(),
                 ::Goods::costingPos(q.Fields(7).AsString())};
}

bool HasBusiness(const QString &code, const QString &warehouse)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select 1 from StockChange where P_ID = :v0 and W_Name = :v1 and Zt <> 1 limit 1"),
                 {code, warehouse});
    return !q.IsEmpty();
}

namespace {
void enter(const QString &warehouse, const Goods &g, Currency quantity, Currency cost, const QString &expiry,
           const QString &ztsm)
{
    OpeningStock::Entry e{g.code, warehouse, quantity, cost, g.costing, g.unit, g.barcode, expiry, ztsm};
    OpeningStock::Enter(e);
}
} // namespace

void Enter(const QString &warehouse, const Goods &g, Currency quantity, Currency cost, const QString &expiry)
{
    TRmoHelper h(DbConnection::mainConnectionName());
    h.BeginTrans();
    try {
        enter(warehouse, g, quantity, cost, expiry, {});
        h.CommitTrans();
    } catch (...) {
        h.RollbackTrans();
        throw;
    }
}

Currency Total(Currency quantity, Currency cost) { return (quantity * cost).rounded(2); }

Currency CostOf(Currency total, Currency quantity, int decimals)
{
    if (quantity.isZero()) return Currency();
    return (total / quantity).rounded(decimals);
}

const QStringList &ImportCaptions()
{
    static const QStringList captions = {QStringLiteral("商品编码或条码"), QStringLiteral("期初数量"), QStringLiteral("期初成本")};
    return captions;
}

SheetImport::Outcome Import(const QString &warehouse, const SheetData &sheet, const QList<int> &mapping,
                            const SheetImport::LogFn &log, const SheetImport::ProgressFn &progress)
{
    return GoodsRows::Run(
        sheet, mapping, ImportCaptions(), ImportCode,
        [&](SheetImport::Row &row, const QString &code, const QString &where) {
            const Currency quantity = GoodsRows::Number(row, ImportQuantity, ImportCaptions().at(ImportQuantity), where);
            const Currency cost = GoodsRows::Number(row, ImportCost, ImportCaptions().at(ImportCost), where);
            const std::optional<Goods> goods = Find(code);
            if (!goods) throw SheetImport::RowRefusal(where + QStringLiteral("，没有该商品"));
            try {
                enter(warehouse, *goods, quantity, cost, {}, QStringLiteral("期初建账(导入)"));
            } catch (const Refusal &e) {
                throw SheetImport::RowRefusal(where + QStringLiteral("，") + e.message());
            }
        },
        log, progress);
}
}
