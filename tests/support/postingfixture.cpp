#include "tests/support/postingfixture.h"
#include "core/myadoquery.h"
#include "core/rmohelper.h"
#include "core/numbering.h"
#include "core/stockcosting.h"
#include <QFile>
#include <QMap>
#include <QTime>
#include <map>
#include <memory>

namespace PostingFixture {

static const char *kObjects[] = {
    "p_S_Stock", "p_Insert_Stock", "p_Update_Stock", "p_Insert_StockSP", "p_SaveRK", "p_SaveCK", "p_SavePOSCK",
    "p_UpdataStock", "p_GetBcjf", "p_Getid", "p_S_StockSL", "p_S_StockKbSL", "p_S_MinimumPrice", "p_PurchasePrice",
    "p_SaveDJ", "p_Getdqje", "insert_CK_dqje", "update_CK_dqje", "insert_RK_dqje", "update_RK_dqje",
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
                             " to_regproc('p_savedj') is not null and to_regproc('p_claimnumber') is not null"));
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
struct GoodsRow {
    QString name, unit, auxUnit, costing;
    int unitConnec = 0, kcSp = 0, tc = 0;
    Currency tcMoney;
};

// The line in base units: quantity and price (4 decimals).
void toBase(const Line &l, const GoodsRow &g, Currency &q, Currency &price)
{
    if (l.auxUnit) {
        q = l.sl * int64_t(g.unitConnec);
        price = g.unitConnec == 0 ? Currency() : l.dj / Currency(g.unitConnec);
    } else {
        q = l.sl;
        price = l.dj;
    }
}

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

