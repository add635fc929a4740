#include "backoffice/sales/engine/saleschecks.h"
#include "core/base/codes.h"
#include "core/db/keptstatements.h"
#include "core/db/myadoquery.h"
#include <QSet>

namespace SalesChecks {
namespace {
const QString kInfo = QStringLiteral("系统信息");
const QString kAsk = QStringLiteral("系统提示");

// The net price per main unit of a work line `l` of goods `p`, to four decimals.
const char *kNetBasePrice =
    "case when coalesce(l.T_P_Unit, '') not in ('', coalesce(p.P_Unit, ''))"
    " then case when coalesce(p.Unit_Connec, 0) = 0 then 0"
    "  else round(round(coalesce(l.DJ, 0) / p.Unit_Connec, 4) * coalesce(l.dzl, 1), 4) end"
    " else round(coalesce(l.DJ, 0) * coalesce(l.dzl, 1), 4) end";

template <typename T, typename Row> QString rows(const QList<T> &list, Row row)
{
    QString s;
    for (const T &x : list) s += row(x) + u'\r';
    return s;
}
} // namespace

static DMx::KeptRead shortagesRead(const QString &number, const QString &warehouse)
{
    return {QStringLiteral("select P_ID, Part_SL, tsl from p_S_StockSL(:v0, :v1)"), {number, warehouse}};
}

static DMx::KeptRead belowMinimumRead(const QString &number)
{
    return {QStringLiteral("select P_ID, P_Name, P_MinimumPrice, dj from p_S_MinimumPrice(:v0)"), {number}};
}

static DMx::KeptRead belowCostRead(const QString &number, const QString &warehouse)
{
    return {QStringLiteral("select x.P_ID, x.Part_CB, x.n from (select l.Auto_ID, l.P_ID, s.Part_CB, %1 as n"
                           " from T_Table l join PartBasic p on p.P_ID = l.P_ID"
                           " join Stock s on s.P_ID = l.P_ID and s.W_Name = :v0"
                           " where l.id = (select cast(:v1 as varchar)) and l.SL > 0) x where x.Part_CB > x.n order by x.Auto_ID")
                .arg(QLatin1String(kNetBasePrice)),
            {warehouse, number}};
}

DMx::KeptRead costNeedsRead(const QString &number, const QString &warehouse, const QString &returnWarehouse)
{
    return {QStringLiteral("select l.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Brand, %1 as n"
                           " from T_Table l join PartBasic p on p.P_ID = l.P_ID"
                           " where l.id = (select cast(:v0 as varchar)) and p.P_Costing = '%2' and coalesce(p.Kc_SP, 0) = 0"
                           " and not exists (select 1 from Stock s where s.P_ID = l.P_ID and s.W_Name = %3)"
                           " order by l.Auto_ID")
                .arg(QLatin1String(kNetBasePrice), Codes::Costing::Manual.toString(),
                     returnWarehouse.isNull() ? QStringLiteral(":v1") : QStringLiteral("case when l.SL < 0 then :v2 else :v1 end")),
            returnWarehouse.isNull() ? QVariantList{number, warehouse} : QVariantList{number, warehouse, returnWarehouse}};
}

namespace {
template <typename Rows> QList<Shortage> readShortages(Rows &q)
{
    QList<Shortage> out;
    for (; !q.Eof(); q.Next()) out << Shortage{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString()};
    return out;
}

template <typename Rows> QList<BelowMinimum> readBelowMinimum(Rows &q)
{
    QList<BelowMinimum> out;
    for (; !q.Eof(); q.Next())
        out << BelowMinimum{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString()};
    return out;
}

template <typename Rows> QList<BelowCost> readBelowCost(Rows &q)
{
    QList<BelowCost> out;
    for (; !q.Eof(); q.Next()) out << BelowCost{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString()};
    return out;
}

template <typename Rows> QList<WorkTables::CostNeed> readCostNeeds(Rows &q)
{
    QList<WorkTables::CostNeed> out;
    QSet<QString> seen;
    for (; !q.Eof(); q.Next()) {
        const QString goods = q.Fields(0).AsString();
        if (seen.contains(goods)) continue;
        seen.insert(goods);
        out << WorkTables::CostNeed{goods, q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString(),
                                    q.Fields(4).AsString(), q.Fields(5).AsCurrency()};
    }
    return out;
}

template <typename Read, typename Parse> auto readKept(const Read &r, Parse parse, const QString &conn)
{
    return parse(DMx::OpenKept(r.sql, r.params, conn));
}

// The names of the checks' reads in a batch of reads.
const QString kShortage = QStringLiteral("sales.shortage");
const QString kMinimum = QStringLiteral("sales.minimum");
const QString kBelowCost = QStringLiteral("sales.belowCost");
} // namespace

QList<Shortage> shortages(const QString &number, const QString &warehouse, const QString &conn)
{
    return readKept(shortagesRead(number, warehouse), [](TMyADOQuery &q) { return readShortages(q); }, conn);
}

QList<BelowMinimum> belowMinimum(const QString &number, const QString &conn)
{
    return readKept(belowMinimumRead(number), [](TMyADOQuery &q) { return readBelowMinimum(q); }, conn);
}

QList<BelowCost> belowCost(const QString &number, const QString &warehouse, const QString &conn)
{
    return readKept(belowCostRead(number, warehouse), [](TMyADOQuery &q) { return readBelowCost(q); }, conn);
}

QList<WorkTables::CostNeed> costNeeds(const QString &number, const QString &warehouse, const QString &returnWarehouse,
                                      const QString &conn)
{
    return readKept(costNeedsRead(number, warehouse, returnWarehouse), [](TMyADOQuery &q) { return readCostNeeds(q); },
                    conn);
}

QList<WorkTables::CostNeed> costNeeds(DMx::KeptRows rows) { return readCostNeeds(rows); }

QString shortageRefusal(const QList<Shortage> &list)
{
    return QStringLiteral("下列商品库存数量小于销售数量。\r") + rows(list, [](const Shortage &s) {
               return QStringLiteral("商品编码：%1  库存数量：%2  销售数量：%3").arg(s.goods, s.stock, s.quantity);
           });
}

QString shortageQuestion(const QList<Shortage> &list)
{
    return QStringLiteral("下列商品库存数量小于销售数量，请确认是否继续过账？\r") + rows(list, [](const Shortage &s) {
               return QStringLiteral("商品编码：%1  库存数量：%2  销售数量：%3").arg(s.goods, s.stock, s.quantity);
           });
}

QString minimumQuestion(const QList<BelowMinimum> &list)
{
    return QStringLiteral("下列商品销售价低于最低售价，请确认是否继续过账？\r") + rows(list, [](const BelowMinimum &m) {
               return QStringLiteral("商品名称：%1  最低售价：%2元  本次售价：%3元").arg(m.name, m.minimum, m.price);
           });
}

QString belowCostRefusal(const QList<BelowCost> &list)
{
    return QStringLiteral("下列商品销售价低于成本价，请修改后再保存！\r") + rows(list, [](const BelowCost &c) {
               return QStringLiteral("商品编号：%1  成本价：%2元  本次售价：%3元").arg(c.goods, c.cost, c.price);
           });
}

namespace {
bool readsShortage(const Switches &sw) { return !sw.allowNegative || sw.askShortage; }

void addStockAndMinimum(DMx::KeptBatch &b, const QString &number, const QString &warehouse, const Switches &sw)
{
    if (readsShortage(sw)) b.add(kShortage, shortagesRead(number, warehouse));
    if (sw.askMinimumPrice) b.add(kMinimum, belowMinimumRead(number));
}

// Stock and minimum price, shared by the sale and the exchange. False: a refusal ended the list.
bool stockAndMinimum(QList<Question> &out, const DMx::KeptBatch &b, const Switches &sw)
{
    if (readsShortage(sw)) {
        DMx::KeptRows rows = b.rows(kShortage);
        const QList<Shortage> list = readShortages(rows);
        if (!list.isEmpty()) {
            if (!sw.allowNegative) {
                out << Question{Question::Refusal, shortageRefusal(list), kInfo, list.first().goods, QStringLiteral("sl")};
                return false;
            }
            out << Question{Question::YesNo, shortageQuestion(list), kAsk};
        }
    }
    if (sw.askMinimumPrice) {
        DMx::KeptRows rows = b.rows(kMinimum);
        const QList<BelowMinimum> list = readBelowMinimum(rows);
        if (!list.isEmpty()) out << Question{Question::YesNo, minimumQuestion(list), kAsk};
    }
    return true;
}
} // namespace

void addBeforeSale(DMx::KeptBatch &b, const QString &number, const QString &warehouse, const Switches &sw)
{
    addStockAndMinimum(b, number, warehouse, sw);
    if (sw.refuseBelowCost) b.add(kBelowCost, belowCostRead(number, warehouse));
}

QList<Question> beforeSale(const DMx::KeptBatch &b, const Switches &sw)
{
    QList<Question> out;
    if (!stockAndMinimum(out, b, sw)) return out;
    if (sw.refuseBelowCost) {
        DMx::KeptRows rows = b.rows(kBelowCost);
        const QList<BelowCost> list = readBelowCost(rows);
        if (!list.isEmpty()) out << Question{Question::Refusal, belowCostRefusal(list), kInfo, list.first().goods, QStringLiteral("dj")};
    }
    return out;
}

QList<Question> beforeSale(const QString &number, const QString &warehouse, const Switches &sw, const QString &conn)
{
    DMx::KeptBatch b;
    addBeforeSale(b, number, warehouse, sw);
    b.open(conn);
    return beforeSale(b, sw);
}

void addBeforeExchange(DMx::KeptBatch &b, const QString &number, const QString &outWarehouse, const Switches &sw)
{
    addStockAndMinimum(b, number, outWarehouse, sw);
}

QList<Question> beforeExchange(const DMx::KeptBatch &b, const Switches &sw)
{
    QList<Question> out;
    stockAndMinimum(out, b, sw);
    return out;
}

QList<Question> beforeExchange(const QString &number, const QString &outWarehouse, const Switches &sw,
                               const QString &conn)
{
    DMx::KeptBatch b;
    addBeforeExchange(b, number, outWarehouse, sw);
    b.open(conn);
    return beforeExchange(b, sw);
}
}
