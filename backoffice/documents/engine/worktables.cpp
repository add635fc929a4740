#include "backoffice/documents/engine/worktables.h"
#include "core/db/keptstatements.h"
#include "core/base/codes.h"
#include "core/base/engineerror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include <QSet>
#include <QSqlDatabase>

namespace WorkTables {
namespace {

QVariant money(Currency c) { return c.toVariant(); }

int exec(const QString &conn, const QString &sql, const QVariantList &params = {})
{
    return DMx::ExeSQL(sql, params, conn);
}

// Runs `body` in one transaction on the connection: committed when it returns,
// rolled back when it throws.
template <typename F>
auto inTransaction(const QString &conn, F body)
{
    TRmoHelper h(conn);
    TransactionGuard g(h);
    if constexpr (std::is_void_v<decltype(body())>) {
        body();
        g.commit();
    } else {
        auto r = body();
        g.commit();
        return r;
    }
}

// Locks the rows of a held document or order and refuses one without an open row.
void lockOpenHeld(const QString &conn, const QString &id)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select SaveZT from TempSheet where id = :v0 for update"), {id});
    bool open = false;
    for (; !q.Eof(); q.Next())
        if (q.Fields(0).AsInteger() == Codes::SaveZt::Open) open = true;
    if (!open) throw Refusal(EngineError::Code::HeldClosed);
}

// Refuses a posted document that a return was posted from (its head locked meanwhile).
void lockNotReturned(const QString &conn, Source source, const QString &id)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, source == Source::PostedPurchase
                        ? QStringLiteral("select coalesce(TH_Zt, 0) from PJ_RK where id = :v0 for update")
                        : QStringLiteral("select coalesce(TH_Zt, 0) from PJ_CK where id = :v0 for update"),
                 {id});
    if (!q.Eof() && q.Fields(0).AsInteger() == 1) throw Refusal(EngineError::Code::AlreadyReturned);
}

// Replaces the document's lines by the operator's chosen lines of `sourceId`;
// `noteSuffix` is appended to each line note, `withRate` keeps the discount rates.
void replaceByChosen(const QString &conn, const QString &user, const QString &sheetId, const QString &sourceId,
                     bool withRate, const QString &noteSuffix)
{
    exec(conn, QStringLiteral("delete from T_Table where id = :v0"), {sheetId});
    exec(conn, QStringLiteral(
             "insert into T_Table (id, P_ID, SL, DJ, U_Name, bz, T_P_Unit, T_P_Tm, Useful_Life, dzl)"
             " select :v0::text, o.P_ID, o.t_sl, o.DJ, :v1::text, coalesce(o.bz, '') || :v3::text, o.T_P_Unit, o.T_P_Tm,"
             "  o.Useful_Life, case when :v4::int = 1 then coalesce(o.dzl, 1) else 1 end"
             " from T_OpenTempSP o where o.id = :v2::text and o.U_Name = :v1::text and o.Select_zt = 1 and coalesce(o.t_sl, 0) <> 0"
             " order by o.Auto_ID"),
         {sheetId, user, sourceId, noteSuffix, withRate ? 1 : 0});
}
} // namespace

void newDocument(const QString &previousNumber, const QString &conn)
{
    exec(conn, QStringLiteral("select p_Delete_T_Table(:v0)"), {previousNumber});
}

int stage(Side side, const QString &sheetId, const QString &user, const StagedLine &l, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral(
                        "insert into T_Table1 (id, P_ID, dj, sl, U_Name, bz, T_P_Unit, T_P_Tm, Useful_Life, Part_SL, dzl)"
                        " values (:v0, :v1, :v2, :v3, :v4, :v5, :v6, :v7, :v8, :v9, :v10) returning Auto_ID"),
                 {sheetId, l.goods, money(l.dj), money(l.sl), user, l.bz, l.unit, l.barcode,
                  side == Side::Purchase ? QVariant(l.usefulLife) : QVariant(QString()),
                  side == Side::Stock ? money(l.partSl) : QVariant(),
                  side == Side::Sales || side == Side::Repair ? money(l.dzl) : money(Currency(1))});
    return q.Fields(0).AsInteger();
}

void setStaged(int autoId, StagedField field, Currency value, const QString &conn)
{
    static const char *const columns[] = {"dj", "sl", "dzl"};
    exec(conn, QStringLiteral("update T_Table1 set %1 = :v0 where Auto_ID = :v1").arg(QLatin1String(columns[int(field)])),
         {money(value), autoId});
}

void deleteStaged(int autoId, const QString &conn)
{
    exec(conn, QStringLiteral("delete from T_Table1 where Auto_ID = :v0"), {autoId});
}

int stagedCount(const QString &sheetId, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select count(*) from T_Table1 where id = :v0"), {sheetId});
    return q.Fields(0).AsInteger();
}

