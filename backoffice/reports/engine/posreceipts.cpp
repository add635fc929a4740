#include "backoffice/reports/engine/posreceipts.h"
#include "backoffice/reports/engine/reportsql.h"
#include "core/db/boundsql.h"
#include "core/base/datetext.h"
#include "core/db/dbconnection.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/sessionsettings.h"

namespace PosReceipts {
namespace {
const char *HeadFields =
    "k.id, k.Date_Time, k.C_Name, k.W_Name, k.Personnel_Name, k.U_Name as u_name, k.YS_je, k.SS_je, k.YH_je,"
    " k.FK_Xj, k.FK_Czk, k.FK_Xyk, k.FK_Djq, k.fk_jf, coalesce(k.YS_je, 0) - coalesce(k.XS_CB, 0) - coalesce(k.YH_je, 0) as lr,"
    " k.bz as BZ";
const char *LineFields =
    "c.id, c.Date_Time, c.DW_ID, c.DW_Name, c.W_Name, c.P_ID, p.P_Name, c.Dj as dj, c.dzl, c.Sl as sl,"
    " kv_LineAmount(c.Dj, c.Sl, c.dzl) as zje";

QString conn(const QString &name) { return name.isEmpty() ? DbConnection::mainConnectionName() : name; }

// Heads (k) of the counter in the range with the handler and cashier conditions.
BoundSql headConditions(const Filter &f)
{
    BoundSql b;
    b.addDayRange(QStringLiteral("k.Date_Time"), f.from, f.to);
    b.add(QStringLiteral("k.id like 'LS%'"));
    if (!f.handler.isEmpty()) b.add(QStringLiteral("k.Personnel_Name = :handler"), QStringLiteral("handler"), f.handler);
    if (!f.cashier.isEmpty()) b.add(QStringLiteral("k.U_Name = :cashier"), QStringLiteral("cashier"), f.cashier);
    return b;
}

BoundSql receiptConditions(const Filter &f)
{
    BoundSql b = headConditions(f);
    b.add(QStringLiteral("k.Dj_zt = 1"));
    if (!f.search.trimmed().isEmpty())
        b.add(QStringLiteral("(k.C_id ilike :search or k.id ilike :search or k.C_Name ilike :search)"), QStringLiteral("search"),
              DMx::ContainsPattern(f.search.trimmed()));
    return b;
}

BoundSql flowConditions(const Filter &f)
{
    BoundSql b;
    b.addDayRange(QStringLiteral("c.Date_Time"), f.from, f.to);
    b.add(QStringLiteral("c.Zt = 4 and c.id like 'LS%'"));
    if (!f.search.trimmed().isEmpty())
        b.add(QStringLiteral("(c.P_ID ilike :search or p.P_Name ilike :search or p.P_NameShort ilike :search or c.id ilike :search"
                             " or p.P_Tm ilike :search or c.DW_ID ilike :search or c.DW_Name ilike :search)"),
              QStringLiteral("search"), DMx::ContainsPattern(f.search.trimmed()));
    if (!f.handler.isEmpty()) b.add(QStringLiteral("c.Personnel_Name = :handler"), QStringLiteral("handler"), f.handler);
    if (!f.cashier.isEmpty()) b.add(QStringLiteral("c.U_Name = :cashier"), QStringLiteral("cashier"), f.cashier);
    return b;
}




const QStringList &receiptSums()
{
    static const QStringList s{QStringLiteral("YS_je"), QStringLiteral("SS_je"), QStringLiteral("YH_je"), QStringLiteral("FK_Xj"),
                               QStringLiteral("FK_Czk"), QStringLiteral("FK_Xyk"), QStringLiteral("FK_Djq"), QStringLiteral("fk_jf"),
                               QStringLiteral("lr")};
    return s;
}
} // namespace

QStringList CashierNames()
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select U_Name from Users where U_Qt = 1"));
    q.OpenQuery();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}

void PrepareReceipts(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit)
{
    BoundSql b = receiptConditions(f);
    b.addAfterKey(QStringLiteral("k.Date_Time"), QStringLiteral("k.id"), after, false);
    b.bind(QStringLiteral("limit"), limit);
    b.apply(q, QStringLiteral("select %1, k.Date_Time || chr(9) || k.id as kv_key from PJ_CK k where %2"
                       " order by k.Date_Time desc, k.id desc limit :limit")
            .arg(QLatin1String(HeadFields), b.sql()));
}

void OpenReceipts(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit)
{
    PrepareReceipts(q, f, after, limit);
    q.OpenQuery();
}

void PrepareReceiptTotals(TMyADOQuery &q, const Filter &f)
{
    const BoundSql b = receiptConditions(f);
    QStringList sums;
    for (const QString &s : receiptSums()) sums << QStringLiteral("coalesce(sum(%1), 0) as %1").arg(s);
    b.apply(q, QStringLiteral("select count(*) as n, %1 from (select %2 from PJ_CK k where %3) x")
            .arg(sums.join(QLatin1String(", ")), QLatin1String(HeadFields), b.sql()));
}

DocQuery::Totals ReceiptTotals(const Filter &f, const QString &connectionName)
{
    TMyADOQuery q(conn(connectionName));
    PrepareReceiptTotals(q, f);
    return DocQuery::ReadTotals(q, receiptSums());
}

