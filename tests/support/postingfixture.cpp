#include "tests/support/postingfixture.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/posting/numbering.h"
#include "core/posting/stockcosting.h"
#include <QFile>
#include <QMap>
#include <QTime>
#include <map>
#include <memory>

namespace PostingFixture {

static const char *kObjects[] = {
    "p_S_Stock", "p_Insert_Stock", "p_Update_Stock", "p_Insert_StockSP", "p_SaveRK", "p_SaveCK", "p_SavePOSCK",
    "p_UpdataStock", "p_GetBcjf", "p_Getid", "p_S_StockSL", "p_S_StockKbSL", "p_S_MinimumPrice", "p_PurchasePrice",
    "p_SaveDJ", "p_PostLines", "p_Getdqje", "insert_CK_dqje", "update_CK_dqje", "insert_RK_dqje", "update_RK_dqje",
};

Currency scalar(const QString &sql, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    q.OpenQuery();
    return q.IsEmpty() ? Currency() : q.Fields(0).AsCurrency();
}

static void exec(const QString &conn, const QString &sql, const QList<QVariant> &params = {})
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    for (int i = 0; i < params.size(); ++i) q.setParam(i, params[i]);
    q.ExecQuery();
}

void installObject(const QString &name, const QString &conn)
{
    QFile f(QStringLiteral(":/sql/objects/%1.sql").arg(name));
    if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("missing object script ") + name);
    TRmoHelper h(conn);
    h.RunScript(QString::fromUtf8(f.readAll()));
}

void ensureSchema(const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select to_regclass('stockchange') is not null, to_regclass('settlement_balance') is not null,"
                             " to_regproc('p_savedj') is not null and to_regproc('p_claimnumber') is not null"
                             " and to_regproc('p_postlines') is not null"));
    q.OpenQuery();
    const bool tables = q.Fields(0).AsBoolean(), balance = q.Fields(1).AsBoolean(), objects = q.Fields(2).AsBoolean();
    if (!tables) throw DbError(QStringLiteral("the database holds no account-set tables"));
    if (!objects || !balance)
        for (const char *o : kObjects) installObject(QString::fromLatin1(o), conn);
}

void addGoods(const Goods &g, const QString &conn)
{
    exec(conn, QStringLiteral("insert into PartBasic (P_ID, P_Name, P_Unit, P_A_Unit, Unit_Connec, P_Costing, Kc_SP, tc, Tc_Money,"
                              " P_MinimumPrice, Lately_PurchasePrice, P_jf, P_jf_zt) values (:v0,:v1,:v2,:v3,:v4,:v5,:v6,:v7,:v8,:v9,0,0,0)"),
         {g.id, g.name.isEmpty() ? g.id : g.name, g.unit, g.auxUnit, g.unitConnec, g.costing, g.kcSp, g.tc,
          g.tcMoney.toVariant(), g.minimumPrice.toVariant()});
}

void addSettlement(const QString &name, Currency opening, const QString &conn)
{
    exec(conn, QStringLiteral("insert into Settlement (Settlement, S_Money, dqje) values (:v0, :v1, :v1)"), {name, opening.toVariant()});
}

void addCustomer(const QString &id, const QString &name, const QString &conn)
{
    exec(conn, QStringLiteral("insert into CustomerBasic (C_ID, C_Name, C_Money) values (:v0, :v1, 0)"), {id, name});
}

void addSupplier(const QString &id, const QString &name, const QString &conn)
{
    exec(conn, QStringLiteral("insert into ProvideBasic (Provide_id, Provide_Name, Provide_Money) values (:v0, :v1, 0)"), {id, name});
}

namespace {
// A text[] literal of the given texts, every element quoted, so any code is one element.
QString arrayLiteral(const QStringList &items)
{
    QStringList quoted;
    for (QString s : items) {
        s.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        quoted << u'"' + s + u'"';
    }
    return u'{' + quoted.join(u',') + u'}';
}

QString timeText() { return QTime::currentTime().toString(QStringLiteral(" HH:mm:ss")); }
} // namespace