void savePicker(Side side, const QString &sheetId, bool negate, const QString &conn)
{
    inTransaction(conn, [&] {
        switch (side) {
        case Side::Purchase:
            exec(conn, QStringLiteral("select p_S_Table(:v0)"), {sheetId});
            return;
        case Side::Stock:
            exec(conn, QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, U_Name, bz, T_P_Unit, T_P_Tm, Part_SL)"
                                      " select id, P_ID, sl, dj, U_Name, bz, T_P_Unit, T_P_Tm, Part_SL from T_Table1"
                                      " where id = :v0 order by Auto_ID"),
                 {sheetId});
            break;
        case Side::Sales:
        case Side::Repair:
            exec(conn, QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, U_Name, bz, T_P_Unit, T_P_Tm, dzl, Replace_ZT)"
                                      " select id, P_ID, case when :v1 = 1 then -sl else sl end, dj, U_Name, bz, T_P_Unit,"
                                      "  T_P_Tm, coalesce(dzl, 1), 1 from T_Table1 where id = :v0 order by Auto_ID"),
                 {sheetId, negate ? 1 : 0});
            break;
        }
        exec(conn, QStringLiteral("delete from T_Table1 where id = :v0"), {sheetId});
    });
}

void discardPicker(const QString &sheetId, const QString &conn)
{
    exec(conn, QStringLiteral("delete from T_Table1 where id = :v0"), {sheetId});
}

void clearUser(const QString &user, bool alsoPicker, const QString &conn)
{
    exec(conn, QStringLiteral("delete from T_Table where U_Name = :v0"), {user});
    if (alsoPicker) exec(conn, QStringLiteral("delete from T_Table1 where U_Name = :v0"), {user});
}

QList<BarcodeHit> lookupBarcode(const QString &barcode, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select * from p_S_SpTm(:v0)"), {barcode});
    QList<BarcodeHit> out;
    for (; !q.Eof(); q.Next()) {
        BarcodeHit h;
        h.goods = q.FieldByName(QStringLiteral("P_ID")).AsString();
        h.name = q.FieldByName(QStringLiteral("P_Name")).AsString();
        h.mainUnit = q.FieldByName(QStringLiteral("P_Unit")).AsString();
        h.auxUnit = q.FieldByName(QStringLiteral("P_A_Unit")).AsString();
        h.mainBarcode = q.FieldByName(QStringLiteral("P_Tm")).AsString();
        h.auxBarcode = q.FieldByName(QStringLiteral("P_Tm1")).AsString();
        h.spec = q.FieldByName(QStringLiteral("P_Type")).AsString();
        h.model = q.FieldByName(QStringLiteral("P_Brand")).AsString();
        h.unitConnec = q.FieldByName(QStringLiteral("Unit_Connec")).AsInteger();
        h.lately = q.FieldByName(QStringLiteral("Lately_PurchasePrice")).AsCurrency();
        h.retail = q.FieldByName(QStringLiteral("P_RetailPrice")).AsCurrency();
        h.usefulLife = q.FieldByName(QStringLiteral("P_Useful_Life")).AsInteger();
        h.stockKept = q.FieldByName(QStringLiteral("Kc_SP")).AsInteger() == 0;
        h.auxScanned = h.mainBarcode != barcode && h.auxBarcode == barcode;
        out << h;
    }
    return out;
}

// Runs at every line entered or scanned: kept prepared on the connection, so a line
// costs one execute instead of a prepare and its planning each time.
void insertLine(const QString &sheetId, const QString &user, const DocLines::Line &l, const QString &conn)
{
    DMx::OpenKept(QStringLiteral("select p_Insert_Table(:v0, :v1, :v2, :v3, :v4, :v5, :v6, :v7, :v8, :v9)"),
                  {sheetId, l.goods, money(l.sl), money(l.dj), user, l.bz, l.unit, l.barcode, l.usefulLife, money(l.dzl)}, conn);
}

void changeLine(const DocLines::Line &l, const QString &conn)
{
    exec(conn, QStringLiteral("update T_Table set DJ = :v0, SL = :v1, T_P_Unit = :v2, T_P_Tm = :v3, dzl = :v4, bz = :v5"
                              " where Auto_ID = :v6"),
         {money(l.dj), money(l.sl), l.unit, l.barcode, money(l.dzl), l.bz, l.autoId});
}

void deleteLine(int autoId, const QString &conn)
{
    exec(conn, QStringLiteral("delete from T_Table where Auto_ID = :v0"), {autoId});
}

void moveLines(const QString &from, const QString &to, const QString &conn)
{
    exec(conn, QStringLiteral("update T_Table set id = :v1 where id = :v0"), {from, to});
}

void setRateOfAll(const QString &sheetId, Currency rate, const QString &conn)
{
    exec(conn, QStringLiteral("update T_Table set dzl = :v0 where id = :v1"), {money(rate), sheetId});
}

