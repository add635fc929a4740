#pragma once
// Goods whose total stock (Stock.Part_SL over every warehouse) lies above the upper
// limit P_StockUp ("超出上限") or below the lower limit P_StockDown ("超出下限"); a
// limit of 0 means none. Only goods with at least one Stock row can alarm. The totals
// are read from the per-goods stock summary StockGoodsSum, kept by the postings.
// GUI-free.
#include "core/base/currency.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class TMyADOQuery;

namespace StockAlarm {

enum Kind { All = 0, Upper = 1, Lower = 2 }; // "所有报警", "上限报警", "下限报警"

inline const QString UpperText = QStringLiteral("超出上限");
inline const QString LowerText = QStringLiteral("超出下限");

// Prepares (does not open) the alarm list: the upper alarms, then the lower ones.
// A non-blank `text` keeps goods whose code, name or short name contains it.
// Columns: p_id, p_name, P_Unit, P_Type, sl, P_StockUp, P_StockDown, lx,
// Lately_PurchasePrice, P_TM.
void Prepare(TMyADOQuery &q, Kind kind, const QString &text);

// One page of the same list (paged lists): at most `limit` rows after the row whose
// paging key kv_key is `after` (null: from the start), in the list's order, with the
// columns above and kv_key. Opens `q`.
void OpenPage(TMyADOQuery &q, Kind kind, const QString &text, const QVariant &after, int limit);
// The number of rows of the whole list ("n"): prepared (not opened), or read on the
// named connection (empty: the data module's).
void PrepareCount(TMyADOQuery &q, Kind kind, const QString &text);
qint64 Count(Kind kind, const QString &text, const QString &connection = {});

// Writes a new upper (or lower) limit of goods.
void SetLimit(const QString &goods, bool upper, int limit);

// One alarm row as the list showed it: the goods, its kind, its total stock, both
// limits and the last purchase price.
struct Alarm {
    QString goods;
    bool upper = false;         // "超出上限"
    Currency stock, up, down, price;
};

// Turns the rows shown into two held documents in one transaction: a purchase receipt
// (TempSheet kind 2, prefix "RK") buying each lower alarm's shortfall and a purchase
// return (kind 3, "CT") sending back each upper alarm's excess, in the rows' order, at
// the last purchase price shown, without warehouse or supplier. The rows written are
// the rows given, never a list read anew (stock or the search text may have changed
// since they were shown); goods deleted meanwhile are left out. Both numbers are
// taken under a lock: prefix + yyyymmdd + the seconds of `now` + "-" + the next serial
// of the day.
struct Generated {
    QString receipt, giveBack;
    int receiptLines = 0, giveBackLines = 0;
};
Generated Generate(const QList<Alarm> &rows, const QString &operatorName, const QString &chainId,
                   const QDateTime &now = QDateTime::currentDateTime());
}
