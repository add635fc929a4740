#pragma once
// Shared pieces of the sales reports' statements: where a period's sale and return
// lines are read from, and the line expressions.
//
// A line's figures, everywhere alike (the kept summaries of ix_salerank.sql use the
// same expressions): amount kv_LineAmount(Dj, Sl, dzl), cost CB_JE (else Cb × Sl),
// quantity Sl, base quantity Unit_SL, commission tcje. Returns are stored negative, so
// sums are net of them.
#include "core/db/boundsql.h"
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class TMyADOQuery;

namespace SaleSums {
// The conditions and their values: the one builder of every statement's filters.
using Bound = BoundSql;

// The expressions of one line of alias c.
QString amountOf(const QString &c = QStringLiteral("c"));
QString costOf(const QString &c = QStringLiteral("c"));

// A period cut at whole months: the whole months inside it (empty when none) and the
// days before and after them.
struct MonthSplit {
    QString firstMonth, lastMonth; // "yyyy-MM"; empty: no whole month
    QDate headFrom, headTo;        // days before the first whole month (invalid: none)
    QDate tailFrom, tailTo;        // days after the last whole month (invalid: none)
};
MonthSplit splitByMonths(const QDate &from, const QDate &to);

// Sale and return lines from `from` to `to` as rows (P_ID, Zt, q, uq, v, w) of the
// kinds :kinds (an int array the caller binds): journalLines reads the journal (with
// `extra`, " and <condition on c>", appended; its values bound by the caller), with
// :<prefix>from and :<prefix>next; goodsLines reads the whole months from the monthly
// summary (kv_GoodsUnitMonth, a row per line unit) and the days before and after them
// from the journal.
QString journalLines(Bound &b, const QDate &from, const QDate &to, const QString &prefix, const QString &extra = {});
QString goodsLines(Bound &b, const QDate &from, const QDate &to);

// Purchase, purchase return, sale and sale return lines from `from` to `to` as rows
// (P_ID, Unit, Zt, n, q, uq, aq, v, av, a, dq, w, c, r; the sums of ix_goodsmonth.sql,
// Unit the line unit, '' when none) of the kinds :kinds (an int array the caller
// binds): whole years from the goods-year summary (kv_GoodsUnitYear), whole months
// from the goods-month summary (kv_GoodsUnitMonth), other days from the journal, each
// period read the way that reads the fewest rows, which may be a year or month less the
// months or days outside the period: those rows come with every sum negated (n too), so
// the rows of one key add up to the period's figures and a key with no line in the
// period adds up to n = 0 (group by the key and keep sum(n) > 0 to list the keys).
QString unitLines(Bound &b, const QDate &from, const QDate &to);

// The same rows of the kinds `kinds` for the one goods item `goods` (an SQL
// expression, e.g. a column of an outer row that a lateral subquery reads per goods
// item): the whole
// months from the goods-month summary, one index look-up per month that holds rows
// (the months are found once per statement: a recursive walk named kv_mons that the
// caller puts at the head of its statement with monthsWalk), the other days from the
// journal through its goods index whatever the planner expects of those days.
// `extra` (" and <condition on c>", values bound by
// the caller) limits the journal lines and then the months are not read: the whole
// period comes from the journal.
QString goodsUnitLines(Bound &b, const QDate &from, const QDate &to, const QString &goods, const QList<int> &kinds,
                       const QString &extra = {});
// "with recursive kv_mons ... " for a statement using goodsUnitLines (empty when the
// period holds no whole month or `extra` is set), ending in a space; values :wfrom, :wto.
QString monthsWalk(Bound &b, const QDate &from, const QDate &to, const QString &extra = {});

// The journal line conditions of a chosen partner (trimmed), warehouse and handler, as
// " and c.DW_Name = :partner ..." for those not empty, their values bound.
QString lineFilters(Bound &b, const QString &partner, const QString &warehouse, const QString &handler);

// A text search over `columns`: "(c1 ilike :name or c2 ilike :name ...)" with the
// text as a contained-in pattern; nothing when the text is empty after trimming.
void addContains(Bound &b, const QStringList &columns, const QString &text, const QString &name);
}
