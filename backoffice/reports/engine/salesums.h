#pragma once
// Shared pieces of the sales reports' statements: named bound values, the period on
// the journal's date text, and where a period's sale and return lines are read from.
//
// A line's figures, everywhere alike (the kept summaries of ix_salerank.sql use the
// same expressions): amount kv_LineAmount(Dj, Sl, dzl), cost CB_JE (else Cb × Sl),
// quantity Sl, base quantity Unit_SL, commission tcje. Returns are stored negative, so
// sums are net of them.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class TMyADOQuery;

namespace SaleSums {
// Conditions joined by "and", and their values bound by name.
struct Bound {
    QStringList conditions;
    QList<QPair<QString, QVariant>> values;
    void add(const QString &condition) { conditions << condition; }
    void bind(const QString &name, const QVariant &v) { values << qMakePair(name, v); }
    // " and <c1> and <c2>" (empty when none).
    QString andAll() const;
    void bindTo(TMyADOQuery &q) const;
};

// The journal's lines (alias `alias`) dated from `from` to `to`, both days included, on
// the leading ten characters of the date text; written as a range of the whole text
// so the date index serves it. Values :<prefix>from and :<prefix>to.
void addPeriod(Bound &b, const QString &alias, const QDate &from, const QDate &to, const QString &prefix = QStringLiteral("p"));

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
// :<prefix>from and :<prefix>to; goodsLines reads the whole months from the monthly
// summary (kv_SaleGoodsMonth) and the days before and after them from the journal.
QString journalLines(Bound &b, const QDate &from, const QDate &to, const QString &prefix, const QString &extra = {});
QString goodsLines(Bound &b, const QDate &from, const QDate &to);

// A text search over `columns`: "(c1 ilike :name or c2 ilike :name ...)" with the
// text as a contained-in pattern; nothing when the text is empty after trimming.
void addContains(Bound &b, const QStringList &columns, const QString &text, const QString &name);
}
