#pragma once
// The partner follow-up lists:
//   - event tracking (供货商事件跟踪, 客户事件跟踪): the purchase-side or sales-side
//     heads of a period, newest first, a page at a time, with the footer over the
//     whole result;
//   - customer sales tracking (客户销售跟踪分析): every customer with its last
//     back-office sale, its accumulated amount and debt (all time, from the totals the
//     head triggers keep), loaded once and then filtered locally;
//   - goods sales tracking (商品销售跟踪分析): goods with stock whose last sale came more
//     than N days after their last purchase from a supplier, or never.
#include "core/base/currency.h"
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TMyADOQuery;

namespace EventTracking {
enum class Side { Supplier, Customer };
// Event texts by head kind 1 to 3 ("" otherwise).
QString eventText(Side side, int kind);
// The event type list: "所有事件" and the three kinds.
QStringList typeNames(Side side);
struct Filter {
    QDate from, to;
    int type = 0;    // 0 all, 1 to 3 the head kind
    QString partner; // partner name, equal (empty after trimming: any)
};
// Fields id, sjlx, Date_Time, the partner (Provide_id, Provide_Name / C_id, C_Name),
// W_Name, InvoiceNO, Personnel_Name, Settlement, bz, Dj_zt, sm, due and paid
// (YF_je, SF_je / YS_je, SS_je), YH_je, yfk_je, qk, kv_key.
void OpenPage(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit);
void PreparePage(TMyADOQuery &q, Side side, const Filter &f, const QVariant &after, int limit);
struct Totals {
    qint64 count = 0;
    QHash<QString, Currency> sums; // the due, paid, YH_je, yfk_je and qk fields
};
Totals ReadTotals(Side side, const Filter &f, const QString &connectionName = {});
}

namespace CustomerTracking {
struct Row {
    QString c_id, c_name, khlx, lxr, lxdh, ywy, lxdz;
    QString xsrq; // the date and time of the last back-office sale ("" none)
    Currency xsje, qkje;
};
// Every customer (stopped ones too) with its type name.
QList<Row> Load(const QString &connectionName = {});

enum class Page { Time, Amount, Debt };
enum class Compare { Equal, Greater, Less, NotEqual }; // "=", ">", "<", "<>"
struct Condition {
    Page page = Page::Time;
    bool never = false;  // time: "从未消费过的客户"; debt: "无欠款的客户"
    int days = 0;        // time: not bought for this many days
    Compare op = Compare::Equal;
    Currency amount;
};
// Whether a row is shown on `today`. Time: the last sale text is at most
// today − days ("yyyy-mm-dd", compared as text, so a sale on that day itself is out)
// or there is none.
bool matches(const Row &r, const Condition &c, const QDate &today);
}

namespace GoodsTracking {
// One row per goods item with stock rows and supplier of its purchases:
// p_id, p_name, dw, gg, kcsl, jhrq (last purchase from that supplier), xsrq (last sale,
// "" none), dwname, bz; by goods code and supplier name. `neverSold`: only goods never
// sold; else goods whose last sale is more than `days` days after the purchase, or
// never. A page at a time after `after` (the previous page's kv_key).
void OpenPage(TMyADOQuery &q, bool neverSold, int days, const QVariant &after, int limit);
void PreparePage(TMyADOQuery &q, bool neverSold, int days, const QVariant &after, int limit);
}
