#include "core/posting/documentposting.h"
#include "core/base/codes.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/posting/numbering.h"
#include <QTime>
#include <map>

namespace Posting {
namespace {
// A text[] literal of the given texts, every element quoted, so any text is one element.
QString arrayLiteral(const QStringList &items)
{
    QStringList quoted;
    for (QString s : items) {
        s.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        quoted << u'"' + s + u'"';
    }
    return u'{' + quoted.join(u',') + u'}';
}

// A numeric[] literal; absent values are NULL.
QString numericArray(const QList<std::optional<Currency>> &values)
{
    QStringList items;
    for (const auto &v : values) items << (v ? v->toSqlText() : QStringLiteral("NULL"));
    return u'{' + items.join(u',') + u'}';
}

QString dayText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// What distinguishes the kinds of document on their way through the one posting.
struct Kind {
    int stockKind;          // Codes::StockKind
    QStringView ztsm;       // Codes::Ztsm
    QStringView prefix;     // Codes::Prefix
    int numberingKind;      // the kind p_Getid reads
    bool counter = false;   // the counter's costing and numbering
};
const Kind kPurchase{Codes::StockKind::Purchase, Codes::Ztsm::Purchase, Codes::Prefix::PurchaseReceipt,
                     Codes::StockKind::Purchase};
const Kind kPurchaseReturn{Codes::StockKind::PurchaseReturn, Codes::Ztsm::PurchaseReturn, Codes::Prefix::PurchaseReturn,
                           Codes::StockKind::PurchaseReturn};
const Kind kSale{Codes::StockKind::Sale, Codes::Ztsm::Sale, Codes::Prefix::Sale, Codes::StockKind::Sale};
const Kind kCounterSale{Codes::StockKind::Sale, Codes::Ztsm::PosSale, Codes::Prefix::CounterSale,
                        Codes::StockKind::Sale, true};
} // namespace

struct Session::Impl {
    QString conn;
    std::map<QString, std::unique_ptr<TMyADOQuery>> stmts;

    TMyADOQuery &stmt(const QString &sql)
    {
        auto &q = stmts[sql];
        if (!q) {
            q = std::make_unique<TMyADOQuery>(conn);
            q->SQL.Add(sql);
        }
        q->CloseQuery();
        return *q;
    }

    // The work lines of the document, one statement for all lines; the unit of each
    // line is the goods' main or auxiliary unit.
    void insertWorkLines(const Document &d, const QString &number)
    {
        QStringList ids, sl, dj, dzl, aux, bz, tm, life;
        for (const Line &l : d.lines) {
            ids << l.goods;
            sl << l.sl.toSqlText();
            dj << l.dj.toSqlText();
            dzl << l.dzl.toSqlText();
            aux << QString::fromLatin1(l.auxUnit ? "true" : "false");
            bz << l.bz;
            tm << l.barcode;
            life << l.usefulLife;
        }
        TMyADOQuery &q = stmt(QStringLiteral(
            "insert into T_Table (id, P_ID, SL, DJ, dzl, U_Name, T_P_Unit, bz, T_P_Tm, Useful_Life)"
            " select :v0, t.p, t.s, t.j, t.z, :v1, case when t.a then g.P_A_Unit else g.P_Unit end, t.b, t.m, t.u"
            " from unnest(cast(:v2 as varchar[]), cast(:v3 as numeric[]), cast(:v4 as numeric[]), cast(:v5 as numeric[]),"
            " cast(:v6 as boolean[]), cast(:v7 as varchar[]), cast(:v8 as varchar[]), cast(:v9 as varchar[]))"
            " with ordinality as t(p, s, j, z, a, b, m, u, n) left join PartBasic g on g.P_ID = t.p order by t.n"));
        q.setParams(number, d.operatorName, arrayLiteral(ids), arrayLiteral(sl), arrayLiteral(dj), arrayLiteral(dzl),
                    arrayLiteral(aux), arrayLiteral(bz), arrayLiteral(tm), arrayLiteral(life));
        q.ExecQuery();
    }

    QString nextNumber(const Document &d, const Kind &k)
    {
        if (k.counter) {
            TMyADOQuery &q = stmt(QStringLiteral(
                "select max(right(id,4)) from PJ_CK where left(Date_Time,10)=:v0 and Dj_zt=1 and U_Name=:v1"
                " and left(id,2)='LS' and right(id,4)<'5000'"));
            q.setParams(dayText(d.date), d.operatorName);
            q.OpenQuery();
            return Numbering::SequenceNumber(k.prefix.toString(), d.date, d.operatorCode, q.Fields(0).AsString().toInt() + 1);
        }
        return Numbering::NextSequenceNumber(k.prefix.toString(), k.numberingKind, d.date, d.operatorName, d.operatorCode,
                                             conn);
    }