void appendLines(const QString &sheetId, const QString &user, const QString &note, const QList<DocLines::Line> &lines,
                 const QString &conn)
{
    if (lines.isEmpty()) return;
    QStringList goods, units, barcodes, prices, quantities;
    for (const DocLines::Line &l : lines) {
        goods << l.goods;
        units << l.unit;
        barcodes << l.barcode;
        prices << l.dj.toSqlText();
        quantities << l.sl.toSqlText();
    }
    // one statement: the lines keep their order in their Auto_ID
    exec(conn, QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, U_Name, bz, T_P_Unit, T_P_Tm, Useful_Life)"
                              " select :v0, x.g, x.s::numeric, x.d::numeric, :v1, :v2, x.u, x.t, ''"
                              " from unnest(:v3::text[], :v4::text[], :v5::text[], :v6::text[], :v7::text[])"
                              "   with ordinality x(g, s, d, u, t, n) order by x.n"),
         {sheetId, user, note, DMx::TextArray(goods), DMx::TextArray(quantities), DMx::TextArray(prices),
          DMx::TextArray(units), DMx::TextArray(barcodes)});
}

int copyHeld(const QString &heldId, int kind, const QString &sheetId, const QString &user, bool onlyOpen,
             const QString &conn)
{
    return DMx::ExeSQL(QStringLiteral(
                           "insert into T_Table (id, P_ID, SL, DJ, U_Name, bz, T_P_Unit, T_P_Tm, Useful_Life, dzl)"
                           " select :v2::text, P_ID, sl, dj, :v3::text, bz, T_P_Unit, T_P_Tm, Useful_Life, coalesce(dzl, 1)"
                           " from TempSheet where id = :v0 and zt = :v1 and (:v4 = 0 or coalesce(sl, 0) > 0) order by ctid"),
                       {heldId, kind, sheetId, user, onlyOpen ? 1 : 0}, conn);
}

void setPriceOfGoods(const QString &sheetId, const QString &goods, Currency price, const QString &conn)
{
    // per main unit: an auxiliary-unit line takes it times its factor
    exec(conn, QStringLiteral("update T_Table t set DJ = case when coalesce(t.T_P_Unit, '') <> coalesce(g.P_Unit, '')"
                              " then cast(:v0 as numeric) * coalesce(g.Unit_Connec, 0) else cast(:v0 as numeric) end"
                              " from PartBasic g where g.P_ID = t.P_ID and t.id = :v1 and t.P_ID = :v2"),
         {money(price), sheetId, goods});
}

DocLines::GoodsPrices goodsPrices(const QString &goods, const QString &conn)
{
    DocLines::GoodsPrices p;
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select Lately_PurchasePrice, P_PurchasePrice1, P_PurchasePrice2, P_PurchasePrice3, P_TradePrice1,"
                                   " P_TradePrice2, P_TradePrice3, P_RetailPrice, P_A_TradePrice from PartBasic where P_ID=:v0"),
                 {goods});
    if (!q.Eof()) {
        p.lately = q.Fields(0).AsCurrency();
        p.plan1 = q.Fields(1).AsCurrency();
        p.plan2 = q.Fields(2).AsCurrency();
        p.plan3 = q.Fields(3).AsCurrency();
        p.trade1 = q.Fields(4).AsCurrency();
        p.trade2 = q.Fields(5).AsCurrency();
        p.trade3 = q.Fields(6).AsCurrency();
        p.retail = q.Fields(7).AsCurrency();
        p.auxTrade = q.Fields(8).AsCurrency();
    }
    return p;
}

std::optional<QString> unitBarcode(const QString &goods, bool auxiliary, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select P_Tm, P_Tm1 from PartBasic where P_ID=:v0"), {goods});
    if (q.Eof()) return std::nullopt;
    return q.Fields(auxiliary ? 1 : 0).AsString();
}

QList<DocLines::Line> lines(const QString &sheetId, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select * from p_OpenSpxx(:v0)"), {sheetId});
    const DocLines::LineFields fields(q.FieldNames());
    QList<DocLines::Line> out;
    for (; !q.Eof(); q.Next()) out << fields.line(q);
    return out;
}

QString hold(const QString &sheetId, const HeldHead &h, const QString &heldId, const QString &orderId,
             const QDateTime &now, const QString &conn)
{
    return inTransaction(conn, [&] {
        QString id = heldId;
        if (id.isEmpty()) {
            // Serialise the choice of new held ids until this transaction ends, then
            // take the first second whose id no held document carries.
            exec(conn, QStringLiteral("select pg_advisory_xact_lock(1263944515, hashtext('TempSheet.T-'))"));
            const QString day = QDate::fromString(h.date.left(10), QStringLiteral("yyyy-MM-dd")).isValid()
                                    ? h.date.left(10).remove(u'-')
                                    : now.toString(QStringLiteral("yyyyMMdd"));
            QTime t = now.time();
            for (int i = 0; i < 86400; ++i, t = t.addSecs(1)) {
                const QString candidate = QStringLiteral("T-") + day + t.toString(QStringLiteral("hhmmss"));
                TMyADOQuery q(conn);
                DMx::OpenSQL(q, QStringLiteral("select 1 from TempSheet where id = :v0 limit 1"), {candidate});
                if (q.Eof()) { id = candidate; break; }
            }
            if (id.isEmpty()) throw DbError(QStringLiteral("no free held-document id on ") + day);
        }
        exec(conn, QStringLiteral("select p_SaveTemp(:v0, :v1, :v2, :v3, :v4, :v5, :v6, :v7, :v8, :v9, :v10, :v11, :v12, :v13)"),
             {sheetId, h.warehouse, h.partnerId, h.partnerName, h.date, h.invoiceNo, h.handler, h.kind, h.chainId, h.jhrq,
              money(h.yfje), h.settlement, id, h.note});
        if (!orderId.isEmpty())
            exec(conn, QStringLiteral("update TempSheet set SaveZT = :v1 where id = :v0"), {orderId, Codes::SaveZt::TakenOver});
        return id;
    });
}

