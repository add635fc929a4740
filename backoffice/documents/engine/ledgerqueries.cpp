#include "backoffice/documents/engine/ledgerqueries.h"
#include "core/base/datetext.h"
#include "core/db/myadoquery.h"
#include <QJsonArray>
#include <QJsonDocument>

namespace Ledger {
namespace {

// Collects conditions with their bound values as :v0, :v1 ...
struct Where {
    QStringList conds;
    QVariantList params;
    // `cond` holds %1 where the value's parameter goes.
    void add(const QString &cond, const QVariant &value)
    {
        conds << cond.arg(QStringLiteral(":v%1").arg(params.size()));
        params << value;
    }
    void addPlain(const QString &cond) { conds << cond; }
    QString text() const { return conds.isEmpty() ? QString() : QStringLiteral(" where ") + conds.join(QStringLiteral(" and ")); }
};

void dateRange(Where &w, const QString &col, const Filter &f)
{
    w.add(QStringLiteral("left(%1,10)>=%2").arg(col, QStringLiteral("%1")), DateText::date(f.from));
    w.add(QStringLiteral("left(%1,10)<=%2").arg(col, QStringLiteral("%1")), DateText::date(f.to));
}

QString codesJson(const QStringList &codes)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(codes)).toJson(QJsonDocument::Compact));
}

// Documents of customers of the chosen types (and only of existing customers on the sales side).
QString customerJoin(const DocumentSide &side, const QString &alias, const QString &idCol)
{
    return side.isPurchase() ? QString()
                             : QStringLiteral(" join CustomerBasic c on c.C_ID=%1.%2").arg(alias, idCol);
}

void typeFilter(Where &w, const DocumentSide &side, const Filter &f)
{
    if (side.isPurchase() || f.typeCodes.isEmpty()) return;
    w.add(QStringLiteral("c.C_Type in (select jsonb_array_elements_text(cast(%1 as jsonb)))"), codesJson(f.typeCodes));
}

QString debt(const DocumentSide &side) { return QStringLiteral("(") + side.debtExpr(QStringLiteral("h.")) + u')'; }

// qk and yf of one document: the debt when positive, and the prepaid rest when negative.
QString debtColumns(const DocumentSide &side, bool signedDebt)
{
    if (signedDebt) return debt(side) + QStringLiteral(" as qk,null as yf");
    return QStringLiteral("case when %1>0 then %1 else 0 end as qk,case when %1<0 then -%1 else 0 end as yf").arg(debt(side));
}

QString headColumns(const DocumentSide &side, bool signedDebt)
{
    return QStringLiteral("h.id,h.Date_Time,h.Sm,h.Personnel_Name,h.%1,h.%2,h.%3,h.%4,h.%5,h.%6,h.%7,h.Settlement,h.bz%8,")
               .arg(side.partnerIdColumn, side.partnerNameColumn, side.dueColumn, side.paidColumn, side.discountColumn,
                    side.prepayColumn, side.headKindColumn,
                    side.isPurchase() ? QString() : QStringLiteral(",h.HK_Date_Time"))
           + debtColumns(side, signedDebt);
}
}

void Statement::bind(TMyADOQuery &q) const
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(sql);
    for (int i = 0; i < params.size(); ++i) q.setParam(QStringLiteral("v%1").arg(i), params.at(i));
}