struct StockRow { bool found = false; Currency sl, cb; };
struct Journal {
    int zt; QString ztsm; Currency dj, sl, cb, kc, tsl, unitSl, tdj, tcje, dzl; QString unit;
};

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

    QMap<QString, GoodsRow> goods(const Document &d)
    {
        QStringList ids;
        for (const Line &l : d.lines) ids << l.goods;
        TMyADOQuery &q = stmt(QStringLiteral(
            "select P_ID, P_Name, P_Unit, P_A_Unit, P_Costing, coalesce(Unit_Connec,0), coalesce(Kc_SP,0), coalesce(tc,0),"
            " coalesce(Tc_Money,0) from PartBasic where P_ID = any(cast(:v0 as varchar[]))"));
        q.setParam(0, arrayLiteral(ids));
        q.OpenQuery();
        QMap<QString, GoodsRow> out;
        for (; !q.Eof(); q.Next())
            out.insert(q.Fields(0).AsString(), {q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString(),
                                                q.Fields(4).AsString(), q.Fields(5).AsInteger(), q.Fields(6).AsInteger(),
                                                q.Fields(7).AsInteger(), q.Fields(8).AsCurrency()});
        for (const QString &id : ids)
            if (!out.contains(id)) throw DbError(QStringLiteral("商品不存在：") + id);
        return out;
    }

    StockRow readStock(const QString &goods, const QString &warehouse)
    {
        TMyADOQuery &q = stmt(QStringLiteral("select Part_SL, Part_CB from p_S_Stock(:v0, :v1)"));
        q.setParams(goods, warehouse);
        q.OpenQuery();
        if (q.IsEmpty()) return {};
        return {true, q.Fields(0).AsCurrency(), q.Fields(1).AsCurrency()};
    }

    void writeStock(bool exists, const QString &warehouse, const QString &goods, Currency delta, Currency cost)
    {
        TMyADOQuery &q = stmt(exists ? QStringLiteral("select p_Update_Stock(:v0, :v1, cast(:v2 as numeric), cast(:v3 as numeric))")
                                     : QStringLiteral("select p_Insert_Stock(:v0, :v1, cast(:v2 as numeric), cast(:v3 as numeric))"));
        q.setParams(warehouse, goods, delta, cost);
        q.OpenQuery();
    }

    Currency consume(const QString &goods, const QString &warehouse, Currency qty, bool counter)
    {
        TMyADOQuery &q = stmt(QStringLiteral("select p_FifoConsume(:v0, :v1, cast(:v2 as numeric), cast(:v3 as boolean))"));
        q.setParams(goods, warehouse, qty, QString::fromLatin1(counter ? "true" : "false"));
        q.OpenQuery();
        return q.Fields(0).AsCurrency();
    }

    void writeJournal(const Document &d, const QString &number, const QString &dateTime, const QString &goods, const Journal &j)
    {
        TMyADOQuery &q = stmt(QStringLiteral(
            "select p_Insert_StockSP(:v0, :v1, :v2, :v3, cast(:v4 as numeric), cast(:v5 as numeric), cast(:v6 as numeric),"
            " :v7, :v8, :v9, :v10, '', :v11, :v12, :v13, cast(:v14 as numeric), '', :v15, '', '',"
            " cast(:v16 as numeric), cast(:v17 as numeric), '', cast(:v18 as numeric), cast(:v19 as numeric), cast(:v20 as numeric))"));
        q.setParams(number, j.zt, j.ztsm, goods, j.dj, j.sl, j.cb, dateTime, d.operatorName, d.warehouse, d.partnerName,
                    d.settlement, d.partnerId, d.handler, j.kc, j.unit, j.tsl, j.unitSl, j.tdj, j.tcje, j.dzl);
        q.OpenQuery();
    }

    // The work lines of the document, as the form writes them while it is edited (one
    // statement for all lines).
    void insertWorkLines(const Document &d, const QMap<QString, GoodsRow> &goods)
    {
        QStringList ids, sl, dj, dzl, units;
        for (const Line &l : d.lines) {
            const GoodsRow &g = goods[l.goods];
            ids << l.goods;
            sl << l.sl.toSqlText();
            dj << l.dj.toSqlText();
            dzl << l.dzl.toSqlText();
            units << (l.auxUnit ? g.auxUnit : g.unit);
        }
        TMyADOQuery &q = stmt(QStringLiteral(
            "insert into T_Table (id, P_ID, SL, DJ, dzl, U_Name, T_P_Unit)"
            " select :v0, p, s, j, z, :v1, u from unnest(cast(:v2 as varchar[]), cast(:v3 as numeric[]), cast(:v4 as numeric[]),"
            " cast(:v5 as numeric[]), cast(:v6 as varchar[])) with ordinality as t(p, s, j, z, u, n) order by n"));
        q.setParams(d.number, d.operatorName, arrayLiteral(ids), arrayLiteral(sl), arrayLiteral(dj), arrayLiteral(dzl),
                    arrayLiteral(units));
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

    void dropWorkLines(const QString &number)
    {
        TMyADOQuery &q = stmt(QStringLiteral("delete from T_Table where id=:v0"));
        q.setParam(0, number);
        q.ExecQuery();
    }

    // Takes the document's number inside the transaction: the one given or the next
    // free one; the work lines follow a number that another save took meanwhile.
    QString claim(const QString &number)
    {
        TMyADOQuery &q = stmt(QStringLiteral("select p_ClaimNumber(:v0)"));
        q.setParam(0, number);
        q.OpenQuery();
        const QString n = q.Fields(0).AsString();
        if (n.isEmpty()) throw DbError(QStringLiteral("该操作员当天的单据号已用完（9999），不能再保存单据。"));
        if (n != number) {
            TMyADOQuery &m = stmt(QStringLiteral("update T_Table set id=:v0 where id=:v1"));
            m.setParams(n, number);
            m.ExecQuery();
        }
        return n;
    }

    // Stock check of an outgoing document before its transaction.
    void checkShortage(const Document &d)
    {
        if (d.allowNegative) return;
        TMyADOQuery &q = stmt(QStringLiteral("select P_ID, Part_SL, tsl from p_S_StockSL(:v0, :v1)"));
        q.setParams(d.number, d.warehouse);
        q.OpenQuery();
        if (q.IsEmpty()) return;
        QString list;
        for (; !q.Eof(); q.Next())
            list += QStringLiteral("商品编码：%1  库存数量：%2  销售数量：%3\r")
                        .arg(q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString());
        throw PostingRefused(QStringLiteral("下列商品库存数量小于销售数量。\r") + list);
    }

    template <typename Body> QString post(Document &d, bool outgoing, Body body)
    {
        const QMap<QString, GoodsRow> goods = this->goods(d);
        insertWorkLines(d, goods);
        TRmoHelper h(conn);
        try {
            if (outgoing) checkShortage(d);
            h.BeginTrans();
            const QString number = claim(d.number);
            body(number, goods, d.date.toString(QStringLiteral("yyyy-MM-dd")) + timeText());
            h.CommitTrans();
            return number;
        } catch (...) {
            h.RollbackTrans();
            dropWorkLines(d.number);
            throw;
        }
    }

    // One outgoing line of a sale or counter sale; returns the line's cost per line unit.
    Currency issueLine(const Document &d, const Line &l, const GoodsRow &g, Currency q, Currency n, Currency &k, bool counter)
    {
        if (g.kcSp != 0) return {};
        const StockRow s = readStock(l.goods, d.warehouse);
        k = s.sl;
        if (!d.allowNegative && q > k)
            throw PostingRefused(QStringLiteral("[%1]库存数量小于销售数量。").arg(g.name));
        if (g.costing == Fifo && q > k)
            throw PostingRefused(QStringLiteral("[%1]使用的是先进先出法，库存数量小于销售数量不能继续操作。").arg(g.name));
        Currency c = s.found ? s.cb : n;
        writeStock(s.found, d.warehouse, l.goods, -q, c);
        if (l.auxUnit) c = c * int64_t(g.unitConnec);
        if (g.costing == Fifo && q != Currency()) {
            const Currency total = consume(l.goods, d.warehouse, q, counter);
            const Currency per = counter || l.auxUnit ? l.sl : q;
            c = per == Currency() ? Currency() : total / per;
        }
        return c;
    }
};