int prepareOpen(Source source, const QString &sourceId, const QString &user, const QString &conn)
{
    return inTransaction(conn, [&] {
        exec(conn, QStringLiteral("delete from T_OpenTempSP where U_Name = :v0"), {user});
        switch (source) {
        case Source::Held:
        case Source::Order: {
            lockOpenHeld(conn, sourceId);
            const bool held = source == Source::Held;
            return exec(conn, QStringLiteral(
                "insert into T_OpenTempSP (id, P_ID, T_P_Unit, T_P_Tm, SL, DJ, dzl, ZE, W_Name, WX_ZT, Personnel_Name,"
                " Provide_id, Provide_Name, Date_Time, InvoiceNO, zt, SaveZT, bz, U_Name, Useful_Life, Chain_ID, JhRQ, YFJE,"
                " Settlement, t_sl, dj_bz, Select_zt)"
                " select s.id, s.P_ID, s.T_P_Unit, s.T_P_Tm, %1, s.dj, coalesce(s.dzl, 1), s.ze, s.W_Name, s.wx_zt,"
                "  s.Personnel_Name, s.Provide_id, s.Provide_Name, s.Date_Time, s.InvoiceNO, s.zt, s.SaveZT, s.bz, :v1,"
                "  s.Useful_Life, s.Chain_ID, s.JhRQ, s.YFJE, s.Settlement, %1, s.dj_bz, 1"
                " from TempSheet s where s.id = :v0 and coalesce(s.sl, 0) <> 0 order by s.ctid")
                .arg(held ? QStringLiteral("abs(s.sl)") : QStringLiteral("s.sl")), {sourceId, user});
        }
        case Source::PostedPurchase:
        case Source::PostedSale:
            lockNotReturned(conn, source, sourceId);
            return exec(conn, QStringLiteral(
                "insert into T_OpenTempSP (id, P_ID, T_P_Unit, T_P_Tm, SL, DJ, dzl, ZE, W_Name, WX_ZT, Personnel_Name,"
                " Provide_id, Provide_Name, Date_Time, InvoiceNO, zt, SaveZT, bz, U_Name, Useful_Life, Chain_ID, JhRQ, YFJE,"
                " Settlement, t_sl, dj_bz, Select_zt)"
                " select c.id, c.P_ID, c.T_P_Unit, c.T_P_Tm, c.Sl, c.Dj, coalesce(c.dzl, 1), c.ze, c.W_Name, c.wx_zt,"
                "  c.Personnel_Name, c.DW_ID, c.DW_Name, c.Date_Time, c.InvoiceNO, c.Zt, 0, c.bz, :v1, c.Useful_Life,"
                "  c.Chain_ID, '', 0, c.Settlement, c.Sl, '', 1"
                " from StockChange c where c.id = :v0 and c.Zt = :v2 order by c.Auto_ID"),
                {sourceId, user, source == Source::PostedPurchase ? 2 : 4});
        }
        return 0;
    });
}

void setChosen(int autoId, bool chosen, const QString &conn)
{
    if (chosen)
        exec(conn, QStringLiteral("update T_OpenTempSP set Select_zt = 1 where Auto_ID = :v0"), {autoId});
    else
        exec(conn, QStringLiteral("update T_OpenTempSP set Select_zt = 0, t_sl = SL where Auto_ID = :v0"), {autoId});
}

void setAllChosen(const QString &user, bool chosen, const QString &conn)
{
    if (chosen)
        exec(conn, QStringLiteral("update T_OpenTempSP set Select_zt = 1 where U_Name = :v0"), {user});
    else
        exec(conn, QStringLiteral("update T_OpenTempSP set Select_zt = 0, t_sl = SL where U_Name = :v0"), {user});
}

void setTakeQuantity(int autoId, Currency quantity, const QString &conn)
{
    exec(conn, QStringLiteral("update T_OpenTempSP set t_sl = :v0 where Auto_ID = :v1"), {money(quantity), autoId});
}

void takeOverHeld(const QString &user, const QString &sheetId, const QString &heldId, const QString &conn)
{
    inTransaction(conn, [&] {
        lockOpenHeld(conn, heldId);
        exec(conn, QStringLiteral("select p_S_OpenTemp(:v0, :v1, :v2)"), {user, sheetId, heldId});
    });
}

