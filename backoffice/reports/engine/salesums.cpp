#include "backoffice/reports/engine/salesums.h"
#include "core/base/datetext.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace SaleSums {
QString Bound::andAll() const
{
    QString out;
    for (const QString &c : conditions) out += QStringLiteral(" and ") + c;
    return out;
}

void Bound::bindTo(TMyADOQuery &q) const
{
    for (const auto &[name, v] : values) q.setParam(name, v);
}

void addPeriod(Bound &b, const QString &alias, const QDate &from, const QDate &to, const QString &prefix)
{
    b.add(QStringLiteral("%1.Date_Time >= :%2from and %1.Date_Time < :%2to || chr(1114111)").arg(alias, prefix));
    b.bind(prefix + QStringLiteral("from"), DateText::date(from));
    b.bind(prefix + QStringLiteral("to"), DateText::date(to));
}

QString amountOf(const QString &c) { return QStringLiteral("coalesce(kv_LineAmount(%1.Dj, %1.Sl, %1.dzl), 0)").arg(c); }
QString costOf(const QString &c) { return QStringLiteral("coalesce(%1.CB_JE, round(%1.Cb * %1.Sl, 4), 0)").arg(c); }

MonthSplit splitByMonths(const QDate &from, const QDate &to)
{
    MonthSplit s;
    if (!from.isValid() || !to.isValid() || from > to) return s;
    const QDate firstWhole = from.day() == 1 ? from : QDate(from.year(), from.month(), 1).addMonths(1);
    const QDate lastWhole = to.day() == to.daysInMonth() ? QDate(to.year(), to.month(), 1) : QDate(to.year(), to.month(), 1).addMonths(-1);
    if (firstWhole > lastWhole) {
        s.headFrom = from;
        s.headTo = to;
        return s;
    }
    s.firstMonth = DateText::month(firstWhole);
    s.lastMonth = DateText::month(lastWhole);
    if (from < firstWhole) {
        s.headFrom = from;
        s.headTo = firstWhole.addDays(-1);
    }
    const QDate afterLast = lastWhole.addMonths(1);
    if (afterLast <= to) {
        s.tailFrom = afterLast;
        s.tailTo = to;
    }
    return s;
}

QString journalLines(Bound &b, const QDate &from, const QDate &to, const QString &prefix, const QString &extra)
{
    Bound period;
    addPeriod(period, QStringLiteral("c"), from, to, prefix);
    for (const auto &[name, v] : period.values) b.bind(name, v);
    return QStringLiteral("select c.P_ID, c.Zt, coalesce(c.Sl, 0) as q, coalesce(c.Unit_SL, 0) as uq, %1 as v, %2 as w"
                          " from StockChange c where c.Zt = any(:kinds::int[]) and %3%4")
        .arg(amountOf(), costOf(), period.conditions.join(QStringLiteral(" and ")), extra);
}

QString goodsLines(Bound &b, const QDate &from, const QDate &to)
{
    const MonthSplit s = splitByMonths(from, to);
    QStringList parts;
    if (!s.firstMonth.isEmpty()) {
        parts << QStringLiteral("select m.P_ID, m.Zt, m.q, m.uq, m.v, m.w from kv_SaleGoodsMonth m"
                                " where m.Mon >= :mfrom and m.Mon <= :mto and m.Zt = any(:kinds::int[])");
        b.bind(QStringLiteral("mfrom"), s.firstMonth);
        b.bind(QStringLiteral("mto"), s.lastMonth);
    }
    if (s.headFrom.isValid()) parts << journalLines(b, s.headFrom, s.headTo, QStringLiteral("h"));
    if (s.tailFrom.isValid()) parts << journalLines(b, s.tailFrom, s.tailTo, QStringLiteral("t"));
    if (parts.isEmpty())
        return QStringLiteral("select ''::varchar as P_ID, 0 as Zt, 0::numeric as q, 0::numeric as uq, 0::numeric as v,"
                              " 0::numeric as w where 0 = any(:kinds::int[])");
    return parts.join(QStringLiteral(" union all "));
}

void addContains(Bound &b, const QStringList &columns, const QString &text, const QString &name)
{
    if (text.trimmed().isEmpty()) return;
    QStringList parts;
    for (const QString &c : columns) parts << QStringLiteral("%1 ilike :%2").arg(c, name);
    b.add(u'(' + parts.join(QStringLiteral(" or ")) + u')');
    b.bind(name, DMx::ContainsPattern(text.trimmed()));
}
}
