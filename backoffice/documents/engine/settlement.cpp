#include "backoffice/documents/engine/settlement.h"
#include "core/base/datetext.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/posting/numbering.h"
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Settlement {
namespace {

constexpr int DescriptionLength = 250; // PJ_RK.Sm, PJ_CK.sm

// The payment's number, claimed inside the save transaction: two workstations
// saving in the same second get two numbers.
QString claimNumber(const DocumentSide &side, const QDateTime &now, const QString &conn)
{
    return Numbering::ClaimTimeStampKey(side.settlePrefix.toString(), now, conn);
}

// The ticked documents as a JSON array [{id, p, d}] bound as one parameter.
QString allocationsJson(const SettleSpread &spread)
{
    QJsonArray a;
    for (const OpenDocument *d : spread.tickedDocuments())
        a.append(QJsonObject{{QStringLiteral("id"), d->id},
                             {QStringLiteral("p"), d->paidShare().toSqlText()},
                             {QStringLiteral("d"), d->discountShare().toSqlText()}});
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

const QString kRecordset = QStringLiteral("jsonb_to_recordset(cast(:v0 as jsonb)) as u(id varchar, p numeric, d numeric)");

void exec(TMyADOQuery &q, const QString &sql, const QVariantList &params)
{
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(sql);
    // by name: the statements do not always use their parameters in number order
    for (int i = 0; i < params.size(); ++i) q.setParam(QStringLiteral("v%1").arg(i), params.at(i));
    q.ExecQuery();
}
}

std::optional<PartnerInfo> LoadPartner(const DocumentSide &side, const QString &partnerId, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select b.%1 as name,b.%2 as tel,b.%3 as linkman,s.due,s.paid,s.disc,s.prepay"
                             " from %4 b left join (select sum(%5) as due,sum(%6) as paid,sum(%7) as disc,sum(%8) as prepay"
                             " from %9 where %10=:v0) s on true where b.%11=:v0")
                  .arg(side.partnerTableName, side.partnerTelColumn, side.partnerLinkmanColumn, side.partnerTable,
                       side.dueColumn, side.paidColumn, side.discountColumn, side.prepayColumn, side.headTable)
                  .arg(side.partnerIdColumn, side.partnerTableId));
    q.setParam(0, partnerId);
    q.OpenQuery();
    if (q.IsEmpty()) return std::nullopt;
    PartnerInfo p;
    p.id = partnerId;
    p.name = q.FieldByName(QStringLiteral("name")).AsString();
    p.tel = q.FieldByName(QStringLiteral("tel")).AsString();
    p.linkman = q.FieldByName(QStringLiteral("linkman")).AsString();
    p.due = q.FieldByName(QStringLiteral("due")).AsCurrency();
    p.paid = q.FieldByName(QStringLiteral("paid")).AsCurrency();
    p.discount = q.FieldByName(QStringLiteral("disc")).AsCurrency();
    p.prepay = q.FieldByName(QStringLiteral("prepay")).AsCurrency();
    // Deducted prepayments are already inside the balance: due - paid - discount
    // is what the partner's heads leave open, whichever way the partner was loaded.
    p.balance = p.due - p.paid - p.discount;
    return p;
}

QString BalanceCaption(const DocumentSide &side, Currency balance)
{
    if (side.isPurchase()) return balance >= Currency() ? QStringLiteral("我方欠款：") : QStringLiteral("我方预付：");
    return balance >= Currency() ? QStringLiteral("客户欠款：") : QStringLiteral("客户预付：");
}

// The partner is compared with a value the planner cannot see: planned for the
// partner's actual value, a long-standing partner's share of all heads (most of them
// settled) would be taken as the number of open heads, and the plan would gather
// thousands of rows in parallel instead of reading the few entries the partial index
// on open heads holds for it. Planned without the value, it reads that index.
QString OpenDocumentsSql(const DocumentSide &side)
{
    return QStringLiteral("select id,Date_Time,%1 as kind,%2 as due,%3 as paid,%4 as disc,%5 as prepay,"
                          "W_Name,InvoiceNO,Personnel_Name,Settlement,bz from %6"
                          " where %7=(select cast(:v0 as varchar)) and %8 and %9>0 order by Date_Time,id")
        .arg(side.headKindColumn, side.dueColumn, side.paidColumn, side.discountColumn, side.prepayColumn,
             side.headTable, side.partnerIdColumn, side.openKindTest(), side.debtExpr());
}