void takeOverOrder(const QString &user, const QString &sheetId, const QString &orderId, bool withRate, const QString &conn)
{
    inTransaction(conn, [&] {
        lockOpenHeld(conn, orderId);
        replaceByChosen(conn, user, sheetId, orderId, withRate, QString());
    });
}

void returnAgainst(const QString &user, const QString &sheetId, Source source, const QString &sourceId, const QString &conn)
{
    inTransaction(conn, [&] {
        lockNotReturned(conn, source, sourceId);
        replaceByChosen(conn, user, sheetId, sourceId, true, sourceId + u';');
    });
}

std::optional<HeldHeader> heldHeader(const QString &heldId, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select * from TempSheet where id = :v0 order by ctid limit 1"), {heldId});
    if (q.Eof()) return std::nullopt;
    HeldHeader h;
    h.id = heldId;
    h.warehouse = q.FieldByName(QStringLiteral("W_Name")).AsString();
    h.partnerId = q.FieldByName(QStringLiteral("Provide_id")).AsString();
    h.partnerName = q.FieldByName(QStringLiteral("Provide_Name")).AsString();
    h.date = q.FieldByName(QStringLiteral("Date_Time")).AsString();
    h.invoiceNo = q.FieldByName(QStringLiteral("InvoiceNO")).AsString();
    h.handler = q.FieldByName(QStringLiteral("Personnel_Name")).AsString();
    h.settlement = q.FieldByName(QStringLiteral("Settlement")).AsString();
    h.jhrq = q.FieldByName(QStringLiteral("JhRQ")).AsString();
    h.note = q.FieldByName(QStringLiteral("dj_bz")).AsString();
    h.yfje = q.FieldByName(QStringLiteral("YFJE")).AsCurrency();
    h.kind = q.FieldByName(QStringLiteral("zt")).AsInteger();
    h.carNo = q.FieldByName(QStringLiteral("CarNO")).AsString();
    if (q.HasField(QStringLiteral("CType"))) h.carType = q.FieldByName(QStringLiteral("CType")).AsString();
    return h;
}

void deleteHeld(const QString &heldId, std::optional<int> kind, const QString &conn)
{
    if (kind)
        exec(conn, QStringLiteral("delete from TempSheet where id = :v0 and zt = :v1"), {heldId, *kind});
    else
        exec(conn, QStringLiteral("delete from TempSheet where id = :v0"), {heldId});
}

DMx::KeptRead linesNeedingCostRead(const QString &sheetId, const QString &warehouse, bool everyInbound)
{
    return {QStringLiteral("select t.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Brand, t.DJ, t.T_P_Unit, p.Unit_Connec"
                           " from T_Table t join PartBasic p on p.P_ID = t.P_ID"
                           " where t.id = (select cast(:v0 as varchar))%1"
                           "  and not exists (select 1 from Stock s where s.P_ID = t.P_ID and s.W_Name = :v1)"
                           " order by t.Auto_ID")
                .arg(everyInbound ? QString() : QStringLiteral(" and p.P_Costing = '手工指定法'")),
            {sheetId, warehouse}};
}

namespace {
template <typename Rows> QList<CostNeed> costNeeds(Rows &q)
{
    QList<CostNeed> out;
    QSet<QString> seen;
    for (; !q.Eof(); q.Next()) {
        const QString goods = q.Fields(0).AsString();
        if (seen.contains(goods)) continue;
        seen.insert(goods);
        DocLines::Line l;
        l.unit = q.Fields(6).AsString();
        l.mainUnit = q.Fields(2).AsString();
        l.unitConnec = q.Fields(7).AsInteger();
        l.dj = q.Fields(5).AsCurrency();
        out << CostNeed{goods, q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(3).AsString(),
                        q.Fields(4).AsString(), l.basePrice()};
    }
    return out;
}
} // namespace

QList<CostNeed> linesNeedingCost(const QString &sheetId, const QString &warehouse, bool everyInbound, const QString &conn)
{
    const DMx::KeptRead r = linesNeedingCostRead(sheetId, warehouse, everyInbound);
    return costNeeds(DMx::OpenKept(r.sql, r.params, conn));
}

QList<CostNeed> linesNeedingCost(DMx::KeptRows rows) { return costNeeds(rows); }
namespace {
bool onFile(const QString &conn)
{
    return QSqlDatabase::database(conn, false).driverName() == QLatin1String("QSQLITE");
}
QVariant counterMoney(const QString &conn, Currency c) { return onFile(conn) ? QVariant(qint64(c.raw())) : money(c); }
// A sale's work lines are scratch rows that the next login clears: on the server
// their writes commit without waiting for the disk (the statement's own transaction
// only), so a scan costs no flush. Receipts and held sales commit durably.
QString lazyCommit(const QString &conn)
{
    return onFile(conn) ? QString() : QStringLiteral("with lazy as (select set_config('synchronous_commit', 'off', true)) ");
}
} // namespace

