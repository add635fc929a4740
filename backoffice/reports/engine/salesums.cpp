#include "backoffice/reports/engine/salesums.h"
#include "core/base/datetext.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include <functional>

namespace SaleSums {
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
    period.addDayRange(QStringLiteral("c.Date_Time"), from, to, prefix);
    for (const auto &[name, v] : period.values) b.bind(name, v);
    return QStringLiteral("select c.P_ID, c.Zt, coalesce(c.Sl, 0) as q, coalesce(c.Unit_SL, 0) as uq, %1 as v, %2 as w"
                          " from StockChange c where c.Zt = any(:kinds::int[]) and %3%4")
        .arg(amountOf(), costOf(), period.conditions.join(QStringLiteral(" and ")), extra);
}

namespace {
// The whole months of a period from a monthly summary (`months`, a select with the
// conditions :mfrom, :mto), the days before and after them from `days` (a journal
// select of a range, its values bound under the prefix given), and `none` when the
// period holds no day: the parts as one union.
QString monthsAndEdges(Bound &b, const QDate &from, const QDate &to, const QString &months,
                       const std::function<QString(Bound &, const QDate &, const QDate &, const QString &)> &days, const QString &none)
{
    const MonthSplit s = splitByMonths(from, to);
    QStringList parts;
    if (!s.firstMonth.isEmpty()) {
        parts << months;
        b.bind(QStringLiteral("mfrom"), s.firstMonth);
        b.bind(QStringLiteral("mto"), s.lastMonth);
    }
    if (s.headFrom.isValid()) parts << days(b, s.headFrom, s.headTo, QStringLiteral("h"));
    if (s.tailFrom.isValid()) parts << days(b, s.tailFrom, s.tailTo, QStringLiteral("t"));
    if (parts.isEmpty()) parts << none;
    return parts.join(QStringLiteral(" union all "));
}

// The goods-month summary's sums over journal lines c, as ix_goodsmonth.sql adds them.
const char *UnitLineFigures =
    "coalesce(c.P_ID, '') as P_ID, coalesce(c.T_P_Unit, '') as Unit, c.Zt, 1 as n, coalesce(c.Sl, 0) as q,"
    " coalesce(c.Unit_SL, 0) as uq, coalesce(abs(c.Sl), 0) as aq, coalesce(kv_LineAmount(c.Dj, c.Sl, c.dzl), 0) as v,"
    " coalesce(kv_LineAmount(c.Dj, abs(c.Sl), c.dzl), 0) as av, coalesce(kv_LineAmount(c.Dj, c.Sl), 0) as a,"
    " coalesce(c.Dj * abs(c.Sl), 0) as dq, coalesce(c.CB_JE, round(c.Cb * c.Sl, 4), 0) as w,"
    " coalesce(round(c.Sl * coalesce(c.Cb, 0), 4), 0) as c,"
    " coalesce(round((c.Dj * coalesce(c.dzl, 1) - coalesce(c.Cb, 0)) * c.Sl, 4), 0) as r";

QString unitJournalLines(Bound &b, const QDate &from, const QDate &to, const QString &prefix)
{
    Bound period;
    period.addDayRange(QStringLiteral("c.Date_Time"), from, to, prefix);
    for (const auto &[name, v] : period.values) b.bind(name, v);
    return QStringLiteral("select %1 from StockChange c where c.Zt = any(:kinds::int[]) and %2")
        .arg(QLatin1String(UnitLineFigures), period.conditions.join(QStringLiteral(" and ")));
}
} // namespace

QString goodsLines(Bound &b, const QDate &from, const QDate &to)
{
    return monthsAndEdges(b, from, to,
                          QStringLiteral("select m.P_ID, m.Zt, m.q, m.uq, m.v, m.w from kv_GoodsUnitMonth m"
                                         " where m.Mon >= :mfrom and m.Mon <= :mto and m.Zt = any(:kinds::int[])"),
                          [](Bound &b, const QDate &from, const QDate &to, const QString &prefix) { return journalLines(b, from, to, prefix); },
                          QStringLiteral("select ''::varchar as P_ID, 0 as Zt, 0::numeric as q, 0::numeric as uq, 0::numeric as v,"
                                         " 0::numeric as w where 0 = any(:kinds::int[])"));
}