QList<OpenDocument> OpenDocuments(const DocumentSide &side, const QString &partnerId, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(OpenDocumentsSql(side));
    q.setParam(0, partnerId);
    q.OpenQuery();
    QList<OpenDocument> out;
    out.reserve(q.RecordCount());
    for (q.First(); !q.Eof(); q.Next()) {
        OpenDocument d;
        d.id = q.Fields(0).AsString();
        d.dateTime = q.Fields(1).AsString();
        d.kind = q.Fields(2).AsInteger();
        d.due = q.Fields(3).AsCurrency();
        d.paid = q.Fields(4).AsCurrency();
        d.discount = q.Fields(5).AsCurrency();
        d.prepay = q.Fields(6).AsCurrency();
        d.warehouse = q.Fields(7).AsString();
        d.invoiceNo = q.Fields(8).AsString();
        d.handler = q.Fields(9).AsString();
        d.settlement = q.Fields(10).AsString();
        d.note = q.Fields(11).AsString();
        out << d;
    }
    return out;
}

QString Description(const DocumentSide &side, const Request &r, const QString &allocationNote)
{
    const QString s = side.isPurchase()
                          ? QStringLiteral("付款:[%1]付款给[%2]%3元.分配给：%4")
                          : QStringLiteral("收款:[%1]收款于[%2]%3元.分配给：%4");
    // The allocation is kept whole in the payment rows; the description only has room
    // for as much of the list as the column holds.
    return s.arg(r.settlement, r.partnerName, r.amountText, allocationNote).left(DescriptionLength);
}

QString LogText(const DocumentSide &side, const Request &r)
{
    return side.isPurchase()
               ? QStringLiteral("操作员:%1;采购付款付款金额:%2优惠金额:%3").arg(r.operatorName, r.amountText, r.discountText)
               : QStringLiteral("操作员:%1;销售收款收款金额:%2优惠金额:%3").arg(r.operatorName, r.amountText, r.discountText);
}