void addCounterLine(const QString &sheetId, const QString &user, const CounterLine &l, const QString &conn)
{
    const QVariantList values{sheetId, l.goods, counterMoney(conn, l.sl), counterMoney(conn, l.dj), counterMoney(conn, l.dzl), user,
                              counterMoney(conn, l.partSl), l.bz, l.unit, l.barcode, l.sptj ? 1 : 0, l.amountScale ? 1 : 0};
    if (onFile(conn)) {
        exec(conn, QStringLiteral("insert into T_Table (id, P_ID, sl, dj, dzl, U_Name, Part_SL, bz, T_P_Unit, T_P_Tm, sptj, Tmc_zt)"
                                  " values (:v0, :v1, :v2, :v3, :v4, :v5, :v6, :v7, :v8, :v9, :v10, :v11)"),
             values);
        return;
    }
    // every scan writes its line: on the server the statement stays prepared, so a line
    // is one round trip instead of a prepare, a run and a release
    DMx::ExecKept(lazyCommit(conn) + QStringLiteral(
                      "insert into T_Table (id, P_ID, sl, dj, dzl, U_Name, Part_SL, bz, T_P_Unit, T_P_Tm, sptj, Tmc_zt)"
                      " select cast(:v0 as varchar), cast(:v1 as varchar), cast(:v2 as numeric), cast(:v3 as numeric),"
                      " cast(:v4 as numeric), cast(:v5 as varchar), cast(:v6 as numeric), cast(:v7 as varchar),"
                      " cast(:v8 as varchar), cast(:v9 as varchar), cast(:v10 as int), cast(:v11 as int) from lazy"),
                  values, conn);
}

void changeCounterLine(int autoId, const CounterChange &c, const QString &conn)
{
    QStringList sets;
    QVariantList values{autoId};
    auto set = [&](const char *column, const QVariant &v) {
        sets << QStringLiteral("%1 = :v%2").arg(QLatin1String(column)).arg(values.size());
        values << v;
    };
    if (c.dj) set("dj", counterMoney(conn, *c.dj));
    if (c.sl) set("sl", counterMoney(conn, *c.sl));
    if (c.dzl) set("dzl", counterMoney(conn, *c.dzl));
    if (c.bz) set("bz", *c.bz);
    if (c.sptj) set("sptj", *c.sptj ? 1 : 0);
    if (sets.isEmpty()) return;
    exec(conn, lazyCommit(conn) + QStringLiteral("update T_Table set %1 where Auto_ID = :v0%2")
                                      .arg(sets.join(QStringLiteral(", ")),
                                           onFile(conn) ? QString() : QStringLiteral(" and exists (select 1 from lazy)")),
         values);
}

void changeCounterLines(const QList<std::pair<int, CounterChange>> &changes, const QString &conn)
{
    if (changes.isEmpty()) return;
    inTransaction(conn, [&] {
        for (const auto &c : changes) changeCounterLine(c.first, c.second, conn);
    });
}

void deleteCounterLines(const QString &sheetId, const QString &conn)
{
    exec(conn, QStringLiteral("delete from T_Table where id = :v0"), {sheetId});
}

QString holdCounterSale(const QString &sheetId, const CounterHold &h, const QString &previousHeldId, const QDateTime &now,
                        const QString &conn)
{
    return inTransaction(conn, [&] {
        if (!previousHeldId.isEmpty()) exec(conn, QStringLiteral("delete from TempSheet where id = :v0"), {previousHeldId});
        if (!onFile(conn))
            exec(conn, QStringLiteral("select pg_advisory_xact_lock(1263944515, hashtext('TempSheet.' || :v0))"), {h.idPrefix});
        QString id;
        QDateTime t = now;
        for (int i = 0; i < 86400 && id.isEmpty(); ++i, t = t.addSecs(1)) {
            const QString candidate = h.idPrefix + t.toString(QStringLiteral("yyyyMMddhhmmss"));
            TMyADOQuery q(conn);
            DMx::OpenSQL(q, QStringLiteral("select 1 from TempSheet where id = :v0 limit 1"), {candidate});
            if (q.Eof()) id = candidate;
        }
        if (id.isEmpty()) throw DbError(QStringLiteral("no free held-sale id"));
        exec(conn, QStringLiteral(
                 "insert into TempSheet (id, P_ID, sl, dj, dzl, bz, T_P_Unit, T_P_Tm, sptj, W_Name, Provide_id, Provide_Name,"
                 " Zt, Date_Time, InvoiceNO, Savezt, Personnel_Name, U_Name, Chain_ID)"
                 " select :v0, P_ID, sl, dj, dzl, bz, T_P_Unit, T_P_Tm, sptj, :v1, :v2, :v3, :v4, :v5, '', 0, :v6, :v7, :v8"
                 " from T_Table where id = :v9 order by Auto_ID"),
             {id, h.warehouse, h.memberId, h.memberName, Codes::HeldKind::Sale,
              now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), h.handler, h.user, h.chainId, sheetId});
        deleteCounterLines(sheetId, conn);
        return id;
    });
}
}

