#include "pos/engine/possale.h"
#include "backoffice/documents/engine/worktables.h"
#include "core/lines/linefields.h"
#include "backoffice/members/engine/calendar.h"
#include "backoffice/members/engine/membersms.h"
#include "core/base/codes.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/db/dbconnection.h"
#include "core/db/dberror.h"
#include "core/posting/documentposting.h"
#include "core/posting/stockcosting.h"
#include "core/posting/numbering.h"
#include "pos/engine/lineamount.h"
#include "pos/engine/localfile.h"
#include "pos/engine/pos_dm.h"
#include "pos/engine/possql.h"
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QTime>

namespace Pos {
using PosSql::money;
using PosSql::whole;

namespace {
const QString kSale = QStringLiteral("销售");
const QString kReturn = QStringLiteral("退货");
const QString kGift = QStringLiteral("赠送");
const QString kShortText = QStringLiteral("[%1]销售数量大于库存数量，不能销售！");

QString shortest(Currency c) { return DocLines::shortText(c); }

// Whole points of a value: the fraction dropped (towards zero).
int wholePoints(Currency c) { return int(c.truncated(0).raw() / Currency::Scale); }

// Price per main unit after the discount, as the sales forms compare it.
Currency netBasePrice(const SaleLine &l) { return l.netBasePrice(); }

// One transaction on the offline file.
class FileTransaction {
public:
    FileTransaction() : m_db(QSqlDatabase::database(DbConnection::mainConnectionName(), false))
    {
        if (!m_db.transaction()) throw DbError(m_db.lastError().text());
    }
    ~FileTransaction()
    {
        if (!m_done) m_db.rollback();
    }
    void commit()
    {
        if (!m_db.commit()) throw DbError(m_db.lastError().text());
        m_done = true;
    }
private:
    QSqlDatabase m_db;
    bool m_done = false;
};
} // namespace

// ---- Settings, member, lines

SaleSettings SaleSettings::Load()
{
    SaleSettings s;
    QSqlQuery q = PosSql::run(QStringLiteral("select SelectMH, Fkc, POSws, POSws_zt, SMS_TX, P_MinimumPrice_TS, set_xscb, IC, IC_LX,"
                                     " IC_DK, IC_MM from Sys_Setup limit 1"));
    if (q.next()) {
        s.selectMH = q.value(0).toInt() != 0;
        s.fkc = q.value(1).toInt() != 0;
        s.posWs = q.value(2).isNull() ? 2 : q.value(2).toInt();
        s.posWsZt = q.value(3).toInt() != 0;
        s.smsTx = q.value(4).toInt() != 0;
        s.minimumPriceAsk = q.value(5).toInt() != 0;
        s.belowCostRefuse = q.value(6).toInt() != 0;
        s.ic = q.value(7).toInt() != 0;
        s.icLx = q.value(8).toInt();
        s.icDk = q.value(9).toInt();
        s.icMm = q.value(10).toString();
    }
    QSqlQuery t = PosSql::run(QStringLiteral("select tm_ms, tm_bs from tmc limit 1"));
    if (t.next()) {
        s.scale.mode = t.value(0).toInt() == 0 ? ScaleBarcode::Weight : ScaleBarcode::Amount;
        if (!t.value(1).toString().trimmed().isEmpty()) s.scale.prefix = t.value(1).toString().trimmed();
    }
    QSqlQuery j = PosSql::run(QStringLiteral("select jfxf from Member_JF limit 1"));
    if (j.next()) s.jfxf = money(j.value(0));
    return s;
}

QString MemberInfo::discountText() const
{
    return typeDiscount == Currency(1) ? QStringLiteral("无折扣") : shortest(typeDiscount) + QStringLiteral("折");
}

Currency SaleLine::zhj() const { return LinePrice(dj, dzl); }
Currency SaleLine::zje() const { return LineAmount(dj, sl, dzl); }

Sale::Sale() = default;

QString Sale::GetSheetNo() const
{
    if (!PosSql::onFile()) return Numbering::NextCounterSheetNo(today, operatorName, operatorCode, true);
    QSqlQuery q = run(QStringLiteral("select max(substr(id, -4)) from PJ_CK where substr(Date_Time, 1, 10) = :v0 and Dj_zt = 1"
                                     " and U_Name = :v1"),
                      {today.toString(QStringLiteral("yyyy-MM-dd")), operatorName});
    const QString top = q.next() ? q.value(0).toString() : QString();
    const int serial = top.isEmpty() ? 5001 : std::max(5001, top.toInt() + 1);
    return Numbering::SequenceNumber(QStringLiteral("LS"), today, operatorCode, serial);
}

QList<SaleLine> Sale::NextSheet()
{
    sheetNo = GetSheetNo();
    heldId.clear();
    member = MemberInfo{};
    QList<SaleLine> ls = lines();
    if (ls.isEmpty()) return ls;
    Reprice(ls);
    return lines();
}

namespace {
// The sale's lines with the goods values the screen, the checks and the save use.
const QString kLineFields = QStringLiteral(
    "select t.Auto_ID, t.P_ID, p.P_Name, t.T_P_Unit, t.dj, t.dzl, t.sl, t.Part_SL, t.bz, t.T_P_Tm, t.sptj, t.Tmc_zt,"
    " p.P_Unit, p.P_A_Unit, p.Unit_Connec, p.P_RetailPrice, p.P_Member_Price, p.P_A_RetailPrice, p.P_A_Member_Price,"
    " p.P_TradePrice1, p.P_TradePrice2, p.P_TradePrice3, p.P_MinimumPrice, p.P_Costing, p.Kc_SP, p.p_jf_zt, p.p_jf,"
    " p.P_Specifications"
    " from T_Table t left join PartBasic p on p.P_ID = t.P_ID");

// Where the fields of kLineFields stand: the document line's for the one line reader,
// the goods values beside it by name. The select list is the same for every read of
// the sale (server or offline file), so they are found at the first read.
struct SaleLineFields {
    explicit SaleLineFields(const QStringList &names)
        : line(names), partSl(line.at(QStringLiteral("Part_SL"))), sptj(line.at(QStringLiteral("sptj"))),
          amountScale(line.at(QStringLiteral("Tmc_zt"))), retail(line.at(QStringLiteral("P_RetailPrice"))),
          member(line.at(QStringLiteral("P_Member_Price"))), auxRetail(line.at(QStringLiteral("P_A_RetailPrice"))),
          auxMember(line.at(QStringLiteral("P_A_Member_Price"))), trade1(line.at(QStringLiteral("P_TradePrice1"))),
          trade2(line.at(QStringLiteral("P_TradePrice2"))), trade3(line.at(QStringLiteral("P_TradePrice3"))),
          minimum(line.at(QStringLiteral("P_MinimumPrice"))), costing(line.at(QStringLiteral("P_Costing"))),
          kcSp(line.at(QStringLiteral("Kc_SP"))), ownPoints(line.at(QStringLiteral("p_jf_zt"))),
          pointsPerUnit(line.at(QStringLiteral("p_jf"))), classCode(line.at(QStringLiteral("P_Specifications")))
    {
    }
    DocLines::LineFields line;
    int partSl, sptj, amountScale, retail, member, auxRetail, auxMember, trade1, trade2, trade3, minimum, costing, kcSp,
        ownPoints, pointsPerUnit, classCode;
};

// The rows of a read of kLineFields (money as the working connection keeps it).
QList<SaleLine> readLines(QSqlQuery &q)
{
    static const SaleLineFields f = [&q] {
        QStringList names;
        const QSqlRecord record = q.record();
        for (int i = 0; i < record.count(); ++i) names << record.fieldName(i);
        return SaleLineFields(names);
    }();
    const auto value = [&q](int i) { return q.value(i); };
    const bool file = PosSql::onFile();
    const auto asMoney = [file](const QVariant &v) { return money(v, file); };
    QList<SaleLine> out;
    while (q.next()) {
        SaleLine l;
        static_cast<DocLines::Line &>(l) = f.line.lineOf(value, asMoney);
        l.partSl = asMoney(q.value(f.partSl));
        l.sptj = q.value(f.sptj).toInt() != 0;
        l.amountScale = q.value(f.amountScale).toInt() != 0;
        l.retail = asMoney(q.value(f.retail));
        l.member = asMoney(q.value(f.member));
        l.auxRetail = asMoney(q.value(f.auxRetail));
        l.auxMember = asMoney(q.value(f.auxMember));
        l.trade1 = asMoney(q.value(f.trade1));
        l.trade2 = asMoney(q.value(f.trade2));
        l.trade3 = asMoney(q.value(f.trade3));
        l.minimum = asMoney(q.value(f.minimum));
        l.costing = q.value(f.costing).toString();
        l.kcSp = q.value(f.kcSp).toInt() != 0;
        l.ownPoints = q.value(f.ownPoints).toInt() != 0;
        l.pointsPerUnit = q.value(f.pointsPerUnit).toInt();
        l.classCode = q.value(f.classCode).toString();
        out << l;
    }
    return out;
}
} // namespace

QList<SaleLine> Sale::lines() const
{
    static const QString sql = kLineFields + QStringLiteral(" where t.id = :v0 order by t.Auto_ID");
    return readLines(run(sql, {sheetNo}));
}

Totals Sale::totals(const QList<SaleLine> &lines)
{
    Totals t;
    for (const SaleLine &l : lines) {
        t.quantity += l.sl;
        t.amount += l.zje();
    }
    return t;
}

std::optional<SaleLine> Sale::line(int autoId) const
{
    // that one line of the sale, not the whole sale
    static const QString sql = kLineFields + QStringLiteral(" where t.Auto_ID = :v0 and t.id = :v1");
    const QList<SaleLine> one = readLines(run(sql, {autoId, sheetNo}));
    if (one.isEmpty()) return std::nullopt;
    return one.first();
}

// ---- Entry

namespace {
const QString kGoodsColumns = QStringLiteral(
    "p.P_ID, p.P_Name, p.P_Unit, p.P_Type, p.P_Brand, %1, p.P_Address, p.P_A_Unit, p.Unit_Connec, p.P_TradePrice1,"
    " p.P_TradePrice2, p.P_TradePrice3, p.Kc_SP, p.P_RetailPrice, p.P_Member_Price, p.P_Tm, p.P_Tm1, p.P_A_TradePrice,"
    " p.P_A_RetailPrice, p.P_A_Member_Price");

GoodsRow goodsRow(const QSqlQuery &q)
{
    GoodsRow g;
    g.id = q.value(0).toString();
    g.name = q.value(1).toString();
    g.unit = q.value(2).toString();
    g.type = q.value(3).toString();
    g.brand = q.value(4).toString();
    g.stock = money(q.value(5));
    g.cost = money(q.value(6));
    g.address = q.value(7).toString();
    g.auxUnit = q.value(8).toString();
    g.unitConnec = q.value(9).toInt();
    g.trade1 = money(q.value(10));
    g.trade2 = money(q.value(11));
    g.trade3 = money(q.value(12));
    g.kcSp = q.value(13).toInt() != 0;
    g.retail = money(q.value(14));
    g.member = money(q.value(15));
    g.barcode = q.value(16).toString();
    g.auxBarcode = q.value(17).toString();
    g.auxTrade = money(q.value(18));
    g.auxRetail = money(q.value(19));
    g.auxMember = money(q.value(20));
    return g;
}
} // namespace

QList<GoodsRow> Sale::SearchGoods(const QString &text) const
{
    // A scanned code (eight characters or more) that is a goods code or barcode is that
    // goods item even when searching by part of the text: the index finds it at once,
    // where a search for the digits inside every text would read most of the goods.
    if (settings.selectMH && text.size() >= 8) {
        const QList<GoodsRow> exact = search(text, false);
        if (!exact.isEmpty()) return exact;
    }
    return search(text, settings.selectMH);
}

QList<GoodsRow> Sale::search(const QString &text, bool contains) const
{
    QString match;
    QVariantList values{warehouse};
    if (contains && PosSql::onFile()) {
        match = QStringLiteral("(upper(p.P_ID) like :v1 escape '\\' or upper(p.P_Name) like :v1 escape '\\'"
                               " or upper(p.P_NameShort) like :v1 escape '\\' or upper(p.P_Tm) like :v1 escape '\\'"
                               " or upper(p.P_Tm1) like :v1 escape '\\')");
        values << PosSql::containsPattern(text);
    } else if (contains) {
        // on the server the two-character pieces of the text narrow the goods through
        // the search indexes (ix_pickers, ix_pos) before the comparison decides
        match = QStringLiteral(
            "((kv_Bigrams(kv_GoodsText(p.P_ID, p.P_Name, p.P_NameShort, p.P_Type, p.P_Brand, p.P_Tm)) @> kv_Bigrams(:v2)"
            "  and (upper(p.P_ID) like :v1 escape '\\' or upper(p.P_Name) like :v1 escape '\\'"
            "   or upper(p.P_NameShort) like :v1 escape '\\' or upper(p.P_Tm) like :v1 escape '\\'))"
            " or (kv_Bigrams(coalesce(p.P_Tm1, '')) @> kv_Bigrams(:v2) and upper(p.P_Tm1) like :v1 escape '\\'))");
        values << PosSql::containsPattern(text) << text;
    } else {
        match = QStringLiteral("(p.P_ID = :v1 or p.P_Tm = :v1 or p.P_Tm1 = :v1)");
        values << text;
    }
    QSqlQuery q = run(
        QStringLiteral("select %1 from PartBasic p join Stock s on s.P_ID = p.P_ID and s.W_Name = :v0"
                       " where coalesce(p.P_StopUse, 0) = 0 and coalesce(p.Kc_SP, 0) = 0 and %3"
                       " union all select %2 from PartBasic p where coalesce(p.P_StopUse, 0) = 0 and p.Kc_SP = 1 and %3")
            .arg(kGoodsColumns.arg(QStringLiteral("s.Part_SL, s.Part_CB")), kGoodsColumns.arg(QStringLiteral("0, 0")), match),
        values);
    QList<GoodsRow> out;
    while (q.next()) out << goodsRow(q);
    return out;
}

Sale::Entry Sale::Enter(const QString &typed)
{
    const QString text = typed.trimmed();
    if (warehouse.isEmpty()) throw Refusal(QStringLiteral("请先选择仓库！"));
    Entry e;
    if (text.isEmpty()) return e;
    if (const auto scale = ScaleBarcode::Decode(text, settings.scale)) {
        QSqlQuery q = run(QStringLiteral("select p.P_ID, p.P_Name, p.P_Unit, p.P_Tm, p.P_RetailPrice, p.P_Member_Price, s.Part_SL"
                                         " from PartBasic p join Stock s on s.P_ID = p.P_ID and s.W_Name = :v0"
                                         " where p.P_Tm = :v1 and coalesce(p.P_StopUse, 0) = 0 limit 1"),
                          {warehouse, scale->goodsBarcode});
        if (!q.next()) return e;
        const Currency stock = money(q.value(6));
        WorkTables::CounterLine l;
        l.goods = q.value(0).toString();
        l.unit = q.value(2).toString();
        l.barcode = q.value(3).toString();
        l.partSl = stock;
        l.bz = kSale;
        if (scale->price) {
            l.dj = *scale->price;
            l.sl = 1;
            l.dzl = 1;
            l.amountScale = true;
            l.sptj = GetPrice(l.goods, money(q.value(5)), money(q.value(4))).special;
        } else {
            // a label that weighed nothing makes no line: one of no quantity never posts,
            // and saved offline its receipt could never be uploaded
            if (scale->quantity <= Currency()) throw Refusal(EngineError::Code::QuantityNotPositive);
            if (!settings.fkc && scale->quantity > stock) throw Refusal(kShortText.arg(q.value(1).toString()));
            const PromotionPrice::Result p = GetPrice(l.goods, money(q.value(5)), money(q.value(4)));
            l.dj = p.price;
            l.dzl = p.rate;
            l.sptj = p.special;
            l.sl = scale->quantity;
        }
        WorkTables::addCounterLine(sheetNo, operatorName, l);
        e.kind = Entry::Added;
        return e;
    }
    e.hits = SearchGoods(text);
    if (e.hits.isEmpty() && !PosSql::onFile()) {
        // an extra barcode of the goods (the offline file keeps none)
        QSqlQuery q = settings.selectMH
                          ? run(QStringLiteral("select p_id from SP_TM where p_tm like :v0 order by p_id limit 1"),
                                {u'%' + text + u'%'})
                          : run(QStringLiteral("select p_id from SP_TM where p_tm = :v0 order by p_id limit 1"), {text});
        if (q.next()) e.hits = SearchGoods(q.value(0).toString());
    }
    if (e.hits.isEmpty()) return e;
    if (e.hits.size() > 1) {
        e.kind = Entry::Several;
        return e;
    }
    AddGoods(e.hits.first(), text);
    e.kind = Entry::Added;
    return e;
}

void Sale::AddGoods(const GoodsRow &g, const QString &entryText)
{
    if (!settings.fkc && g.stock < Currency(1) && !g.kcSp) throw Refusal(kShortText.arg(g.name));
    const PromotionPrice::Result p = GetPrice(g.id, g.member, g.retail);
    WorkTables::CounterLine l;
    l.goods = g.id;
    l.sl = 1;
    l.bz = kSale;
    l.dzl = p.rate;
    l.sptj = p.special;
    if (!g.auxBarcode.isEmpty() && g.auxBarcode == entryText.trimmed()) {
        l.dj = member.isSet() ? g.auxMember : g.auxRetail;
        l.unit = g.auxUnit;
        l.barcode = g.auxBarcode;
        l.partSl = g.unitConnec != 0 ? (g.stock / Currency(g.unitConnec)).truncated(0) : g.stock;
    } else {
        l.dj = p.price;
        l.unit = g.unit;
        l.barcode = g.barcode;
        l.partSl = g.stock;
    }
    WorkTables::addCounterLine(sheetNo, operatorName, l);
}

PromotionPrice::Result Sale::GetPrice(const QString &goods, Currency memberPrice, Currency retailPrice) const
{
    PromotionPrice::Input in;
    in.retailPrice = retailPrice;
    in.memberPrice = memberPrice;
    in.day = today;
    QSqlQuery q = run(QStringLiteral("select dzl, sptj, tjje, hytjje, rq_zt, rq1, rq2, rq3, zsz_zt from Part_Money where P_ID = :v0"
                                     " limit 1"),
                      {goods});
    if (q.next()) {
        PromotionPrice::CounterSettings s;
        s.dzl = q.value(0).isNull() ? Currency(1) : money(q.value(0));
        s.sptj = q.value(1).toInt() != 0;
        s.tjje = money(q.value(2));
        s.hytjje = money(q.value(3));
        s.rqZt = q.value(4).toInt();
        s.rq1 = q.value(5).toString();
        s.rq2 = q.value(6).toString();
        s.rq3 = q.value(7).toString();
        s.zszZt = q.value(8).toInt();
        in.settings = s;
    }
    if (member.isSet()) {
        PromotionPrice::Member m;
        m.typeDiscount = member.typeDiscount;
        QSqlQuery r = run(QStringLiteral("select dzl from Member_dzl where P_ID = :v0 and hylx = :v1 limit 1"), {goods, member.type});
        if (r.next()) m.itemTypeRate = money(r.value(0));
        in.member = m;
    }
    return PromotionPrice::GetPrice(in);
}

// ---- Line changes

void Sale::DeleteLine(int autoId) { WorkTables::deleteLine(autoId); }

void Sale::DeleteAll() { WorkTables::deleteCounterLines(sheetNo); }

void Sale::SetMode(int autoId, const QString &bz)
{
    const auto l = line(autoId);
    if (!l) return;
    WorkTables::CounterChange c;
    c.bz = bz;
    c.sl = bz == kReturn ? -l->sl.abs() : l->sl.abs();
    if (bz == kGift) c.dzl = Currency();
    WorkTables::changeCounterLine(autoId, c);
}

void Sale::SetPrice(int autoId, Currency price)
{
    if (price < Currency()) throw Refusal(EngineError::Code::NegativePrice);
    WorkTables::CounterChange c;
    c.dj = DocLines::enteredPrice(price);
    WorkTables::changeCounterLine(autoId, c);
}

void Sale::SetQuantity(int autoId, Currency quantity)
{
    if (quantity <= Currency()) throw Refusal(EngineError::Code::QuantityNotPositive);
    const auto l = line(autoId);
    if (!l) return;
    WorkTables::CounterChange c;
    const Currency q = DocLines::enteredQuantity(quantity);
    c.sl = l->bz == kReturn ? -q : q;
    WorkTables::changeCounterLine(autoId, c);
}

void Sale::SetRate(int autoId, Currency rate, RateMode mode)
{
    if (rate < Currency() || rate > Currency(1)) throw Refusal(QStringLiteral("折扣率不在正确的范围内，请重新输入！"));
    rate = rate.rounded(2);
    QList<std::pair<int, WorkTables::CounterChange>> changes;
    for (const SaleLine &l : lines()) {
        const bool all = mode == RateMode::AllSales || mode == RateMode::AllSalesOnTop;
        if (all ? l.bz != kSale : l.autoId != autoId) continue;
        WorkTables::CounterChange c;
        c.dzl = mode == RateMode::Line || mode == RateMode::AllSales ? rate : l.dzl * rate;
        changes << std::pair{l.autoId, c};
    }
    WorkTables::changeCounterLines(changes);
}

Sale::ReferencePrices Sale::referencePrices(const QString &goods) const
{
    ReferencePrices r;
    QSqlQuery q = run(QStringLiteral("select P_TradePrice1, P_TradePrice2, P_TradePrice3, P_RetailPrice, P_Member_Price"
                                     " from PartBasic where P_ID = :v0"),
                      {goods});
    if (q.next()) r = {money(q.value(0)), money(q.value(1)), money(q.value(2)), money(q.value(3)), money(q.value(4))};
    return r;
}

QString Sale::Hold(const QDateTime &now)
{
    WorkTables::CounterHold h{operatorCode, warehouse, member.id, member.name, handler, operatorName, chainId};
    const QString id = WorkTables::holdCounterSale(sheetNo, h, heldId, now);
    NextSheet();
    return id;
}

// ---- Member and prices

std::optional<MemberInfo> Sale::FindMember(const QString &typed) const
{
    const QString text = typed.trimmed();
    if (text.isEmpty()) return std::nullopt;
    QSqlQuery q = run(QStringLiteral(
        "select m.M_ID, m.M_Name, m.M_Type, m.M_Integral, m.M_Money, m.M_Consume, m.M_Pass, m.M_Tel, m.zdsj, m.BirState,"
        " m.M_Birthday, t.Dzl, t.M_T_Jf"
        " from Member m left join Member_Type t on t.M_T_Name = m.M_Type"
        " where coalesce(m.M_State, 0) = 0 and (m.M_ID = :v0 or m.M_Tel = :v1) order by m.M_ID limit 1"),
        {text, text});
    if (!q.next()) return std::nullopt;
    MemberInfo m;
    m.id = q.value(0).toString();
    m.name = q.value(1).toString();
    m.type = q.value(2).toString();
    m.points = q.value(3).toInt();
    m.balance = money(q.value(4));
    m.consume = money(q.value(5));
    m.password = q.value(6).toString();
    m.tel = q.value(7).toString();
    m.autoUpgrade = q.value(8).toInt() != 0;
    m.birState = q.value(9).toInt();
    m.birthday = q.value(10).toString();
    m.typeDiscount = q.value(11).isNull() ? Currency(1) : money(q.value(11));
    m.pointsRate = money(q.value(12));
    return m;
}

void Sale::SetMember(const MemberInfo &m)
{
    member = m;
    Reprice();
}

void Sale::ClearMember()
{
    member = MemberInfo{};
    Reprice();
}

void Sale::Reprice() { Reprice(lines()); }

void Sale::Reprice(const QList<SaleLine> &ls)
{
    QList<std::pair<int, WorkTables::CounterChange>> changes;
    for (const SaleLine &l : ls) {
        if (l.amountScale) continue; // an amount label keeps its price
        const PromotionPrice::Result p = GetPrice(l.goods, l.member, l.retail);
        WorkTables::CounterChange c;
        c.dj = l.isAux() && l.unit == l.auxUnit ? (member.isSet() ? l.auxMember : l.auxRetail) : p.price;
        // a gift stays free whoever buys
        c.dzl = l.bz == kGift ? Currency() : p.rate;
        c.sptj = p.special;
        changes << std::pair{l.autoId, c};
    }
    WorkTables::changeCounterLines(changes);
}

// ---- Points

PointsSums Sale::pointsSums(const QList<SaleLine> &lines, Currency pointsPaid) const
{
    PointsSums s;
    for (const SaleLine &l : lines) {
        const Currency zje = l.zje();
        s.amount += zje;
        const Currency own = l.sl * int64_t(l.pointsPerUnit);
        if (l.ownPoints) {
            s.ownPoints += own;
            s.ownAmount += zje;
        }
        if (l.sptj) s.promotionAmount += zje;
        if (l.ownPoints && l.sptj) {
            s.overlapAmount += zje;
            s.ownPoints -= own;
        }
    }
    s.amount -= pointsPaid;
    return s;
}

int Sale::CalcPoints(const PointsSums &s) const { return CalcPoints(s, lines()); }

int Sale::CalcPoints(const PointsSums &s, const QList<SaleLine> &ls) const
{
    QSqlQuery q = run(QStringLiteral("select jf_zt, jf_je, jf_jf, jf_tjsp, jf_Double_zt, rq1, rq2, rq3, jf_Double_sr, jf_Double_sl"
                                     " from Member_JF limit 1"));
    if (!q.next()) return 0;
    const int mode = q.value(0).toInt();
    const Currency je = money(q.value(1)), jf = money(q.value(2));
    const bool tjsp = q.value(3).toInt() != 0;
    const int doubleZt = q.value(4).toInt();
    const QString rq1 = q.value(5).toString(), rq2 = q.value(6).toString(), rq3 = q.value(7).toString();
    const bool doubleBirthday = q.value(8).toInt() != 0;
    const int doubleBy = q.value(9).toInt();

    const Currency base = s.amount - s.ownAmount - (tjsp ? s.promotionAmount : Currency()) + s.overlapAmount;
    Currency points;
    if (mode == 0) {
        if (!je.isZero()) points = (jf * (base / je).truncated(0)).truncated(0);
    } else if (mode == 1) {
        if (!member.pointsRate.isZero()) points = (base / member.pointsRate).truncated(0);
    } else if (mode == 2) {
        QHash<QString, Currency> classRate;
        for (const SaleLine &l : ls) {
            if (l.ownPoints || (tjsp && l.sptj)) continue;
            if (!classRate.contains(l.classCode)) {
                QSqlQuery c = run(QStringLiteral("select jf from Part_Class where Child_Num = :v0 limit 1"), {l.classCode});
                classRate.insert(l.classCode, c.next() ? (PosSql::onFile() ? whole(c.value(0)) : money(c.value(0))) : Currency());
            }
            const Currency rate = classRate.value(l.classCode);
            if (!rate.isZero()) points += (l.amount() / rate).truncated(0);
        }
    }
    points += s.ownPoints.truncated(0);

    bool doubled = false;
    if (doubleZt == 1) {
        const QDate a = QDate::fromString(rq1.left(10), QStringLiteral("yyyy-MM-dd"));
        const QDate b = QDate::fromString(rq2.left(10), QStringLiteral("yyyy-MM-dd"));
        doubled = a.isValid() && b.isValid() && a <= today && today <= b;
    } else if (doubleZt == 2) {
        const int day = today.dayOfWeek() % 7; // Sunday 0
        doubled = rq3.size() > day && rq3.at(day) == u'1';
    }
    if (!doubled && doubleBirthday && !member.birthday.isEmpty()) {
        doubled = member.birState == 1 ? member.birthday == Calendar::LunarDateText(1, today)
                                       : member.birthday == today.toString(QStringLiteral("MM-dd"));
    }
    if (doubled && doubleBy != 0) points = points * int64_t(doubleBy);
    return wholePoints(points);
}

// ---- Checkout and saving

QString QuantityText(Currency q) { return shortest(q); }

Currency RoundDue(Currency total, int posWs, bool cutOff)
{
    if (posWs < 0 || posWs > 2) return total.rounded(2);
    return cutOff ? total.truncated(posWs) : total.rounded(posWs);
}

Payment Payment::FromCheckout(Currency total, Currency due, Currency discountField, Currency cashField, Currency card,
                              Currency credit, Currency voucher, Currency points, bool print)
{
    Payment p;
    p.print = print;
    p.refund = due < Currency();
    p.total = total;
    p.receivable = due - discountField;
    p.discount = discountField + (total - due);
    p.cashPart = due - (credit + card + voucher + discountField + points);
    p.card = card;
    p.credit = credit;
    p.voucher = voucher;
    p.points = points;
    p.tendered = cashField;
    return p;
}

Currency Payment::CashDue(Currency due, Currency others)
{
    const Currency left = due - others;
    return (due < Currency() ? left < Currency() : left > Currency()) ? left : Currency();
}

SaveChecks Sale::CheckSave() const { return CheckSave(lines()); }

SaveChecks Sale::CheckSave(const QList<SaleLine> &ls) const
{
    SaveChecks c;
    if (!PosSql::onFile() && sheetNo.right(4) >= QLatin1String("5000")) {
        c.refusal = EngineError::text(EngineError::Code::CounterNumbersUsedUp);
        return c;
    }
    if (settings.minimumPriceAsk) {
        QStringList below;
        for (const SaleLine &l : ls)
            if (l.sl > Currency() && l.bz != kGift && netBasePrice(l) < l.minimum)
                below << QStringLiteral("商品名称：%1  最低售价：%2元  本次售价：%3元")
                             .arg(l.name, l.minimum.format(2), netBasePrice(l).format(2));
        if (!below.isEmpty())
            c.minimumPriceQuestion = QStringLiteral("下列商品销售价低于最低售价，请确认是否继续过账？\n") + below.join(u'\n');
    }
    if (settings.belowCostRefuse) {
        QStringList below;
        for (const SaleLine &l : ls) {
            if (l.sl <= Currency() || l.bz == kGift || l.kcSp) continue;
            QSqlQuery q = run(QStringLiteral("select Part_CB from Stock where P_ID = :v0 and W_Name = :v1"), {l.goods, warehouse});
            if (!q.next()) continue;
            const Currency cb = money(q.value(0));
            if (cb > netBasePrice(l))
                below << QStringLiteral("商品编号：%1  成本价：%2元  本次售价：%3元").arg(l.goods, cb.format(2), netBasePrice(l).format(2));
        }
        if (!below.isEmpty()) {
            c.refusal = QStringLiteral("下列商品销售价低于成本价，请修改销售价格后再保存！\n") + below.join(u'\n');
            return c;
        }
    }
    if (!PosSql::onFile() && !settings.fkc) {
        QSqlQuery q = run(QStringLiteral("select P_ID, Part_SL, tsl from p_S_StockSL(:v0, :v1)"), {sheetNo, warehouse});
        QStringList shortList;
        while (q.next())
            shortList << QStringLiteral("商品编码：%1  库存数量：%2  销售数量：%3")
                             .arg(q.value(0).toString(), shortest(money(q.value(1))), shortest(money(q.value(2))));
        if (!shortList.isEmpty()) c.refusal = QStringLiteral("下列商品库存数量小于销售数量。\n") + shortList.join(u'\n');
    }
    return c;
}

SaveResult Sale::SaveSale(const Payment &given) { return SaveSale(given, lines()); }

SaveResult Sale::SaveSale(const Payment &given, const QList<SaleLine> &ls)
{
    if (ls.isEmpty()) throw Refusal(EngineError::Code::NoLines);
    Payment p = given;
    if (p.cashPart < Currency() && p.total > Currency()) p.cashPart = Currency();
    const int earned = member.isSet() ? CalcPoints(pointsSums(ls, p.points), ls) : 0;
    const int used = wholePoints(settings.jfxf * p.points);
    SaveResult r = PosSql::onFile() ? saveOnFile(p, ls, earned, used) : saveOnServer(p, ls, earned, used);
    r.pointsEarned = earned;
    r.pointsUsed = used;
    r.cashPart = p.cashPart;
    r.change = p.tendered - p.cashPart;
    r.quantity = totals(ls).quantity;
    return r;
}

SaveResult Sale::saveOnServer(const Payment &p, const QList<SaleLine> &, int earned, int used)
{
    Posting::Document d;
    d.number = sheetNo;
    d.date = today;
    d.warehouse = warehouse;
    d.partnerId = member.id;
    d.partnerName = member.name;
    d.operatorName = operatorName;
    d.operatorCode = operatorCode;
    d.handler = handler;
    d.chainId = chainId;
    d.due = p.total;
    d.paid = p.receivable;
    d.discount = p.discount;
    d.allowNegative = settings.fkc;
    d.heldId = heldId;
    d.cardPaid = p.card;
    d.pointsPaid = p.points;
    d.creditPaid = p.credit;
    d.voucherPaid = p.voucher;
    d.pointsEarned = earned;
    d.pointsSpent = used;
    const QSqlDatabase db = QSqlDatabase::database(DbConnection::mainConnectionName(), false);
    if (!m_session || m_sessionDriver != db.driver()) {
        m_session = std::make_shared<Posting::Session>(DbConnection::mainConnectionName());
        m_sessionDriver = db.driver();
    }
    SaveResult r;
    r.number = m_session->postCounterSale(d);
    return r;
}

SaveResult Sale::saveOnFile(const Payment &p, const QList<SaleLine> &ls, int earned, int used)
{
    const QString dt = today.toString(QStringLiteral("yyyy-MM-dd")) + QTime::currentTime().toString(QStringLiteral(" HH:mm:ss"));
    FileTransaction tx;
    Currency cost;
    for (const SaleLine &l : ls) {
        const Currency base = l.baseQuantity();
        const Currency net = l.isAux() && l.unitConnec != 0 ? ((l.dj / Currency(l.unitConnec)) * l.dzl) : l.dj * l.dzl;
        Currency unitCost, kcSl, tcje, lineCost;
        if (!l.kcSp) {
            QSqlQuery s = run(QStringLiteral("select Part_SL, Part_CB from Stock where P_ID = :v0 and W_Name = :v1"), {l.goods, warehouse});
            const bool found = s.next();
            const Currency stock = found ? money(s.value(0)) : Currency();
            if (base > Currency()) {
                if (!settings.fkc && base > stock) throw Refusal(EngineError::Code::Shortage, l.name);
                if (l.costing == Codes::Costing::Fifo && base > stock)
                    throw Refusal(EngineError::Code::FifoShortage, l.name);
            }
            if (!found) {
                run(QStringLiteral("insert into Stock (W_Name, P_ID, Part_SL, Part_CB) values (:v0, :v1, :v2, :v3)"),
                    {warehouse, l.goods, money(-base), money(net)});
                unitCost = net;
            } else {
                unitCost = money(s.value(1));
                run(QStringLiteral("update Stock set Part_SL = :v0 where P_ID = :v1 and W_Name = :v2"),
                    {money(stock - base), l.goods, warehouse});
            }
            kcSl = stock - base;
            // the line's exact cost, as the server costs it: first in, first out what
            // its layers give up, otherwise its base quantity at the unit cost; its Cb is
            // that cost per line unit, rounded once
            lineCost = l.costing == Codes::Costing::Fifo && base > Currency()
                           ? DM()->UpdataStock(l.goods, warehouse, base)
                           : DocLines::product3(base, unitCost, 1);
            unitCost = StockCosting::LineUnitCost(lineCost, l.sl);
            if (!handler.isEmpty()) {
                QSqlQuery t = run(QStringLiteral("select tc, Tc_Money from PartBasic where P_ID = :v0"), {l.goods});
                if (t.next()) tcje = StockCosting::LineCommission(t.value(0).toInt(), money(t.value(1)), l.amount(), base, lineCost);
            }
        }
        // a line taken back opens a layer (t_sl) of what came back, at its cost
        run(QStringLiteral("insert into StockChange (id, Zt, Ztsm, P_ID, Dj, Sl, Cb, Date_Time, U_Name, W_Name, DW_ID, DW_Name,"
                           " Settlement, Personnel_Name, KC_sl, InvoiceNO, Useful_Life, t_sl, Unit_SL, Chain_ID, tcje, dzl, bz,"
                           " T_P_Unit, T_P_Tm) values (:v0, 4, 'POS销售', :v1, :v2, :v3, :v4, :v5, :v6, :v7, :v8, :v9, '现金',"
                           " :v10, :v11, '', '', :v12, :v13, :v14, :v15, :v16, :v17, :v18, :v19)"),
            {sheetNo, l.goods, money(l.dj), money(l.sl), money(unitCost), dt, operatorName, warehouse, member.id, member.name,
             handler, money(kcSl), money(base.abs()), money(base), chainId, money(tcje), money(l.dzl), l.bz, l.unit, l.barcode});
        cost += lineCost;
    }
    const QString sm = Posting::CounterPaymentText(p.cashPart, p.card, p.credit, p.voucher, p.points, false);
    run(QStringLiteral("insert into PJ_CK (id, Date_Time, C_id, C_Name, W_Name, InvoiceNO, YS_je, SS_je, YH_je, Personnel_Name, bz,"
                       " Dj_zt, Settlement, SS, sm, HK_Date_Time, YH, FK_Xj, FK_Czk, FK_Xyk, FK_Djq, U_Name, XS_CB, Chain_ID, jf,"
                       " FK_JF, XF_JF, POSXS_ZT, POS_Key) values (:v0, :v1, :v2, :v3, :v4, '', :v5, :v6, :v7, :v8, 'POS销售', 1,"
                       " '现金', :v6, :v9, '', :v7, :v10, :v11, :v12, :v13, :v14, :v15, :v16, :v17, :v18, :v19, 0, :v20)"),
        {sheetNo, dt, member.id, member.name, warehouse, money(p.total), money(p.receivable), money(p.discount), handler, sm,
         money(p.cashPart), money(p.card), money(p.credit), money(p.voucher), operatorName, money(cost), chainId,
         money(Currency(earned)), money(p.points), money(Currency(used)), LocalFile::newKey()});
    if (member.isSet()) {
        QSqlQuery m = run(QStringLiteral("select M_Money, M_Integral, M_Consume, zdsj from Member where M_ID = :v0"), {member.id});
        if (m.next()) {
            const Currency balance = money(m.value(0));
            const int points = m.value(1).toInt();
            if (p.card > Currency() && balance < p.card) throw Refusal(EngineError::Code::CardBalanceShort);
            if (used > 0 && points < used) throw Refusal(EngineError::Code::PointsShort);
            const Currency consume = money(m.value(2)) + p.receivable;
            run(QStringLiteral("update Member set M_Integral = :v0, M_Money = :v1, M_Consume = :v2, End_Rq = :v3 where M_ID = :v4"),
                {points + earned - used, money(balance - p.card), money(consume), dt, member.id});
            if (m.value(3).toInt() != 0) {
                QSqlQuery t = run(QStringLiteral("select M_T_Name from Member_Type where sx < :v0 and xx > :v0 order by id limit 1"),
                                  {money(consume)});
                if (t.next())
                    run(QStringLiteral("update Member set M_Type = :v0 where M_ID = :v1"), {t.value(0).toString(), member.id});
            }
        }
    }
    if (!heldId.isEmpty()) run(QStringLiteral("delete from TempSheet where id = :v0"), {heldId});
    WorkTables::deleteCounterLines(sheetNo);
    tx.commit();
    SaveResult r;
    r.number = sheetNo;
    return r;
}

QString Sale::ConsumptionSms(const SaveResult &r, Currency total) const
{
    if (!Globals::SmsHyxf || member.tel.trimmed().isEmpty() || Globals::SmsName.isEmpty() || Globals::SmsPass.isEmpty())
        return {};
    QSqlQuery m = run(QStringLiteral("select M_Consume, M_Integral, M_Money from Member where M_ID = :v0"), {member.id});
    MemberSms::Values v;
    v.id = member.id;
    v.name = member.name;
    v.spent = total.format(2);
    v.earned = QString::number(r.pointsEarned);
    if (m.next()) {
        v.consume = money(m.value(0)).format(2);
        v.points = QString::number(m.value(1).toInt());
        v.money = money(m.value(2)).format(2);
    }
    return MemberSms::Fill(Globals::SmsHyxfText, v, QDateTime::currentDateTime());
}

// ---- Keys

const QList<KeyRow> &KeyMap()
{
    using A = KeyAction;
    static const QList<KeyRow> rows{
        {Qt::Key_Up, false, false, 0, A::PrevLine, QStringLiteral("上一行")},
        {Qt::Key_Down, false, false, 0, A::NextLine, QStringLiteral("下一行")},
        {Qt::Key_Delete, false, true, 0, A::DeleteLine, QStringLiteral("删除商品")},
        {Qt::Key_Insert, false, true, 0, A::DeleteAll, QStringLiteral("删除全部")},
        {Qt::Key_Asterisk, true, true, 1, A::Price, QStringLiteral("修改单价")},
        {Qt::Key_BracketLeft, false, true, 1, A::Price, QStringLiteral("修改单价")},
        {Qt::Key_Minus, true, true, 0, A::Quantity, QStringLiteral("修改数量")},
        {Qt::Key_BracketRight, false, true, 0, A::Quantity, QStringLiteral("修改数量")},
        {Qt::Key_Plus, true, true, 2, A::Discount, QStringLiteral("修改折扣")},
        {Qt::Key_Backslash, false, true, 2, A::Discount, QStringLiteral("修改折扣")},
        {Qt::Key_PageUp, false, true, 3, A::Mode, QStringLiteral("销售方式")},
        {Qt::Key_Slash, true, true, 0, A::Checkout, QStringLiteral("结帐")},
        {Qt::Key_Equal, false, true, 0, A::Checkout, QStringLiteral("结帐")},
        {Qt::Key_Home, false, false, 0, A::Member, QStringLiteral("会员")},
        {Qt::Key_End, false, false, 0, A::HoldOrRetrieve, QStringLiteral("挂单/取单")},
        {Qt::Key_PageDown, false, false, 0, A::Drawer, QStringLiteral("开钱箱")},
        {Qt::Key_F1, false, false, 0, A::Shortcuts, QStringLiteral("快捷键")},
        {Qt::Key_F2, false, false, 0, A::Reprint, QStringLiteral("补打小票")},
        {Qt::Key_F3, false, false, 4, A::Warehouse, QStringLiteral("选择仓库")},
        {Qt::Key_F4, false, false, 0, A::Handler, QStringLiteral("选择营业员")},
        {Qt::Key_F5, false, false, 8, A::ShiftRecords, QStringLiteral("销售记录")},
        {Qt::Key_F6, false, false, 0, A::Settings, QStringLiteral("小票设置")},
        {Qt::Key_F7, false, false, 0, A::Lock, QStringLiteral("锁屏")},
        {Qt::Key_F8, false, false, 9, A::Handover, QStringLiteral("交班")},
        {Qt::Key_F9, false, false, 0, A::ClearMember, QStringLiteral("取消会员")},
        {Qt::Key_F10, false, false, 0, A::Minimise, QStringLiteral("最小化")},
        {Qt::Key_F11, false, false, 0, A::Scheme, QStringLiteral("切换颜色")},
        {Qt::Key_F12, false, false, 0, A::ReadCard, QStringLiteral("读会员卡")},
        {Qt::Key_F2, false, false, 0, A::Returns, QStringLiteral("退货"), true},
        {Qt::Key_0, false, false, 0, A::HandlerItem, QStringLiteral("营业员"), true, Qt::Key_9},
        {Qt::Key_Escape, false, false, 0, A::Exit, QStringLiteral("退出")},
    };
    return rows;
}

std::optional<KeyRow> FindKey(int key, bool shift, bool ctrl, bool alt, bool keypad)
{
    const bool fKey = key >= Qt::Key_F1 && key <= Qt::Key_F12;
    for (const KeyRow &r : KeyMap()) {
        if (key != r.key && (r.lastKey == 0 || key < r.key || key > r.lastKey)) continue;
        if (r.ctrl ? !ctrl || shift || alt : (fKey && (shift || ctrl || alt)) || (!fKey && (ctrl || alt))) continue;
        if (!r.keypadOnly || keypad) return r;
    }
    return std::nullopt;
}

QString KeyName(const KeyRow &row)
{
    auto name = [](int key) -> QString {
        if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return QString::number(key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Up: return QStringLiteral("↑");
        case Qt::Key_Down: return QStringLiteral("↓");
        case Qt::Key_Delete: return QStringLiteral("Delete");
        case Qt::Key_Insert: return QStringLiteral("Insert");
        case Qt::Key_PageUp: return QStringLiteral("PageUp");
        case Qt::Key_PageDown: return QStringLiteral("PageDown");
        case Qt::Key_Home: return QStringLiteral("Home");
        case Qt::Key_End: return QStringLiteral("End");
        case Qt::Key_Escape: return QStringLiteral("Esc");
        default: return QString(QChar(key)); // the character keys: their character
        }
    };
    QString n = (row.ctrl ? QStringLiteral("Ctrl+") : QString()) + name(row.key);
    if (row.lastKey != 0) n += u'…' + name(row.lastKey);
    return n;
}

QString ShortcutText()
{
    QStringList lines;
    QList<KeyAction> done;
    for (const KeyRow &r : KeyMap()) {
        if (done.contains(r.action)) continue;
        done << r.action;
        QStringList keys;
        for (const KeyRow &o : KeyMap())
            if (o.action == r.action) keys << KeyName(o);
        lines << keys.join(QStringLiteral(" 或 ")) + u' ' + r.caption;
    }
    return lines.join(u'\n');
}

bool IsKeyCharacter(QChar c) { return QStringLiteral("+-=/*[]\\").contains(c); }
}