namespace {
// Page 0 over all dates reads the kept partner totals (ix_partnerledger.sql) instead of
// grouping every head, with the columns and figures of the grouping below. The
// payables drop dates and handler for all accounts: one row per supplier code and
// name. The receivables drop only the dates: one row per customer code, name and
// handler, so the handler filter is a where on them and a customer's handlers are
// summed; the customer join and type filter as the grouping's. A sum over heads none
// of which has the amount stays empty, as sum() leaves it.
Statement keptPartnerTotals(const DocumentSide &side, const Filter &f, const QString &due, const QString &paid)
{
    Where w;
    if (!f.partnerName.trimmed().isEmpty()) w.add(QStringLiteral("a.%1=%2").arg(side.partnerNameColumn, QStringLiteral("%1")), f.partnerName);
    if (!f.handler.isEmpty() && !side.isPurchase()) w.add(QStringLiteral("a.Personnel_Name=%1"), f.handler);
    typeFilter(w, side, f);
    const auto sum = [](const QString &c, const QString &as) {
        return QStringLiteral("case when sum(a.n%1)>0 then sum(a.%1) end as %2").arg(c, as);
    };
    QString sql = QStringLiteral("select a.%1,a.%2,%3,%4,%5,%6,sum(a.qk) as qk,sum(a.tyf) as T_yf,%7 from %8 a%9")
                      .arg(side.partnerIdColumn, side.partnerNameColumn, sum(due.toLower(), due), sum(paid.toLower(), paid),
                           sum(QStringLiteral("yh"), QStringLiteral("YH")), sum(QStringLiteral("yfk"), QStringLiteral("yfk")),
                           sum(QStringLiteral("je"), QStringLiteral("je")),
                           side.isPurchase() ? QStringLiteral("kv_SupplierLedger") : QStringLiteral("kv_CustomerLedger"),
                           customerJoin(side, QStringLiteral("a"), side.partnerIdColumn));
    sql += w.text() + QStringLiteral(" group by a.%1,a.%2").arg(side.partnerIdColumn, side.partnerNameColumn);
    if (f.debtorsOnly) sql += QStringLiteral(" having sum(a.nje)>0 and sum(a.je)>0");
    sql += QStringLiteral(" order by a.%1,a.%2").arg(side.partnerIdColumn, side.partnerNameColumn);
    return {sql, w.params};
}
}

Statement Partners(const DocumentSide &side, const Filter &f)
{
    const QString due = side.isPurchase() ? QStringLiteral("YF") : QStringLiteral("YS");
    const QString paid = side.isPurchase() ? QStringLiteral("SF") : QStringLiteral("SS");
    if (f.allAccounts) return keptPartnerTotals(side, f, due, paid);
    Where w;
    w.addPlain(QStringLiteral("coalesce(h.%1,'')<>''").arg(side.partnerNameColumn));
    if (!f.partnerName.trimmed().isEmpty()) w.add(QStringLiteral("h.%1=%2").arg(side.partnerNameColumn, QStringLiteral("%1")), f.partnerName);
    dateRange(w, QStringLiteral("h.Date_Time"), f);
    if (!f.handler.isEmpty()) w.add(QStringLiteral("h.Personnel_Name=%1"), f.handler);
    typeFilter(w, side, f);
    const QString d = debt(side);
    QString sql = QStringLiteral("select h.%1,h.%2,sum(h.%3) as %9,sum(h.%4) as %10,sum(h.YH_je) as YH,sum(h.%5) as yfk,"
                                 "sum(case when %6>0 then %6 else 0 end) as qk,sum(case when %6<0 then -%6 else 0 end) as T_yf,"
                                 "sum(h.%3-h.%4-h.YH_je) as je from %7 h%8")
                      .arg(side.partnerIdColumn, side.partnerNameColumn, side.dueColumn, side.paidColumn, side.prepayColumn, d,
                           side.headTable, customerJoin(side, QStringLiteral("h"), side.partnerIdColumn))
                      .arg(due, paid);
    sql += w.text() + QStringLiteral(" group by h.%1,h.%2").arg(side.partnerIdColumn, side.partnerNameColumn);
    if (f.debtorsOnly) sql += QStringLiteral(" having sum(h.%1-h.%2-h.YH_je)>0").arg(side.dueColumn, side.paidColumn);
    sql += QStringLiteral(" order by h.%1,h.%2").arg(side.partnerIdColumn, side.partnerNameColumn);
    return {sql, w.params};
}

Statement PartnerDocuments(const DocumentSide &side, const QString &partnerId, const Filter &f)
{
    Where w;
    w.add(QStringLiteral("h.%1=%2").arg(side.partnerIdColumn, QStringLiteral("%1")), partnerId);
    if (!f.allAccounts) dateRange(w, QStringLiteral("h.Date_Time"), f);
    return {QStringLiteral("select ") + headColumns(side, false) + QStringLiteral(" from %1 h").arg(side.headTable) + w.text()
                + QStringLiteral(" order by h.Date_Time desc,h.id desc"),
            w.params};
}