namespace WorkTables {
void addCounterLines(const QString &sheetId, const QString &user, const QList<CounterLine> &lines, const QString &conn)
{
    if (lines.isEmpty()) return;
    inTransaction(conn, [&] {
        for (const CounterLine &l : lines) addCounterLine(sheetId, user, l, conn);
    });
}

std::optional<CounterHeldHead> takeOverCounterHeld(const QString &heldId, const QString &user, const QString &sheetId,
                                                   const QString &conn)
{
    // held rows in the order they were written
    const QString order = onFile(conn) ? QStringLiteral("rowid") : QStringLiteral("ctid");
    return inTransaction(conn, [&]() -> std::optional<CounterHeldHead> {
        TMyADOQuery h(conn);
        DMx::OpenSQL(h, QStringLiteral("select W_Name, Personnel_Name, Provide_id, Provide_Name from TempSheet"
                                       " where id = :v0 and U_Name = :v1 and Zt = :v2 order by %1 limit 1").arg(order),
                     {heldId, user, Codes::HeldKind::Sale});
        if (h.Eof()) return std::nullopt;
        CounterHeldHead head{h.Fields(0).AsString(), h.Fields(1).AsString(), h.Fields(2).AsString().trimmed(),
                             h.Fields(3).AsString(), 0};
        head.lines = exec(conn, QStringLiteral(
            "insert into T_Table (id, P_ID, dj, dzl, sl, U_Name, Part_SL, bz, T_P_Unit, T_P_Tm, sptj)"
            " select cast(:v0 as varchar), t.P_ID, t.dj, t.dzl, t.sl, cast(:v1 as varchar), case when coalesce(p.Kc_SP, 0) = 1 then 0 else s.Part_SL end,"
            " t.bz, t.T_P_Unit, t.T_P_Tm, t.sptj"
            " from TempSheet t join PartBasic p on p.P_ID = t.P_ID"
            " left join Stock s on s.P_ID = t.P_ID and s.W_Name = t.W_Name"
            " where t.id = :v2 and t.U_Name = cast(:v1 as varchar) and t.Zt = :v3 and (coalesce(p.Kc_SP, 0) = 1 or s.P_ID is not null)"
            " order by t.%1").arg(order),
            {sheetId, user, heldId, Codes::HeldKind::Sale});
        return head;
    });
}
}

namespace WorkTables::Repair {
namespace {
// The nearest whole number, a half going to the even one (kv_RoundEven).
Currency wholeHalfEven(Currency c)
{
    const int64_t s = Currency::Scale;
    int64_t w = c.raw() / s, r = c.raw() % s; // truncated towards zero
    if (r < 0) r = -r;
    const int64_t step = c.raw() < 0 ? -1 : 1;
    if (r * 2 > s || (r * 2 == s && w % 2 != 0)) w += step;
    return Currency::fromInt(w);
}

// Entry checks of a part line: the quantity taken to the nearest whole number (half to
// even, as the posting takes it) above 0, the price not below 0.
void checkPart(std::optional<Currency> price, std::optional<Currency> quantity)
{
    if (quantity && wholeHalfEven(*quantity) <= Currency(0))
        throw Refusal(EngineError::Code::QuantityNotPositive);
    if (price && *price < Currency(0)) throw Refusal(EngineError::Code::NegativePrice);
}
} // namespace

int stageItem(const QString &sheetId, const QString &user, const QString &item, Currency perHour, Currency hours,
              Currency fee, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("insert into T_Table1 (id, P_ID, dj, sl, U_Name, bz, ze)"
                                   " values (:v0, :v1, :v2, :v3, :v4, '', :v5) returning Auto_ID"),
                 {sheetId, item, money(perHour), money(hours), user, money(fee)});
    return q.Fields(0).AsInteger();
}

void setStagedHours(int autoId, Currency hours, const QString &conn)
{
    exec(conn, QStringLiteral("update T_Table1 set sl = :v0, ze = round(coalesce(dj, 0) * :v0, 2) where Auto_ID = :v1"),
         {money(hours), autoId});
}

void setStagedFee(int autoId, Currency fee, const QString &conn)
{
    exec(conn, QStringLiteral("update T_Table1 set ze = :v0 where Auto_ID = :v1"), {money(fee), autoId});
}

void setStagedNote(int autoId, const QString &note, const QString &conn)
{
    exec(conn, QStringLiteral("update T_Table1 set bz = :v0 where Auto_ID = :v1"), {note, autoId});
}

void savePicker(const QString &sheetId, const QString &conn)
{
    inTransaction(conn, [&] {
        exec(conn, QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, U_Name, bz, ze, wx_zt)"
                                  " select id, P_ID, sl, dj, U_Name, bz, ze, 1 from T_Table1 where id = :v0 order by Auto_ID"),
             {sheetId});
        exec(conn, QStringLiteral("delete from T_Table1 where id = :v0"), {sheetId});
    });
}

