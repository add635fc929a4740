#include "backoffice/documents/engine/orders.h"
#include "backoffice/documents/engine/worktables.h"
#include "core/base/codes.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace Orders {
namespace {

const QString kDate = QStringLiteral("yyyy-MM-dd");

QString dateText(const QDate &d) { return d.toString(kDate); }

// The partner columns of a kind, aliased to the names the lists show.
struct PartnerColumns {
    QString table, id, name, shortName, linkman, tel, address, balance;
};
PartnerColumns columnsOf(const Kind &k)
{
    const DocumentSide &s = k.side;
    return {s.partnerTable,        s.partnerTableId,   s.partnerTableName, s.partnerShortColumn,
            s.partnerLinkmanColumn, s.partnerTelColumn, k.addressColumn,    s.balanceColumn};
}
} // namespace

const Kind &purchase()
{
    static const Kind k{Codes::HeldKind::PurchaseOrder, Codes::Prefix::PurchaseOrder, DocumentSides::purchase(),
                        QStringLiteral("Provide_Address")};
    return k;
}

const Kind &sales()
{
    static const Kind k{Codes::HeldKind::SalesOrder, Codes::Prefix::SalesOrder, DocumentSides::sales(),
                        QStringLiteral("C_Address")};
    return k;
}

QString nextNumber(const Kind &k, const QDate &date, const QString &operatorCode, const QString &conn)
{
    TMyADOQuery q(conn);
    // Only ids ending in four digits count; a hand-made id cannot break the serial.
    DMx::OpenSQL(q, QStringLiteral("select coalesce(max(right(id, 4)::int), 0) from TempSheet"
                                   " where zt = :v0 and Date_Time like :v1 and right(id, 4) ~ '^[0-9]{4}$'"),
                 {k.zt, dateText(date) + u'%'});
    const int serial = q.Fields(0).AsInteger() + 1;
    return k.prefix.toString() + date.toString(QStringLiteral("yyyyMMdd")) + operatorCode + u'-' +
           QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
}

bool exists(const Kind &k, const QString &number, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select count(*) from TempSheet where id = :v0 and zt = :v1"), {number, k.zt});
    return q.Fields(0).AsInteger() > 0;
}

EngineError::Code lineRefusal(const DocLines::Line &l)
{
    if (l.sl <= Currency()) return EngineError::Code::QuantityNotPositive;
    if (l.dj < Currency()) return EngineError::Code::NegativePrice;
    if (l.dzl < Currency()) return EngineError::Code::NegativeRate;
    return EngineError::Code::None;
}

std::optional<RefusedLine> firstRefusedLine(const QList<DocLines::Line> &lines)
{
    for (int i = 0; i < lines.size(); ++i)
        if (const auto c = lineRefusal(lines.at(i)); c != EngineError::Code::None) return RefusedLine{i, c};
    return std::nullopt;
}

void save(const Kind &k, const QString &number, const Head &h, const QString &conn)
{
    const QList<DocLines::Line> lines = WorkTables::lines(number, conn);
    if (lines.isEmpty()) throw Refusal(EngineError::Code::NoLines);
    if (const auto bad = firstRefusedLine(lines)) throw Refusal(bad->code, lines.at(bad->row).name);
    WorkTables::HeldHead head;
    head.kind = k.zt;
    head.warehouse = h.warehouse;
    head.partnerId = h.partnerId;
    head.partnerName = h.partnerName;
    head.date = dateText(h.date);
    head.handler = h.handler;
    head.chainId = h.chainId;
    head.jhrq = dateText(h.delivery);
    head.yfje = h.deposit;
    head.settlement = h.settlement;
    head.note = h.note;
    // The order keeps its own number: the stored rows of that number are replaced.
    WorkTables::hold(number, head, number, {}, QDateTime::currentDateTime(), conn);
}

void renumber(const QString &from, const QString &to, const QString &conn)
{
    WorkTables::moveLines(from, to, conn);
}

void deleteWorkLine(int autoId, const QString &conn)
{
    WorkTables::deleteLine(autoId, conn);
}

void openList(TMyADOQuery &q, const Kind &k, const Filter &f)
{
    const PartnerColumns p = columnsOf(k);
    const QString sql = QStringLiteral(
        "select t.id, max(t.W_Name) as W_Name, t.Provide_id, max(p.%2) as %2, max(t.Date_Time) as Date_Time,"
        " max(t.Personnel_Name) as Personnel_Name, max(t.Settlement) as Settlement, max(t.U_Name) as U_Name,"
        " max(t.JhRQ) as JhRQ, sum(kv_LineAmount(t.dj, t.sl, t.dzl)) as zje, sum(t.sl) as zsl,"
        " max(t.YFJE) as yfje, max(t.SaveZT) as SaveZT, max(p.%4) as %4, max(p.%5) as %5, max(p.%6) as %6,"
        " max(p.%7) as %7, max(t.dj_bz) as dj_bz"
        " from TempSheet t join %1 p on p.%8 = t.Provide_id"
        " where t.zt = :v0 and left(t.Date_Time, 10) between :v1 and :v2"
        "  and (:v3 = '' or p.%8 ilike :v4 or p.%2 ilike :v4 or p.%3 ilike :v4 or p.%5 ilike :v4)"
        "  and (:v5 = 1 or coalesce(t.SaveZT, 0) = 0)"
        " group by t.id, t.Provide_id order by t.id")
        .arg(p.table, p.name, p.shortName, p.linkman, p.tel, p.address, p.balance, p.id);
    DMx::OpenSQL(q, sql,
                 {k.zt, dateText(f.from), dateText(f.to), f.text, DMx::ContainsPattern(f.text), f.withTakenOver ? 1 : 0});
}