void PrepareFlow(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit)
{
    BoundSql b = flowConditions(f);
    b.addAfterKey(QStringLiteral("c.Date_Time"), QStringLiteral("c.Auto_ID"), after, true);
    b.bind(QStringLiteral("limit"), limit);
    b.apply(q, QStringLiteral("select %1, c.U_Name, c.Date_Time || chr(9) || c.Auto_ID as kv_key"
                       " from StockChange c join PartBasic p on p.P_ID = c.P_ID where %2"
                       " order by c.Date_Time desc, c.Auto_ID desc limit :limit")
            .arg(QLatin1String(LineFields), b.sql()));
}

void OpenFlow(TMyADOQuery &q, const Filter &f, const QVariant &after, int limit)
{
    PrepareFlow(q, f, after, limit);
    q.OpenQuery();
}

void PrepareFlowTotals(TMyADOQuery &q, const Filter &f, ReportSql::ReadFrom from)
{
    const bool search = !f.search.trimmed().isEmpty();
    if (from == ReportSql::ReadFrom::Best && !search && f.cashier.isEmpty()) {
        // the counter's rows (Pos 1) of the per-day sale summary, per handler
        BoundSql b;
        b.add(QStringLiteral("s.Dim = 'E' and s.Zt = 4 and s.Pos = 1 and s.Day >= :dfrom and s.Day <= :dto"));
        b.bind(QStringLiteral("dfrom"), DateText::date(f.from));
        b.bind(QStringLiteral("dto"), DateText::date(f.to));
        if (!f.handler.isEmpty()) b.add(QStringLiteral("s.Code = :handler"), QStringLiteral("handler"), f.handler);
        b.apply(q, QStringLiteral("select coalesce(sum(s.n), 0) as n, coalesce(sum(s.q), 0) as sl, coalesce(sum(s.v), 0) as zje"
                                    " from kv_SalePartyDay s where %1")
                         .arg(b.sql()));
        return;
    }
    const BoundSql b = flowConditions(f);
    // every line counts; the goods join in for the search text
    b.apply(q, QStringLiteral("select count(*) as n, coalesce(sum(c.Sl), 0) as sl, coalesce(sum(kv_LineAmount(c.Dj, c.Sl, c.dzl)), 0) as zje"
                       " from StockChange c%1 where %2")
            .arg(search ? QStringLiteral(" join PartBasic p on p.P_ID = c.P_ID") : QString(), b.sql()));
}

DocQuery::Totals FlowTotals(const Filter &f, const QString &connectionName, ReportSql::ReadFrom from)
{
    TMyADOQuery q(conn(connectionName));
    PrepareFlowTotals(q, f, from);
    // a cashier's lines through the counter index, the period's through the date index
    return DocQuery::ReadTotals(q, {QStringLiteral("sl"), QStringLiteral("zje")}, SessionSettings::CachedPages());
}

void PrepareCashiers(TMyADOQuery &q, const Filter &f)
{
    const BoundSql b = headConditions(f);
    b.apply(q, QStringLiteral("select k.U_Name as u_name, coalesce(sum(k.YS_je), 0) as YS, coalesce(sum(k.SS_je), 0) as SS,"
                       " coalesce(sum(k.YH_je), 0) as YH, coalesce(sum(k.FK_Xj), 0) as Xj, coalesce(sum(k.FK_Czk), 0) as Czk,"
                       " coalesce(sum(k.FK_Xyk), 0) as Xyk, coalesce(sum(k.FK_Djq), 0) as Djq, coalesce(sum(k.fk_jf), 0) as jf"
                       " from PJ_CK k where %1 group by k.U_Name order by k.U_Name")
            .arg(b.sql()));
}

void OpenCashiers(TMyADOQuery &q, const Filter &f)
{
    PrepareCashiers(q, f);
    ReportSql::OpenUncompiled(q);
}

void OpenReceiptLines(TMyADOQuery &q, const QString &id)
{
    BoundSql b;
    b.add(QStringLiteral("c.id = :id"), QStringLiteral("id"), id);
    b.apply(q, QStringLiteral("select %1 from StockChange c left join PartBasic p on p.P_ID = c.P_ID where %2 order by c.Auto_ID")
            .arg(QLatin1String(LineFields), b.sql()));
    q.OpenQuery();
}

void OpenCashierLines(TMyADOQuery &q, const QString &cashier, const QDate &from, const QDate &to, const QVariant &after, int limit)
{
    BoundSql b;
    b.addDayRange(QStringLiteral("c.Date_Time"), from, to);
    b.add(QStringLiteral("c.U_Name = :cashier and c.id like 'LS%'"), QStringLiteral("cashier"), cashier);
    b.addAfterKey(QStringLiteral("c.Date_Time"), QStringLiteral("c.Auto_ID"), after, true);
    b.bind(QStringLiteral("limit"), limit);
    b.apply(q, QStringLiteral("select %1, c.Date_Time || chr(9) || c.Auto_ID as kv_key"
                       " from StockChange c left join PartBasic p on p.P_ID = c.P_ID where %2"
                       " order by c.Date_Time desc, c.Auto_ID desc limit :limit")
            .arg(QLatin1String(LineFields), b.sql()));
    q.OpenQuery();
}
}