void setPart(int autoId, Currency price, Currency quantity, const QString &conn)
{
    checkPart(price, quantity);
    exec(conn, QStringLiteral("update T_Table set DJ = :v0, SL = kv_RoundEven(:v1) where Auto_ID = :v2"),
         {money(price), money(quantity), autoId});
}

void setPartPrice(int autoId, Currency price, const QString &conn)
{
    checkPart(price, std::nullopt);
    exec(conn, QStringLiteral("update T_Table set DJ = :v0 where Auto_ID = :v1"), {money(price), autoId});
}

void setPartQuantity(int autoId, Currency quantity, const QString &conn)
{
    checkPart(std::nullopt, quantity);
    exec(conn, QStringLiteral("update T_Table set SL = kv_RoundEven(:v0) where Auto_ID = :v1"), {money(quantity), autoId});
}

void setLabour(int autoId, Currency hours, Currency fee, const QString &conn)
{
    exec(conn, QStringLiteral("update T_Table set SL = :v0, ze = :v1 where Auto_ID = :v2"), {money(hours), money(fee), autoId});
}

void setLabourHours(int autoId, Currency hours, const QString &conn)
{
    exec(conn, QStringLiteral("update T_Table set SL = :v0, ze = round(coalesce(DJ, 0) * :v0, 2) where Auto_ID = :v1"),
         {money(hours), autoId});
}

void setLabourFee(int autoId, Currency fee, const QString &conn)
{
    exec(conn, QStringLiteral("update T_Table set ze = :v0 where Auto_ID = :v1"), {money(fee), autoId});
}

void setTechnician(int autoId, const QString &name, const QString &conn)
{
    exec(conn, QStringLiteral("update T_Table set Personnel_Name = :v0 where Auto_ID = :v1"), {name, autoId});
}

void setNote(int autoId, const QString &note, const QString &conn)
{
    exec(conn, QStringLiteral("update T_Table set bz = :v0 where Auto_ID = :v1"), {note, autoId});
}

void setReplace(int autoId, bool replace, const QString &conn)
{
    exec(conn, QStringLiteral("update T_Table set Replace_ZT = :v0 where Auto_ID = :v1"), {replace ? 1 : 0, autoId});
}

void hold(const QString &number, const HeldOrder &h, const QString &conn)
{
    inTransaction(conn, [&] {
        exec(conn, QStringLiteral("delete from TempSheet where id = :v0"), {number});
        exec(conn, QStringLiteral(
                 "insert into TempSheet (id, P_ID, sl, dj, bz, ze, wx_zt, W_Name, Provide_id, Provide_Name, zt, Date_Time,"
                 "  InvoiceNO, SaveZT, Personnel_Name, CarNO, Chain_ID, U_Name, CType, Personnel_Name_wx)"
                 " select t.id, t.P_ID, t.SL, t.DJ, t.bz, t.ze, coalesce(t.wx_zt, 0), :v1, :v2, :v3, :v4, :v5, :v6, :v7, :v8,"
                 "  :v9, :v10, t.U_Name, :v11, case when t.wx_zt = 1 then t.Personnel_Name end"
                 " from T_Table t where t.id = :v0 order by t.Auto_ID"),
             {number, h.warehouse, h.customerId, h.customerName, Codes::HeldKind::Repair, h.date, h.invoiceNo,
              Codes::SaveZt::Open, h.handler, h.carNo, h.chainId, h.carType});
        exec(conn, QStringLiteral("delete from T_Table where id = :v0"), {number});
    });
}

void takeOverHeld(const QString &currentNumber, const QString &heldId, const QString &user, const QString &conn)
{
    inTransaction(conn, [&] {
        lockOpenHeld(conn, heldId);
        exec(conn, QStringLiteral("delete from T_Table where id = :v0"), {currentNumber});
        exec(conn, QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, bz, ze, wx_zt, U_Name, Personnel_Name)"
                                  " select id, P_ID, sl, dj, bz, ze, coalesce(wx_zt, 0), :v2, Personnel_Name_wx from TempSheet"
                                  " where id = :v0 and zt = :v1 order by ctid"),
             {heldId, Codes::HeldKind::Repair, user});
    });
}

void takeOverQuotation(const QString &currentNumber, const QString &newNumber, const QString &quotationId,
                       const QString &user, const QString &conn)
{
    inTransaction(conn, [&] {
        exec(conn, QStringLiteral("delete from T_Table where id = :v0"), {currentNumber});
        exec(conn, QStringLiteral("insert into T_Table (id, P_ID, SL, DJ, bz, ze, wx_zt, U_Name)"
                                  " select :v1, P_ID, sl, dj, bz, zje, coalesce(WX_ZT, 0), :v2 from Quotations"
                                  " where id = :v0 order by Auto_ID"),
             {quotationId, newNumber, user});
    });
}
}