void openDetails(TMyADOQuery &q, const Kind &k, const QString &orderId)
{
    DMx::OpenSQL(q, QStringLiteral(
                        "select t.P_ID, p.P_Name, p.P_Type, t.T_P_Unit, p.P_Brand, t.T_P_Tm, t.dj, t.sl, coalesce(t.dzl, 1) as dzl,"
                        " t.bz, kv_LineAmount(t.dj, t.sl) as zje"
                        " from TempSheet t join PartBasic p on p.P_ID = t.P_ID"
                        " where t.id = :v0 and t.zt = :v1 order by t.ctid"),
                 {orderId, k.zt});
}

std::optional<Stored> stored(const Kind &k, const QString &orderId, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select W_Name, Provide_id, Provide_Name, Personnel_Name, Settlement, dj_bz, Date_Time,"
                                   " JhRQ, YFJE, (select max(coalesce(SaveZT, 0)) from TempSheet where id = :v0 and zt = :v1)"
                                   " from TempSheet where id = :v0 and zt = :v1 order by ctid limit 1"),
                 {orderId, k.zt});
    if (q.Eof()) return std::nullopt;
    Stored s;
    s.id = orderId;
    s.warehouse = q.Fields(0).AsString();
    s.partnerId = q.Fields(1).AsString();
    s.partnerName = q.Fields(2).AsString();
    s.handler = q.Fields(3).AsString();
    s.settlement = q.Fields(4).AsString();
    s.note = q.Fields(5).AsString();
    s.date = q.Fields(6).AsString();
    s.delivery = q.Fields(7).AsString();
    s.deposit = q.Fields(8).AsCurrency();
    s.takenOver = q.Fields(9).AsInteger() == Codes::SaveZt::TakenOver;
    return s;
}

int copyToWorkLines(const Kind &k, const QString &orderId, const QString &sheetId, const QString &user, bool onlyOpen,
                    const QString &conn)
{
    return WorkTables::copyHeld(orderId, k.zt, sheetId, user, onlyOpen, conn);
}

void remove(const Kind &k, const QString &orderId, const QString &conn)
{
    WorkTables::deleteHeld(orderId, k.zt, conn);
}

std::optional<Partner> partner(const Kind &k, const QString &id, const QString &conn)
{
    const PartnerColumns p = columnsOf(k);
    const QString handler = k.isPurchase() ? QStringLiteral("''") : QStringLiteral("C_Personnel_Name");
    const QString where = id.isEmpty() ? QStringLiteral("coalesce(mr, 0) <> 0") : p.id + QStringLiteral(" = :v0");
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select %1, %2, %3, %4, %5, %6, %7 from %8 where %9 order by %1 limit 1")
                        .arg(p.id, p.name, p.linkman, p.tel, p.address, p.balance, handler, p.table, where),
                 id.isEmpty() ? QVariantList{} : QVariantList{id});
    if (q.Eof()) return std::nullopt;
    Partner r;
    r.id = q.Fields(0).AsString();
    r.name = q.Fields(1).AsString();
    r.linkman = q.Fields(2).AsString();
    r.tel = q.Fields(3).AsString();
    r.address = q.Fields(4).AsString();
    r.balance = q.Fields(5).AsCurrency();
    r.handler = q.Fields(6).AsString();
    return r;
}

std::optional<GoodsFacts> goodsFacts(const QString &goods, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select * from PartBasic where P_ID = :v0"), {goods});
    if (q.Eof()) return std::nullopt;
    auto c = [&](const char *f) { return q.FieldByName(QString::fromLatin1(f)).AsCurrency(); };
    auto t = [&](const char *f) { return q.FieldByName(QString::fromLatin1(f)).AsString(); };
    GoodsFacts g;
    g.prices.lately = c("Lately_PurchasePrice");
    g.prices.plan1 = c("P_PurchasePrice1"), g.prices.plan2 = c("P_PurchasePrice2"), g.prices.plan3 = c("P_PurchasePrice3");
    g.prices.trade1 = c("P_TradePrice1"), g.prices.trade2 = c("P_TradePrice2"), g.prices.trade3 = c("P_TradePrice3");
    g.prices.retail = c("P_RetailPrice");
    g.prices.auxTrade = c("P_A_TradePrice");
    g.mainUnit = t("P_Unit"), g.auxUnit = t("P_A_Unit"), g.unitNote = t("Unit_Connec_BZ");
    g.mainBarcode = t("P_Tm"), g.auxBarcode = t("P_Tm1");
    g.unitConnec = q.FieldByName(QStringLiteral("Unit_Connec")).AsInteger();
    return g;
}

QStringList settlementNames(const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select Settlement from Settlement order by ctid"));
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}
}