Session::Session(const QString &conn) : d(std::make_unique<Impl>()) { d->conn = conn; }
Session::~Session() = default;

QString Session::postPurchase(Document doc)
{
    if (doc.number.isEmpty())
        doc.number = Numbering::NextSequenceNumber(QStringLiteral("RK"), 2, doc.date, doc.operatorName, doc.operatorCode, d->conn);
    return d->post(doc, false, [&](const QString &number, const QMap<QString, GoodsRow> &goods, const QString &dt) {
        for (const Line &l : doc.lines) {
            const GoodsRow &g = goods[l.goods];
            Currency q, price;
            toBase(l, g, q, price);
            const StockRow s = d->readStock(l.goods, doc.warehouse);
            Currency cost = price;
            if (s.found && g.costing == Average) {
                const Currency zje = (l.sl * l.dj * l.dzl).abs();
                const Currency den = q.abs() + s.sl.abs();
                cost = den == Currency() ? Currency() : (zje + s.cb * s.sl.abs()) / den;
            } else if (s.found && g.costing == Manual) {
                cost = s.cb;
            }
            d->writeStock(s.found, doc.warehouse, l.goods, q, cost);
            d->writeJournal(doc, number, dt, l.goods,
                            {2, QStringLiteral("商品进货"), l.dj, l.sl, cost, s.sl + q, q, q, price, Currency(), Currency(1),
                             l.auxUnit ? g.auxUnit : g.unit});
        }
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
    return d->post(doc, true, [&](const QString &number, const QMap<QString, GoodsRow> &goods, const QString &dt) {
        for (const Line &l : doc.lines) {
            const GoodsRow &g = goods[l.goods];
            Currency q, price;
            toBase(l, g, q, price);
            const Currency n = price * l.dzl;
            Currency k;
            const Currency c = d->issueLine(doc, l, g, q, n, k, false);
            const Currency zje = l.dj * l.sl * l.dzl;
            Currency t;
            if (g.tc == 1) t = g.tcMoney * l.sl;
            else if (g.tc == 2) t = zje * g.tcMoney / Currency(100);
            else if (g.tc == 3) t = (zje - l.sl * c) * g.tcMoney / Currency(100);
            d->writeJournal(doc, number, dt, l.goods,
                            {4, QStringLiteral("商品销售"), l.dj, l.sl, c, k - q, q, q, n, t, l.dzl, l.auxUnit ? g.auxUnit : g.unit});
        }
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
    return d->post(doc, true, [&](const QString &number, const QMap<QString, GoodsRow> &goods, const QString &dt) {
        for (const Line &l : doc.lines) {
            const GoodsRow &g = goods[l.goods];
            Currency q, price;
            toBase(l, g, q, price);
            const Currency n = price * l.dzl;
            Currency k;
            const Currency c = d->issueLine(doc, l, g, q, n, k, true);
            d->writeJournal(doc, number, dt, l.goods,
                            {4, QStringLiteral("POS销售"), l.dj, l.sl, c, k - q, q, q, n, Currency(), l.dzl,
                             l.auxUnit ? g.auxUnit : g.unit});
        }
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
