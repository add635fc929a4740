#include "backoffice/stock/engine/splitbundle.h"
#include "backoffice/documents/engine/worktables.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/serverrefusal.h"
#include "core/db/rmohelper.h"
#include "core/posting/numbering.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>


namespace SplitBundle {

QString prefix(Kind k) { return k == Kind::Split ? QStringLiteral("CF") : QStringLiteral("KB"); }
int journalKind(Kind k) { return k == Kind::Split ? 11 : 13; }
int recipeKind(Kind k) { return k == Kind::Split ? 1 : 2; }

QString NextNumber(Kind k, const QDate &date, const QString &operatorName, const QString &operatorCode,
                   const QString &conn)
{
    return Numbering::NextSequenceNumber(prefix(k), journalKind(k), date, operatorName, operatorCode, conn);
}

namespace {
QString costsJson(const QMap<QString, Currency> &costs)
{
    QJsonObject o;
    for (auto it = costs.cbegin(); it != costs.cend(); ++it) o.insert(it.key(), it.value().toSqlText());
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void exec(const QString &conn, const QString &sql, const QVariantList &params)
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    for (int i = 0; i < params.size(); ++i) q.setParam(i, params.at(i));
    q.ExecQuery();
}
} // namespace

QString post(const Document &d, const QString &conn)
{
    const QString dt = d.date.toString(QStringLiteral("yyyy-MM-dd")) + QTime::currentTime().toString(QStringLiteral(" HH:mm:ss"));
    QString number;
    TRmoHelper h(conn);
    h.BeginTrans();
    try {
        number = Numbering::ClaimSequenceNumber(d.number, journalKind(d.kind), conn);
        if (number.isEmpty()) throw Refusal(EngineError::Code::NumbersUsedUp);
        if (number != d.number) WorkTables::moveLines(d.number, number, conn);
        exec(conn,
             QStringLiteral("select p_PostSplitBundle(cast(:v0 as varchar), cast(:v1 as int), :v2, :v3, :v4, :v5, :v6,"
                            " cast(:v7 as numeric), :v8, cast(:v9 as boolean), cast(:v10 as jsonb))"),
             {number, journalKind(d.kind), dt, d.operatorName, d.outWarehouse, d.inWarehouse, d.goods,
              d.quantity.toSqlText(), d.chainId, QString::fromLatin1(d.allowNegative ? "true" : "false"),
              costsJson(d.typedCosts)});
        h.CommitTrans();
    } catch (const DbError &e) {
        h.RollbackTrans();
        ServerRefusal::rethrow(e);
    } catch (...) {
        h.RollbackTrans();
        throw;
    }
    // posted: the recipe from the lines just posted, then the lines go
    if (d.saveRecipe)
        exec(conn, QStringLiteral("select p_SaveCfKb(:v0, cast(:v1 as int), :v2)"), {d.goods, recipeKind(d.kind), number});
    DeleteLines(number);
    return number;
}

QStringList GoodsWithoutStock(const Document &d, const QString &conn)
{
    TMyADOQuery q(conn);
    if (d.kind == Kind::Bundle) {
        q.SQL.Add(QStringLiteral("select p.P_ID from PartBasic p where p.P_ID = :v0"
                                 " and not exists (select 1 from Stock s where s.P_ID = p.P_ID and s.W_Name = :v1)"));
        q.setParams(d.goods, d.inWarehouse);
    } else {
        q.SQL.Add(QStringLiteral("select t.P_ID from T_Table t where t.id = :v0"
                                 " and not exists (select 1 from Stock s where s.P_ID = t.P_ID and s.W_Name = :v1)"
                                 " group by t.P_ID order by min(t.Auto_ID)"));
        q.setParams(d.number, d.inWarehouse);
    }
    q.OpenQuery();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}

QString BundleShortage(const QString &number, const QString &warehouse, Currency quantity, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral(
        "select coalesce(string_agg('商品编码：' || P_ID || '  库存数量：' || trim_scale(Part_SL) || '  所需数量：'"
        " || trim_scale(tsl) || chr(13), '' order by P_ID), '') from p_S_StockKbSL(:v0, :v1, cast(:v2 as numeric))"));
    q.setParams(number, warehouse, quantity.toSqlText());
    q.OpenQuery();
    return q.Fields(0).AsString();
}

void Pick(TMyADOQuery &q, const QString &warehouse, const QString &text)
{
    DMx::OpenSQL(q, QStringLiteral("select * from p_SelectCFsp(:v0, :v1)"), {warehouse, text});
}

void OpenLines(TMyADOQuery &q, const QString &number, Currency quantity)
{
    DMx::OpenSQL(q, QStringLiteral("select * from p_OpenCFsp(:v0, cast(:v1 as numeric))"), {number, quantity.toSqlText()});
}

void LoadRecipe(Kind k, const QString &goods, const QString &number, const QString &operatorName)
{
    DMx::ExeSQL(QStringLiteral("select p_OpenCfKb(:v0, :v1, :v2, cast(:v3 as int))"),
                {goods, number, operatorName, recipeKind(k)});
}

int AddLine(const QString &number, const QString &goods, Currency coefficient, Currency price, const QString &operatorName)
{
    DocLines::Line l;
    l.goods = goods;
    l.sl = coefficient;
    l.dj = price;
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select P_Unit from PartBasic where P_ID = :v0"), {goods});
    l.unit = q.Eof() ? QString() : q.Fields(0).AsString();
    WorkTables::insertLine(number, operatorName, l);
    int autoId = 0;
    for (const DocLines::Line &x : WorkTables::lines(number)) autoId = std::max(autoId, x.autoId);
    return autoId;
}

void SetCoefficient(const QString &number, int autoId, Currency coefficient)
{
    for (DocLines::Line l : WorkTables::lines(number))
        if (l.autoId == autoId) {
            l.sl = coefficient;
            WorkTables::changeLine(l);
        }
}

void DeleteLine(int autoId) { WorkTables::deleteLine(autoId); }

void DeleteLines(const QString &number) { WorkTables::newDocument(number); }
}
