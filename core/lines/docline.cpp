#include "core/lines/docline.h"
#include "core/admin/sysparams.h"
#include <stdexcept>

namespace DocLines {

QString shortText(Currency c)
{
    QString t = c.format(4);
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return t;
}

Currency product3(Currency a, Currency b, Currency c)
{
    // Raw values carry four decimals each: the product of three carries twelve.
    // Amounts of a shop stay far below what 128 bits hold; the check keeps a wrong
    // figure from ever being returned.
    const __int128 n = __int128(a.raw()) * b.raw(); // below 2^126: always fits
    const __int128 max = __int128((~static_cast<unsigned __int128>(0)) >> 1);
    const __int128 absC = c.raw() < 0 ? -__int128(c.raw()) : __int128(c.raw());
    if (absC != 0 && (n > max / absC || n < -(max / absC))) throw std::overflow_error("line amount out of range");
    const __int128 p = n * c.raw();
    const __int128 d = __int128(Currency::Scale) * Currency::Scale;
    __int128 q = p / d, r = p % d;
    if (r < 0) r = -r;
    if (2 * r >= d) q += (p < 0 ? -1 : 1);
    if (q > INT64_MAX || q < INT64_MIN) throw std::overflow_error("line amount out of range");
    return Currency::fromRaw(int64_t(q));
}

Currency Line::amount() const { return product3(dj, sl, dzl); }

Currency Line::baseQuantity() const
{
    return isAux() ? sl * int64_t(unitConnec) : sl;
}

Currency Line::basePrice() const
{
    if (!isAux()) return dj;
    if (unitConnec == 0) return {};
    return dj / Currency(unitConnec);
}

Currency Line::netBasePrice() const { return basePrice() * dzl; }

Currency enteredPrice(Currency price) { return price.rounded(SysParams::moneyDecimals()); }
Currency enteredQuantity(Currency quantity) { return quantity.rounded(3); }
Currency enteredRate(Currency rate) { return rate.rounded(3); }

QString rateRefusal(Currency rate)
{
    return rate > Currency(1) ? QStringLiteral("折扣率不能大于1！") : QString();
}

Totals totals(const QList<Line> &lines)
{
    Totals t;
    for (const Line &l : lines) {
        t.amount += l.amount();
        t.quantity += l.sl;
        ++t.lines;
    }
    return t;
}

Currency defaultPrice(Side side, const GoodsPrices &p, int kindOrLevel, Currency customerLast)
{
    switch (side) {
    case Side::Purchase: return p.lately.isZero() ? p.plan1 : p.lately; // never bought: the planned price
    case Side::Stock:
        switch (StockKind(kindOrLevel)) {
        case StockKind::Loss: return p.retail;
        case StockKind::Transfer:
        case StockKind::Count: return p.stockCost;
        default: return p.lately;
        }
    case Side::Sales:
    case Side::Repair:
        switch (kindOrLevel) {
        case 1: return p.trade1;
        case 2: return p.trade2;
        case 3: return p.trade3;
        case 4: return customerLast;
        default: return p.retail;
        }
    }
    return {};
}

Currency auxUnitPrice(Side side, const GoodsPrices &p)
{
    return side == Side::Sales || side == Side::Repair ? p.auxTrade : Currency();
}

QString priceLabel(Side side, int stockKind, bool withWarehouse)
{
    switch (side) {
    case Side::Stock:
        switch (StockKind(stockKind)) {
        case StockKind::Loss: return QStringLiteral("报损单价：");
        case StockKind::Overflow: return QStringLiteral("报溢单价：");
        case StockKind::Transfer: return QStringLiteral("调拔单价：");
        case StockKind::Count: return QStringLiteral("盘点单价：");
        default: return QStringLiteral("进价：");
        }
    case Side::Sales:
    case Side::Repair: return withWarehouse ? QStringLiteral("销售价格：") : QStringLiteral("退货价格：");
    default: return QStringLiteral("进价：");
    }
}

QList<NamedPrice> namedPrices(Side side, const GoodsPrices &p, Currency customerLast)
{
    switch (side) {
    case Side::Purchase:
        return {{QStringLiteral("计划进价1"), p.plan1}, {QStringLiteral("计划进价2"), p.plan2},
                {QStringLiteral("计划进价3"), p.plan3}, {QStringLiteral("最近进价"), p.lately}};
    case Side::Stock:
        return {{QStringLiteral("计划进价1"), p.plan1}, {QStringLiteral("计划进价2"), p.plan2},
                {QStringLiteral("计划进价3"), p.plan3}};
    case Side::Sales:
        return {{QStringLiteral("批发价格1"), p.trade1}, {QStringLiteral("批发价格2"), p.trade2},
                {QStringLiteral("批发价格3"), p.trade3}, {QStringLiteral("零售价格"), p.retail},
                {QStringLiteral("最近售价"), customerLast}};
    case Side::Repair:
        return {{QStringLiteral("批发价格1"), p.trade1}, {QStringLiteral("批发价格2"), p.trade2},
                {QStringLiteral("批发价格3"), p.trade3}, {QStringLiteral("零售价格"), p.retail}};
    }
    return {};
}
}
