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
// The payables over all dates read the kept supplier totals (ix_supplierledger.sql): one
// row per supplier code and name instead of grouping every head, with the columns and
// figures of the grouping below (a sum over heads none of which has the amount stays
// empty, as sum() leaves it).
Statement keptSupplierTotals(const Filter &f)
{
    Where w;
    if (!f.partnerName.trimmed().isEmpty()) w.add(QStringLiteral("a.Provide_Name=%1"), f.partnerName);
    if (f.debtorsOnly) w.addPlain(QStringLiteral("a.nje>0 and a.je>0"));
    return {QStringLiteral("select a.Provide_id,a.Provide_Name,case when a.nyf>0 then a.yf end as YF,case when a.nsf>0 then a.sf end as SF,"
                           "case when a.nyh>0 then a.yh end as YH,case when a.nyfk>0 then a.yfk end as yfk,a.qk,a.tyf as T_yf,"
                           "case when a.nje>0 then a.je end as je from kv_SupplierLedger a")
                + w.text() + QStringLiteral(" order by a.Provide_id,a.Provide_Name"),
            w.params};
}
}

Statement Partners(const DocumentSide &side, const Filter &f)
{
    // (the payables drop dates and handler for all accounts, see below)
    if (side.isPurchase() && f.allAccounts) return keptSupplierTotals(f);
    Where w;
    w.addPlain(QStringLiteral("coalesce(h.%1,'')<>''").arg(side.partnerNameColumn));
    if (!f.partnerName.trimmed().isEmpty()) w.add(QStringLiteral("h.%1=%2").arg(side.partnerNameColumn, QStringLiteral("%1")), f.partnerName);
    // The payables drop dates and handler for all accounts; the receivables drop only the dates.
    if (!f.allAccounts) dateRange(w, QStringLiteral("h.Date_Time"), f);
    if (!f.handler.isEmpty() && (!f.allAccounts || !side.isPurchase()))
        w.add(QStringLiteral("h.Personnel_Name=%1"), f.handler);
    typeFilter(w, side, f);
    const QString d = debt(side);
    QString sql = QStringLiteral("select h.%1,h.%2,sum(h.%3) as %9,sum(h.%4) as %10,sum(h.YH_je) as YH,sum(h.%5) as yfk,"
                                 "sum(case when %6>0 then %6 else 0 end) as qk,sum(case when %6<0 then -%6 else 0 end) as T_yf,"
                                 "sum(h.%3-h.%4-h.YH_je) as je from %7 h%8")
                      .arg(side.partnerIdColumn, side.partnerNameColumn, side.dueColumn, side.paidColumn, side.prepayColumn, d,
                           side.headTable, customerJoin(side, QStringLiteral("h"), side.partnerIdColumn))
                      .arg(side.isPurchase() ? QStringLiteral("YF") : QStringLiteral("YS"),
                           side.isPurchase() ? QStringLiteral("SF") : QStringLiteral("SS"));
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