// Prepared statements of one connection, kept for the session's life so that every
// procedure call is one round trip.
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
        QStringList ids, sl, dj, dzl, aux;
        for (const Line &l : d.lines) {
            ids << l.goods;
            sl << l.sl.toSqlText();
            dj << l.dj.toSqlText();
            dzl << l.dzl.toSqlText();
            aux << QString::fromLatin1(l.auxUnit ? "true" : "false");
        }
        TMyADOQuery &q = stmt(QStringLiteral(
            "insert into T_Table (id, P_ID, SL, DJ, dzl, U_Name, T_P_Unit)"
            " select :v0, t.p, t.s, t.j, t.z, :v1, case when t.a then g.P_A_Unit else g.P_Unit end"
            " from unnest(cast(:v2 as varchar[]), cast(:v3 as numeric[]), cast(:v4 as numeric[]), cast(:v5 as numeric[]),"
            " cast(:v6 as boolean[])) with ordinality as t(p, s, j, z, a, n) left join PartBasic g on g.P_ID = t.p order by t.n"));
        q.setParams(number, d.operatorName, arrayLiteral(ids), arrayLiteral(sl), arrayLiteral(dj), arrayLiteral(dzl),
                    arrayLiteral(aux));
        q.ExecQuery();
    }

    // The next counter sheet number of the operator and day (online serials).
    QString counterSheetNo(const Document &d)
    {
        TMyADOQuery &q = stmt(QStringLiteral(
            "select max(right(id,4)) from PJ_CK where left(Date_Time,10)=:v0 and Dj_zt=1 and U_Name=:v1"
            " and left(id,2)='LS' and right(id,4)<'5000'"));
        q.setParams(d.date.toString(QStringLiteral("yyyy-MM-dd")), d.operatorName);
        q.OpenQuery();
        return Numbering::SequenceNumber(QStringLiteral("LS"), d.date, d.operatorCode, q.Fields(0).AsString().toInt() + 1);
    }

    // Takes the document's number inside the transaction: the one given or the next
    // free one when another save took it meanwhile.
    QString claim(const QString &number)
    {
        TMyADOQuery &q = stmt(QStringLiteral("select p_ClaimNumber(:v0)"));
        q.setParam(0, number);
        q.OpenQuery();
        const QString n = q.Fields(0).AsString();
        if (n.isEmpty()) throw DbError(QStringLiteral("该操作员当天的单据号已用完（9999），不能再保存单据。"));
        return n;
    }

    // Every line of the document in one call: stock, cost, first-in first-out layers and
    // journal rows; an outgoing document is checked against the stock first.
    void postLines(const Document &d, const QString &number, const QString &dt, int zt, const QString &ztsm, bool counter)
    {
        TMyADOQuery &q = stmt(QStringLiteral(
            "select p_PostLines(:v0, cast(:v1 as int), :v2, :v3, :v4, :v5, :v6, :v7, :v8, :v9,"
            " cast(:v10 as boolean), cast(:v11 as boolean))"));
        q.setParams(number, zt, ztsm, dt, d.operatorName, d.warehouse, d.partnerName, d.settlement, d.partnerId, d.handler,
                    QString::fromLatin1(d.allowNegative ? "true" : "false"), QString::fromLatin1(counter ? "true" : "false"));
        q.OpenQuery();
    }

    // One transaction: the number, the work lines, the lines' postings, the head.
    // A refusal of the lines (state KV001) comes back as PostingRefused.
    template <typename Head> QString post(Document &d, int zt, const QString &ztsm, bool counter, Head head)
    {
        TRmoHelper h(conn);
        const QString dt = d.date.toString(QStringLiteral("yyyy-MM-dd")) + timeText();
        h.BeginTrans();
        try {
            const QString number = claim(d.number);
            insertWorkLines(d, number);
            postLines(d, number, dt, zt, ztsm, counter);
            head(number, dt);
            h.CommitTrans();
            return number;
        } catch (const DbError &e) {
            h.RollbackTrans();
            if (e.sqlState() == QLatin1String("KV001")) throw PostingRefused(e.message());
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
    if (doc.number.isEmpty())
        doc.number = Numbering::NextSequenceNumber(QStringLiteral("RK"), 2, doc.date, doc.operatorName, doc.operatorCode, d->conn);
    return d->post(doc, 2, QStringLiteral("商品进货"), false, [&](const QString &number, const QString &dt) {
        TMyADOQuery &h = d->stmt(QStringLiteral(
            "select p_SaveRK(:v0,:v1,:v2,:v3,:v4,'',cast(:v5 as numeric),cast(:v6 as numeric),cast(:v7 as numeric),"
            ":v8,'',1,:v9,cast(:v6 as numeric),:v10,cast(:v7 as numeric),:v11,'','',cast(:v12 as numeric),'','')"));
        h.setParams(number, dt, doc.partnerId, doc.partnerName, doc.warehouse, doc.due, doc.paid, doc.discount, doc.handler,
                    doc.settlement, QStringLiteral("进货:[%1]付款给[%2]%3元").arg(doc.settlement, doc.partnerName, doc.paid.format(2)),
                    doc.operatorName, doc.prepay);
        h.OpenQuery();
    });
}

QString Session::postSale(Document doc)
{
    if (doc.number.isEmpty())
        doc.number = Numbering::NextSequenceNumber(QStringLiteral("CK"), 4, doc.date, doc.operatorName, doc.operatorCode, d->conn);
    return d->post(doc, 4, QStringLiteral("商品销售"), false, [&](const QString &number, const QString &dt) {
        TMyADOQuery &h = d->stmt(QStringLiteral(
            "select p_SaveCK(:v0,:v1,:v2,:v3,:v4,'',cast(:v5 as numeric),cast(:v6 as numeric),cast(:v7 as numeric),"
            ":v8,'',1,:v9,cast(:v6 as numeric),:v10,'',cast(:v7 as numeric),cast(:v6 as numeric),0,0,0,:v11,0,'','',"
            "cast(:v12 as numeric),'','')"));
        h.setParams(number, dt, doc.partnerId, doc.partnerName, doc.warehouse, doc.due, doc.paid, doc.discount, doc.handler,
                    doc.settlement, QStringLiteral("销售:[%1]收款于[%2]%3元").arg(doc.settlement, doc.partnerName, doc.paid.format(2)),
                    doc.operatorName, doc.prepay);
        h.OpenQuery();
    });
}

QString Session::postCounterSale(Document doc)
{
    if (doc.number.isEmpty()) doc.number = d->counterSheetNo(doc);
    doc.settlement = QStringLiteral("现金");
    return d->post(doc, 4, QStringLiteral("POS销售"), true, [&](const QString &number, const QString &dt) {
        TMyADOQuery &h = d->stmt(QStringLiteral(
            "select p_SavePOSCK(:v0,:v1,:v2,:v3,:v4,'',cast(:v5 as numeric),cast(:v6 as numeric),cast(:v7 as numeric),"
            ":v8,'POS销售',1,'现金',cast(:v6 as numeric),:v9,'',cast(:v7 as numeric),cast(:v6 as numeric),0,0,0,:v10,0,'','',"
            "0,0,0,'')"));
        h.setParams(number, dt, doc.partnerId, doc.partnerName, doc.warehouse, doc.due, doc.paid, doc.discount, doc.handler,
                    QStringLiteral("POS销售:[现金:%1;]").arg(doc.paid.format(2)), doc.operatorName);
        h.OpenQuery();
    });
}

QString postPurchase(Document d, const QString &conn) { return Session(conn).postPurchase(std::move(d)); }
QString postSale(Document d, const QString &conn) { return Session(conn).postSale(std::move(d)); }
QString postCounterSale(Document d, const QString &conn) { return Session(conn).postCounterSale(std::move(d)); }

Currency stockOf(const QString &goods, const QString &warehouse, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select coalesce(sum(Part_SL),0) from Stock where P_ID=:v0 and W_Name=:v1"));
    q.setParams(goods, warehouse);
    q.OpenQuery();
    return q.Fields(0).AsCurrency();
}

Currency movementSum(const QString &goods, const QString &warehouse, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select coalesce(sum(case when Zt in (1,2,5,8,10,12,13) then abs(Unit_SL)"
                             " when Zt = 4 then -Unit_SL else -abs(Unit_SL) end),0) from StockChange where P_ID=:v0 and W_Name=:v1"));
    q.setParams(goods, warehouse);
    q.OpenQuery();
    return q.Fields(0).AsCurrency();
}

Currency openLayers(const QString &goods, const QString &warehouse, const QString &conn)
{
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select coalesce(sum(t_sl),0) from StockChange where P_ID=:v0 and W_Name=:v1 and t_sl>0"
                             " and Zt in (1,2,5,8,10,12)"));
    q.setParams(goods, warehouse);
    q.OpenQuery();
    return q.Fields(0).AsCurrency();
}

int badLayers(const QString &conn)
{
    return int(scalar(QStringLiteral("select count(*) from StockChange where Zt in (1,2,5,8,10,12)"
                                     " and (t_sl < 0 or t_sl > abs(Unit_SL))"), conn).toDouble());
}
}