namespace {
// One part of a period read from a kept figure or the journal, added (sign 1) or
// taken away (-1): the years `from`.year() to `to`.year() (kv_GoodsUnitYear), the
// months of `from` to `to` (kv_GoodsUnitMonth) or the days `from` to `to` (the journal).
struct Piece {
    enum Kind { Years, Months, Days } kind;
    int sign;
    QDate from, to;
};

// What a part costs to read, in a month's rows: a day of the journal holds about a
// fifth of a month's keys but each of its lines is read from the table, and a year
// holds each key once (a goods item sold every month) up to twelve times fewer rows
// than its months; the guess takes a year as four months.
constexpr double MonthCost = 1, DayCost = 0.25, YearCost = 4;

double readCost(const QList<Piece> &pieces)
{
    double c = 0;
    for (const Piece &p : pieces)
        c += p.kind == Piece::Years ? YearCost : p.kind == Piece::Months ? MonthCost : DayCost * (p.from.daysTo(p.to) + 1);
    return c;
}

// The days `from` to `to` of one year as months and days: a whole month from the
// months; a part of a month as its days, or as the month less the days outside the
// part when those are fewer to read.
QList<Piece> monthPieces(const QDate &from, const QDate &to, int sign)
{
    QList<Piece> out;
    for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1)) {
        const QDate last = m.addDays(m.daysInMonth() - 1);
        const QDate a = qMax(from, m), b = qMin(to, last);
        if (a == m && b == last) {
            out << Piece{Piece::Months, sign, m, m};
            continue;
        }
        QList<Piece> less{{Piece::Months, sign, m, m}};
        if (a > m) less << Piece{Piece::Days, -sign, m, a.addDays(-1)};
        if (b < last) less << Piece{Piece::Days, -sign, b.addDays(1), last};
        const QList<Piece> days{{Piece::Days, sign, a, b}};
        out << (readCost(less) < readCost(days) ? less : days);
    }
    return out;
}

// A period as the parts to read: per calendar year its months and days, or the year
// less the months and days outside the period when that reads less; neighbouring parts
// of one kind and sign joined.
QList<Piece> periodPieces(const QDate &from, const QDate &to)
{
    QList<Piece> all;
    if (!from.isValid() || !to.isValid() || from > to) return all;
    for (int y = from.year(); y <= to.year(); ++y) {
        const QDate first(y, 1, 1), last(y, 12, 31);
        const QDate a = qMax(from, first), b = qMin(to, last);
        if (a == first && b == last) {
            all << Piece{Piece::Years, 1, first, first};
            continue;
        }
        const QList<Piece> inside = monthPieces(a, b, 1);
        QList<Piece> less{{Piece::Years, 1, first, first}};
        if (a > first) less += monthPieces(first, a.addDays(-1), -1);
        if (b < last) less += monthPieces(b.addDays(1), last, -1);
        all += readCost(less) < readCost(inside) ? less : inside;
    }
    QList<Piece> out;
    for (const Piece &p : all) {
        if (!out.isEmpty()) {
            Piece &prev = out.last();
            const bool next = p.kind == Piece::Years    ? prev.to.year() + 1 == p.from.year()
                              : p.kind == Piece::Months ? prev.to.addMonths(1) == p.from
                                                        : prev.to.addDays(1) == p.from;
            if (prev.kind == p.kind && prev.sign == p.sign && next) {
                prev.to = p.to;
                continue;
            }
        }
        out << p;
    }
    return out;
}

QString yearText(const QDate &d) { return QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')); }

const char *UnitSumColumns = "m.P_ID, m.Unit, m.Zt, m.n, m.q, m.uq, m.aq, m.v, m.av, m.a, m.dq, m.w, m.c, m.r";
const char *UnitSumsTakenAway = "x.P_ID, x.Unit, x.Zt, -x.n as n, -x.q as q, -x.uq as uq, -x.aq as aq, -x.v as v, -x.av as av,"
                                " -x.a as a, -x.dq as dq, -x.w as w, -x.c as c, -x.r as r";
} // namespace

QString unitLines(Bound &b, const QDate &from, const QDate &to)
{
    QStringList parts;
    int i = 0;
    for (const Piece &p : periodPieces(from, to)) {
        const QString name = QStringLiteral("u%1").arg(i++);
        QString part;
        if (p.kind == Piece::Days) {
            part = unitJournalLines(b, p.from, p.to, name);
        } else {
            const bool years = p.kind == Piece::Years;
            part = QStringLiteral("select %1 from %2 m where m.%3 >= :%4from and m.%3 <= :%4to and m.Zt = any(:kinds::int[])")
                       .arg(QLatin1String(UnitSumColumns), years ? QStringLiteral("kv_GoodsUnitYear") : QStringLiteral("kv_GoodsUnitMonth"),
                            years ? QStringLiteral("Yr") : QStringLiteral("Mon"), name);
            b.bind(name + QStringLiteral("from"), years ? yearText(p.from) : DateText::month(p.from));
            b.bind(name + QStringLiteral("to"), years ? yearText(p.to) : DateText::month(p.to));
        }
        if (p.sign < 0) part = QStringLiteral("select %1 from (%2) x").arg(QLatin1String(UnitSumsTakenAway), part);
        parts << part;
    }
    // no day at all: no rows, with the columns' types
    if (parts.isEmpty()) parts << QStringLiteral("select %1 from StockChange c where false and c.Zt = any(:kinds::int[])").arg(QLatin1String(UnitLineFigures));
    return parts.join(QStringLiteral(" union all "));
}