    // Takes the document's number inside the transaction: the one given or the next free
    // one when another save took it meanwhile. When the engine writes the lines itself,
    // a number under which work lines wait (another open form's) counts as taken.
    QString claim(const QString &number, bool ownLines)
    {
        TMyADOQuery &q = stmt(QStringLiteral("select p_ClaimNumber(:v0, cast(:v1 as boolean))"));
        q.setParams(number, QString::fromLatin1(ownLines ? "true" : "false"));
        q.OpenQuery();
        const QString n = q.Fields(0).AsString();
        if (n.isEmpty()) throw Refusal(EngineError::Code::NumbersUsedUp);
        return n;
    }

    void moveWorkLines(const QString &from, const QString &to)
    {
        TMyADOQuery &q = stmt(QStringLiteral("update T_Table set id=:v0 where id=:v1"));
        q.setParams(to, from);
        q.ExecQuery();
    }

    void postLines(const Document &d, const QString &number, const QString &dt, const Kind &k)
    {
        if (d.lines.isEmpty() && !d.typedCosts.isEmpty()) {
            // the form's own work lines: the costs typed per goods, laid out in line
            // order (as p_PostLines reads them) by the same statement
            QStringList goods;
            QList<std::optional<Currency>> costs;
            for (auto it = d.typedCosts.cbegin(); it != d.typedCosts.cend(); ++it) goods << it.key(), costs << it.value();
            TMyADOQuery &q = stmt(QStringLiteral(
                "select p_PostLines(cast(:v0 as varchar), cast(:v1 as int), :v2, :v3, :v4, :v5, :v6, :v7, :v8, :v9,"
                " cast(:v10 as boolean), cast(:v11 as boolean), :v12,"
                " array(select c.cost from T_Table t join PartBasic g on g.P_ID = t.P_ID left join unnest(cast(:v13 as varchar[]), cast(:v14 as numeric[]))"
                "  as c(goods, cost) on c.goods = t.P_ID where t.id = cast(:v0 as varchar) order by t.Auto_ID))"));
            q.setParams(number, k.stockKind, k.ztsm.toString(), dt, d.operatorName, d.warehouse, d.partnerName, d.settlement,
                        d.partnerId, d.handler, QString::fromLatin1(d.allowNegative ? "true" : "false"),
                        QString::fromLatin1(k.counter ? "true" : "false"), d.invoiceNo, arrayLiteral(goods),
                        numericArray(costs));
            q.OpenQuery();
            return;
        }
        QList<std::optional<Currency>> costs;
        for (const Line &l : d.lines) costs << l.cost;
        TMyADOQuery &q = stmt(QStringLiteral(
            "select p_PostLines(:v0, cast(:v1 as int), :v2, :v3, :v4, :v5, :v6, :v7, :v8, :v9,"
            " cast(:v10 as boolean), cast(:v11 as boolean), :v12, cast(:v13 as numeric[]))"));
        q.setParams(number, k.stockKind, k.ztsm.toString(), dt, d.operatorName, d.warehouse, d.partnerName, d.settlement,
                    d.partnerId, d.handler, QString::fromLatin1(d.allowNegative ? "true" : "false"),
                    QString::fromLatin1(k.counter ? "true" : "false"), d.invoiceNo, numericArray(costs));
        q.OpenQuery();
    }

