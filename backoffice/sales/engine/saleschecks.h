#pragma once
// The questions a sale, return or exchange asks before it posts, without widgets. The
// forms call these before the posting transaction begins (never inside it), show what
// they return through Msg, and post only when nothing stopped them:
//
//   for (const SalesChecks::Question &q : SalesChecks::beforeSale(no, warehouse, sw)) {
//       if (q.kind == SalesChecks::Question::Refusal) { Msg::information(q.text, q.title); return false; }
//       if (!Msg::question(q.text, q.title, No)) return false;      // Yes/No, No by default
//   }
//   QMap<QString, Currency> costs;       // costNeeds(...) asked through the cost prompt
//   d.typedCosts = costs;
//
// Every check reads the sheet's work lines (T_Table under the document number) and
// compares prices per main unit: a line's net price per main unit (its price, over the
// unit factor on an auxiliary-unit line, times its discount rate) against the goods'
// minimum price and the warehouse's stock cost. A list row ends with "\r"; numbers
// appear as the database gives them.
#include "backoffice/documents/engine/worktables.h"
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include "core/db/keptstatements.h"
#include <QList>
#include <QString>

namespace SalesChecks {

// The switches of Sys_Setup that the checks obey.
struct Switches {
    bool allowNegative = false;   // Fkc "库存为零时允许出库"
    bool askShortage = false;     // CK_TS "出库时出库数量大于库存量时弹出提示"
    bool askMinimumPrice = false; // P_MinimumPrice_TS "销售时销售价小于最低售价时弹出提示"
    bool refuseBelowCost = false; // set_xscb "销售时销售价小于成本价时不允许销售"
};

// Goods whose stock in the warehouse is below what the sheet takes (base units, summed
// per goods over all lines; an exchange's goods taken back count against it).
struct Shortage {
    QString goods;
    QString stock;     // Part_SL as the database gives it
    QString quantity;  // the sheet's quantity
};
QList<Shortage> shortages(const QString &number, const QString &warehouse,
                          const QString &conn = DbConnection::mainConnectionName());

// Lines sold (positive quantity) whose net price per main unit is below the goods'
// minimum price, in line order.
struct BelowMinimum {
    QString goods, name;
    QString minimum;   // P_MinimumPrice
    QString price;     // the line's net price per main unit
};
QList<BelowMinimum> belowMinimum(const QString &number, const QString &conn = DbConnection::mainConnectionName());

// Lines whose net price per main unit is below the stock cost of their goods in the
// warehouse (goods with a Stock row only), in line order.
struct BelowCost {
    QString goods;
    QString cost;      // Part_CB
    QString price;     // the line's net price per main unit
};
QList<BelowCost> belowCost(const QString &number, const QString &warehouse,
                           const QString &conn = DbConnection::mainConnectionName());

// The goods that need a typed cost (manual costing, no Stock row in the line's
// warehouse), one per goods in line order, each with its proposal: the line's net
// price per main unit. `returnWarehouse` (an exchange): the warehouse of the lines
// with a negative quantity.
QList<WorkTables::CostNeed> costNeeds(const QString &number, const QString &warehouse,
                                      const QString &returnWarehouse = QString(),
                                      const QString &conn = DbConnection::mainConnectionName());
// The same read inside a batch of reads (a form's save reads), and its rows.
DMx::KeptRead costNeedsRead(const QString &number, const QString &warehouse, const QString &returnWarehouse = QString());
QList<WorkTables::CostNeed> costNeeds(DMx::KeptRows rows);

// One message to show before posting.
struct Question {
    enum Kind {
        Refusal, // information box: the posting stops
        YesNo,   // question, No by default: No stops the posting
    };
    Kind kind;
    QString text;
    QString title;   // "系统信息" / "系统提示"
    QString goods;   // a refusal: the goods of its first row, the line a form puts the cursor on
    QString field;   // a refusal: the line's field refused ("sl" a shortage, "dj" a price below cost)
};
// The sale's checks in their order (stock, minimum price, stock cost), each only when
// its switch asks for it. The list ends at the first refusal.
QList<Question> beforeSale(const QString &number, const QString &warehouse, const Switches &sw,
                           const QString &conn = DbConnection::mainConnectionName());
// The exchange's checks (stock of the outgoing warehouse, minimum price of the given-out
// lines); there is no stock-cost check.
QList<Question> beforeExchange(const QString &number, const QString &outWarehouse, const Switches &sw,
                               const QString &conn = DbConnection::mainConnectionName());
// The same checks in a batch of reads: add... adds the reads the switches need (a form
// adds them to its save reads), the other gives the questions from the opened batch.
void addBeforeSale(DMx::KeptBatch &b, const QString &number, const QString &warehouse, const Switches &sw);
QList<Question> beforeSale(const DMx::KeptBatch &b, const Switches &sw);
void addBeforeExchange(DMx::KeptBatch &b, const QString &number, const QString &outWarehouse, const Switches &sw);
QList<Question> beforeExchange(const DMx::KeptBatch &b, const Switches &sw);

// The texts, for forms that run one check alone.
QString shortageRefusal(const QList<Shortage> &list);
QString shortageQuestion(const QList<Shortage> &list);
QString minimumQuestion(const QList<BelowMinimum> &list);
QString belowCostRefusal(const QList<BelowCost> &list);
}