Result Save(const DocumentSide &side, const Request &r, const SettleSpread &spread, const QString &conn)
{
    const QDateTime now = DateText::currentDateTime();
    const QString stamp = DateText::date(r.date) + u' ' + now.time().toString(QString::fromLatin1(DateText::TimeFormat));
    const QString allocations = allocationsJson(spread);
    const Currency restAmount = spread.restAmount();
    const Currency restDiscount = spread.restDiscount();
    QString note;
    for (const OpenDocument *d : spread.tickedDocuments()) note += d->id + u';';

    TRmoHelper local(conn);
    TRmoHelper &h = conn == DbConnection::mainConnectionName() ? RmoHelper() : local;
    TransactionGuard tx(h);
    TMyADOQuery q(conn);

    // The ticked heads, locked in number order so that two saves over the same
    // documents wait for each other instead of deadlocking; their debts read again.
    q.SQL.Add(QStringLiteral("select id,%1 as qk from %2 where id in (select u.id from %3) and %4=:v1 and %5"
                             " order by id for update")
                  .arg(side.debtExpr(), side.headTable, kRecordset, side.partnerIdColumn, side.openKindTest()));
    q.setParams(allocations, r.partnerId);
    q.OpenQuery();
    QHash<QString, Currency> debts;
    for (q.First(); !q.Eof(); q.Next()) debts.insert(q.Fields(0).AsString(), q.Fields(1).AsCurrency());
    Result res;
    for (const OpenDocument *d : spread.tickedDocuments()) {
        const auto it = debts.constFind(d->id);
        if (it == debts.constEnd() || *it < d->paidShare() + d->discountShare()) res.changed << d->id;
    }
    if (!res.changed.isEmpty()) {
        res.status = Result::DebtChanged;
        res.message = QStringLiteral("单据[%1]的欠款金额已经改变，请重新选择单据！").arg(res.changed.join(u','));
        return res; // the guard rolls back: nothing written
    }

    const QString number = claimNumber(side, now, conn);
    const int kind = side.settleKind;

    // The partner's balance before any head: a posting and a reversal lock the partner's
    // row before they write a head (and with it the partner's kept totals and the
    // account's balance), so the payment takes them in the same order and never waits
    // on a posting of the same partner that waits on it.
    if (!r.amount.isZero() || !r.discount.isZero())
        exec(q, QStringLiteral("update %1 set %2=coalesce(%2,0)-:v0 where %3=:v1")
                     .arg(side.partnerTable, side.balanceColumn, side.partnerTableId),
             {(r.amount + r.discount).toVariant(), r.partnerId});

    // One payment row per ticked document that received a share.
    exec(q, QStringLiteral("insert into %1 (Fk_ID,Date_Time,Fk_je,Settlement,FkTo_ID,zt,%2,%3,Yh_je,Personnel_Name)"
                           " select :v1,:v2,u.p,:v3,u.id,:v4,:v5,:v6,u.d,:v7 from %4 where u.p<>0 or u.d<>0")
                 .arg(side.paymentTable, side.partnerIdColumn, side.partnerNameColumn, kRecordset),
         {allocations, number, stamp, r.settlement, kind, r.partnerId, r.partnerName, r.handler});

    // Each head gains its own share on top of what it holds now.
    const QString cash = side.cashColumn.isEmpty()
                             ? QString()
                             : QStringLiteral(",%1=coalesce(h.%1,0)+u.p").arg(side.cashColumn);
    exec(q, QStringLiteral("update %1 h set %2=h.%2+u.p,%3=h.%3+u.d%4 from %5 where h.id=u.id and h.%6=:v1 and %7"
                           " and (u.p<>0 or u.d<>0)")
                 .arg(side.headTable, side.paidColumn, side.discountColumn, cash, kRecordset, side.partnerIdColumn,
                      side.openKindTest(QStringLiteral("h."))),
         {allocations, r.partnerId});

    // The payment head: what the documents did not absorb stays on it as prepayment.
    QString cols = QStringLiteral("id,Date_Time,%1,%2,W_Name,InvoiceNO,%3,%4,%5,Personnel_Name,bz,%6,Settlement,%7,sm,YH,U_Name,%8")
                       .arg(side.partnerIdColumn, side.partnerNameColumn, side.dueColumn, side.paidColumn,
                            side.discountColumn, side.headKindColumn, side.accountMoneyColumn, side.prepayColumn);
    QString vals = QStringLiteral(":v0,:v1,:v2,:v3,'','',0,:v4,:v5,:v6,:v7,:v8,:v9,:v10,:v11,:v12,:v13,0");
    QVariantList params{number, stamp, r.partnerId, r.partnerName, restAmount.toVariant(), restDiscount.toVariant(),
                        r.handler, r.note, kind, r.settlement, r.amount.toVariant(),
                        Description(side, r, note), r.discount.toVariant(), r.operatorName};
    if (!side.cashColumn.isEmpty()) {
        cols += u',' + side.cashColumn;
        vals += QStringLiteral(",:v4");
    }
    exec(q, QStringLiteral("insert into %1 (%2) values (%3)").arg(side.headTable, cols, vals), params);

    if (!restAmount.isZero() || (side.restRowForDiscount && !restDiscount.isZero()))
        exec(q, QStringLiteral("insert into %1 (Fk_ID,Date_Time,Fk_je,Settlement,FkTo_ID,zt,%2,%3,Yh_je,Personnel_Name)"
                               " values (:v0,:v1,:v2,:v3,:v0,:v4,:v5,:v6,:v7,:v8)")
                     .arg(side.paymentTable, side.partnerIdColumn, side.partnerNameColumn),
             {number, stamp, restAmount.toVariant(), r.settlement, kind, r.partnerId, r.partnerName,
              restDiscount.toVariant(), r.handler});

    TMyADOQuery log(conn);
    log.SQL.Add(QStringLiteral("insert into UseLog(Date_Time,U_Name,Content) values(:v0,:v1,:v2)"));
    log.setParams(DateText::now(), r.operatorName, LogText(side, r));
    h.TryExec(log); // the log never stops the payment

    tx.commit();
    res.number = number;
    return res;
}

QList<HistoryRow> History(const DocumentSide &side, const QString &documentId, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select Fk_ID,Date_Time,Fk_je,Yh_je,Settlement,zt from %1 where FkTo_ID=:v0"
                             " order by Date_Time,Fk_ID")
                  .arg(side.paymentTable));
    q.setParam(0, documentId);
    q.OpenQuery();
    QList<HistoryRow> out;
    for (q.First(); !q.Eof(); q.Next()) {
        HistoryRow h;
        h.paymentId = q.Fields(0).AsString();
        h.dateTime = q.Fields(1).AsString();
        h.amount = q.Fields(2).AsCurrency();
        h.discount = q.Fields(3).AsCurrency();
        h.settlement = q.Fields(4).AsString();
        h.kind = q.Fields(5).AsInteger();
        out << h;
    }
    return out;
}
}

namespace Settlement {
namespace {
QStringList column(const QString &sql, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    q.OpenQuery();
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}
}

QStringList ActiveStaff(const QString &conn)
{
    return column(QStringLiteral("select Personnel_Name from PersonnelBasic where coalesce(Personnel_Stop,0)=0"), conn);
}

QStringList SettlementAccounts(const QString &conn)
{
    return column(QStringLiteral("select Settlement from Settlement"), conn);
}
}