namespace {
// The journal's lines of goods `goods` of `kinds` in one range, with the goods-month
// summary's sums: one arm per kind, each bounded as a range of (kind, date) on the
// goods index (goods, kind, date). No other index can serve such a bound, so the plan
// does not hang on how many lines the planner expects in the days (for a few days
// inside one bucket of the date statistics it may expect none, and would then walk
// the date index once per goods item).
QString goodsJournalLines(Bound &b, const QDate &from, const QDate &to, const QString &prefix, const QString &goods,
                          const QList<int> &kinds, const QString &extra)
{
    Bound period;
    period.addDayRange(QStringLiteral("c.Date_Time"), from, to, prefix);
    for (const auto &[name, v] : period.values) b.bind(name, v);
    QStringList arms;
    for (int kind : kinds)
        arms << QStringLiteral("select %1 from StockChange c where c.P_ID = %2 and (c.Zt, c.Date_Time) >= (%3, :%4from)"
                               " and (c.Zt, c.Date_Time) < (%3, :%4next)%5")
                    .arg(QLatin1String(UnitLineFigures), goods, QString::number(kind), prefix, extra);
    return arms.join(QStringLiteral(" union all "));
}

// Without `extra` the months come from the summary.
MonthSplit goodsSplit(const QDate &from, const QDate &to, const QString &extra)
{
    if (extra.isEmpty()) return splitByMonths(from, to);
    MonthSplit s;
    if (from.isValid() && to.isValid() && from <= to) {
        s.headFrom = from;
        s.headTo = to;
    }
    return s;
}
} // namespace

QString monthsWalk(Bound &b, const QDate &from, const QDate &to, const QString &extra)
{
    const MonthSplit s = goodsSplit(from, to, extra);
    if (s.firstMonth.isEmpty()) return {};
    b.bind(QStringLiteral("wfrom"), s.firstMonth);
    b.bind(QStringLiteral("wto"), s.lastMonth);
    // one index descent per month present, from the first whole month to the last
    return QStringLiteral("with recursive kv_mons(Mon) as ((select m.Mon from kv_GoodsUnitMonth m where m.Mon >= :wfrom and m.Mon <= :wto"
                          " order by m.Mon limit 1) union all select (select m.Mon from kv_GoodsUnitMonth m where m.Mon > k.Mon"
                          " and m.Mon <= :wto order by m.Mon limit 1) from kv_mons k where k.Mon is not null) ");
}

QString goodsUnitLines(Bound &b, const QDate &from, const QDate &to, const QString &goods, const QList<int> &kinds, const QString &extra)
{
    const MonthSplit s = goodsSplit(from, to, extra);
    QStringList kindList;
    for (int kind : kinds) kindList << QString::number(kind);
    const QString kindArray = QStringLiteral("'{%1}'::int[]").arg(kindList.join(u','));
    QStringList parts;
    if (!s.firstMonth.isEmpty())
        parts << QStringLiteral("select m.P_ID, m.Unit, m.Zt, m.n, m.q, m.uq, m.aq, m.v, m.av, m.a, m.dq, m.w, m.c, m.r from kv_GoodsUnitMonth m"
                                " where m.Mon = any(array(select k.Mon from kv_mons k where k.Mon is not null)) and m.P_ID = %1"
                                " and m.Zt = any(%2)")
                     .arg(goods, kindArray);
    if (s.headFrom.isValid()) parts << goodsJournalLines(b, s.headFrom, s.headTo, QStringLiteral("h"), goods, kinds, extra);
    if (s.tailFrom.isValid()) parts << goodsJournalLines(b, s.tailFrom, s.tailTo, QStringLiteral("t"), goods, kinds, extra);
    if (parts.isEmpty()) parts << QStringLiteral("select %1 from StockChange c where false").arg(QLatin1String(UnitLineFigures));
    return parts.join(QStringLiteral(" union all "));
}

QString lineFilters(Bound &b, const QString &partner, const QString &warehouse, const QString &handler)
{
    QString extra;
    if (!partner.trimmed().isEmpty()) {
        extra += QStringLiteral(" and c.DW_Name = :partner");
        b.bind(QStringLiteral("partner"), partner.trimmed());
    }
    if (!warehouse.isEmpty()) {
        extra += QStringLiteral(" and c.W_Name = :warehouse");
        b.bind(QStringLiteral("warehouse"), warehouse);
    }
    if (!handler.isEmpty()) {
        extra += QStringLiteral(" and c.Personnel_Name = :handler");
        b.bind(QStringLiteral("handler"), handler);
    }
    return extra;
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