Statement Documents(const DocumentSide &side, const Filter &f)
{
    Where w;
    if (f.openOnly && f.docKind == 0)
        w.addPlain(debt(side) + QStringLiteral(">0"));
    else
        dateRange(w, QStringLiteral("h.Date_Time"), f);
    if (f.docKind != 0) w.add(QStringLiteral("h.%1=%2").arg(side.headKindColumn, QStringLiteral("%1")), f.docKind);
    if (!f.partnerName.trimmed().isEmpty()) w.add(QStringLiteral("h.%1=%2").arg(side.partnerNameColumn, QStringLiteral("%1")), f.partnerName);
    if (!f.handler.isEmpty()) w.add(QStringLiteral("h.Personnel_Name=%1"), f.handler);
    typeFilter(w, side, f);
    return {QStringLiteral("select ") + headColumns(side, f.docKind != 0) + QStringLiteral(" from %1 h").arg(side.headTable)
                + customerJoin(side, QStringLiteral("h"), side.partnerIdColumn) + w.text()
                + QStringLiteral(" order by h.Date_Time desc,h.id desc"),
            w.params};
}

Statement DocumentLines(const DocumentSide &side, const QString &documentId)
{
    const QString amount = side.isPurchase() ? QStringLiteral("s.dj*abs(s.sl)") : QStringLiteral("s.dj*abs(s.sl)*s.dzl");
    return {QStringLiteral("select s.Auto_ID,s.id,s.Date_Time,s.DW_Name,s.W_Name,s.P_ID,p.P_Name,coalesce(s.T_P_Unit,p.P_Unit) as P_Unit,"
                           "s.dj,s.dzl,abs(s.sl) as sl,%1 as zje,s.bz from StockChange s left join PartBasic p on p.P_ID=s.P_ID"
                           " where s.id=:v0 order by s.Auto_ID")
                .arg(amount),
            {documentId}};
}

Statement Payments(const DocumentSide &side, const Filter &f)
{
    Where w;
    dateRange(w, QStringLiteral("h.Date_Time"), f);
    if (!f.partnerName.trimmed().isEmpty()) w.add(QStringLiteral("h.%1=%2").arg(side.partnerNameColumn, QStringLiteral("%1")), f.partnerName);
    if (!f.handler.isEmpty()) w.add(QStringLiteral("h.Personnel_Name=%1"), f.handler);
    typeFilter(w, side, f);
    return {QStringLiteral("select h.id,h.Date_Time,h.%1,h.%2,h.Personnel_Name,h.%3 as money,h.YH as yh,h.Settlement,h.%4 from %5 h")
                    .arg(side.partnerIdColumn, side.partnerNameColumn, side.accountMoneyColumn, side.headKindColumn, side.headTable)
                + customerJoin(side, QStringLiteral("h"), side.partnerIdColumn) + w.text()
                + QStringLiteral(" order by h.Date_Time desc,h.id desc"),
            w.params};
}

Statement GoodsLines(const DocumentSide &side, const Filter &f)
{
    Where w;
    w.addPlain(side.isPurchase() ? QStringLiteral("s.Zt in (2,3)") : QStringLiteral("s.Zt in (4,5)"));
    dateRange(w, QStringLiteral("s.Date_Time"), f);
    // the sales side joins its customers by code: rows without one join none, and the
    // journal's partner index (rows that name a partner) stays open to the join
    if (!side.isPurchase()) w.addPlain(QStringLiteral("s.DW_ID<>''"));
    if (!f.partnerName.trimmed().isEmpty()) w.add(QStringLiteral("s.DW_Name=%1"), f.partnerName);
    if (!f.handler.isEmpty()) w.add(QStringLiteral("s.Personnel_Name=%1"), f.handler);
    typeFilter(w, side, f);
    const QString amount = side.isPurchase() ? QStringLiteral("kv_LineAmount(s.dj,s.sl)") : QStringLiteral("kv_LineAmount(s.dj,s.sl,s.dzl)");
    return {QStringLiteral("select s.Auto_ID,s.id,s.Date_Time,s.DW_ID,s.DW_Name,s.Zt,s.Ztsm,s.P_ID,p.P_Name,"
                           "coalesce(s.T_P_Unit,p.P_Unit) as P_Unit,s.dj,s.dzl,s.sl,%1 as zje,s.Compare_ZW"
                           " from StockChange s left join PartBasic p on p.P_ID=s.P_ID")
                    .arg(amount)
                + customerJoin(side, QStringLiteral("s"), QStringLiteral("DW_ID")) + w.text()
                + QStringLiteral(" order by s.Date_Time desc,s.Auto_ID desc"),
            w.params};
}

void SetCompared(qint64 autoId, bool on)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("update StockChange set Compare_ZW=:v0 where Auto_ID=:v1"));
    q.setParams(on ? 1 : 0, autoId);
    q.ExecQuery();
}
}