    // One transaction: the number, the work lines, the lines' postings, the head.
    template <typename Head> QString post(Document &d, const Kind &k, Head head)
    {
        const bool ownLines = !d.lines.isEmpty();
        if (d.number.isEmpty()) d.number = nextNumber(d, k);
        TRmoHelper h(conn);
        const QString dt = dayText(d.date) + QTime::currentTime().toString(QStringLiteral(" HH:mm:ss"));
        h.BeginTrans();
        try {
            const QString number = claim(d.number, ownLines);
            if (ownLines) insertWorkLines(d, number);
            else if (number != d.number) moveWorkLines(d.number, number);
            postLines(d, number, dt, k);
            head(number, dt);
            h.CommitTrans();
            return number;
        } catch (const DbError &e) {
            h.RollbackTrans();
            const EngineError::Code code = EngineError::fromSqlState(e.sqlState());
            if (code != EngineError::Code::None) throw Refusal(code, EngineError::primaryMessage(e.message()));
            throw;
        } catch (...) {
            h.RollbackTrans();
            throw;
        }
    }
};

Session::Session(const QString &conn) : d(std::make_unique<Impl>()) { d->conn = conn; }
Session::~Session() = default;

QString Session::postPurchase(Document doc)
{
    return d->post(doc, kPurchase, [&](const QString &number, const QString &dt) {
        TMyADOQuery &h = d->stmt(QStringLiteral(
            "select p_SaveRK(:v0,:v1,:v2,:v3,:v4,:v5,cast(:v6 as numeric),cast(:v7 as numeric),cast(:v8 as numeric),"
            ":v9,:v10,cast(:v11 as int),:v12,cast(:v7 as numeric),:v13,cast(:v8 as numeric),:v14,:v15,'',"
            "cast(:v16 as numeric),:v17,:v18)"));
        h.setParams(number, dt, doc.partnerId, doc.partnerName, doc.warehouse, doc.invoiceNo, doc.due, doc.paid,
                    doc.discount, doc.handler, doc.remark, Codes::RkKind::Receipt, doc.settlement,
                    QStringLiteral("进货:[%1]付款给[%2]%3元").arg(doc.settlement, doc.partnerName, doc.paid.format(2)),
                    doc.operatorName, doc.chainId, doc.prepay, doc.heldId, doc.orderId);
        h.OpenQuery();
    });
}

QString Session::postPurchaseReturn(Document doc)
{
    return d->post(doc, kPurchaseReturn, [&](const QString &number, const QString &dt) {
        TMyADOQuery &h = d->stmt(QStringLiteral(
            "select p_SaveRK(:v0,:v1,:v2,:v3,:v4,:v5,-cast(:v6 as numeric),-cast(:v7 as numeric),-cast(:v8 as numeric),"
            ":v9,:v10,cast(:v11 as int),:v12,-cast(:v7 as numeric),:v13,-cast(:v8 as numeric),:v14,:v15,:v16,"
            "0,:v17,'')"));
        h.setParams(number, dt, doc.partnerId, doc.partnerName, doc.warehouse, doc.invoiceNo, doc.due, doc.paid,
                    doc.discount, doc.handler, doc.remark, Codes::RkKind::Return, doc.settlement,
                    QStringLiteral("退货:[%1]收款于[%2]%3元").arg(doc.settlement, doc.partnerName, doc.paid.format(2)),
                    doc.operatorName, doc.chainId, doc.sourceId, doc.heldId);
        h.OpenQuery();
    });
}

QString Session::postSale(Document doc)
{
    return d->post(doc, kSale, [&](const QString &number, const QString &dt) {
        TMyADOQuery &h = d->stmt(QStringLiteral(
            "select p_SaveCK(:v0,:v1,:v2,:v3,:v4,:v5,cast(:v6 as numeric),cast(:v7 as numeric),cast(:v8 as numeric),"
            ":v9,:v10,cast(:v11 as int),:v12,cast(:v7 as numeric),:v13,'',cast(:v8 as numeric),cast(:v7 as numeric),0,0,0,"
            ":v14,0,:v15,'',cast(:v16 as numeric),:v17,:v18)"));
        h.setParams(number, dt, doc.partnerId, doc.partnerName, doc.warehouse, doc.invoiceNo, doc.due, doc.paid,
                    doc.discount, doc.handler, doc.remark, Codes::CkKind::Sale, doc.settlement,
                    QStringLiteral("销售:[%1]收款于[%2]%3元").arg(doc.settlement, doc.partnerName, doc.paid.format(2)),
                    doc.operatorName, doc.chainId, doc.prepay, doc.heldId, doc.orderId);
        h.OpenQuery();
    });
}

QString Session::postCounterSale(Document doc)
{
    doc.settlement = QStringLiteral("现金");
    return d->post(doc, kCounterSale, [&](const QString &number, const QString &dt) {
        TMyADOQuery &h = d->stmt(QStringLiteral(
            "select p_SavePOSCK(:v0,:v1,:v2,:v3,:v4,'',cast(:v5 as numeric),cast(:v6 as numeric),cast(:v7 as numeric),"
            ":v8,:v9,cast(:v10 as int),'现金',cast(:v6 as numeric),:v11,'',cast(:v7 as numeric),cast(:v6 as numeric),0,0,0,"
            ":v12,0,:v13,'',0,0,0,'')"));
        h.setParams(number, dt, doc.partnerId, doc.partnerName, doc.warehouse, doc.due, doc.paid, doc.discount, doc.handler,
                    Codes::Ztsm::PosSale.toString(), Codes::CkKind::Sale,
                    QStringLiteral("POS销售:[现金:%1;]").arg(doc.paid.format(2)), doc.operatorName, doc.chainId);
        h.OpenQuery();
    });
}

QList<int> LinesNeedingCost(const Document &d, const QString &conn)
{
    QStringList goods;
    for (const Line &l : d.lines) goods << l.goods;
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select p.P_ID from PartBasic p where p.P_ID = any(cast(:v0 as varchar[])) and p.P_Costing = :v1"
                             " and not exists (select 1 from Stock s where s.P_ID = p.P_ID and s.W_Name = :v2)"));
    q.setParams(arrayLiteral(goods), Codes::Costing::Manual.toString(), d.warehouse);
    q.OpenQuery();
    QStringList needing;
    for (; !q.Eof(); q.Next()) needing << q.Fields(0).AsString();
    QList<int> lines;
    for (int i = 0; i < d.lines.size(); ++i)
        if (needing.removeOne(d.lines[i].goods)) lines << i;
    return lines;
}

QString postPurchase(Document d, const QString &conn) { return Session(conn).postPurchase(std::move(d)); }
QString postPurchaseReturn(Document d, const QString &conn) { return Session(conn).postPurchaseReturn(std::move(d)); }
QString postSale(Document d, const QString &conn) { return Session(conn).postSale(std::move(d)); }
QString postCounterSale(Document d, const QString &conn) { return Session(conn).postCounterSale(std::move(d)); }
}
