#pragma once
// Changing the nine prices of many goods at once: the percentage rules of the
// batch price change, and the per-operator work table of the bulk price grid.
#include "core/base/currency.h"
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace GoodsPrices {
// The nine price columns in their fixed order, with their captions and the labels
// of the operation log.
extern const std::array<QString, 9> PriceColumns;
extern const std::array<QString, 9> PriceCaptions;   // "计划进价1" ...
extern const std::array<QString, 9> LogLabels;       // "]计划进价1=" ...

struct Rule {
    int source = 0;   // 0 unchanged, 1..9 a column of PriceColumns
    int percent = 100;
};
// Applies the rules to the goods `codes` in one transaction: for each line in
// order, the target becomes source x percent / 100 as stored at that moment (a line
// sees the results of earlier lines), with one log row per item and line applied.
// Throws DbError (nothing changed).
void ApplyRules(const QStringList &codes, const std::array<Rule, 9> &rules);

// ---- the bulk price grid's work table "T_<operator>_Sptj"
// The quoted table name of the operator.
QString SptjTable(const QString &operatorName);
// Drops, creates and fills the table with the goods in use. Errors of the drop and
// the create are ignored, as the table may be missing or present. `progress`, when
// given, hears 10, 30 and 60 after the three steps.
void BuildSptj(const QString &table, const std::function<void(int)> &progress = {});
// The statement listing the table's rows: all, those whose code, name, short code or
// barcode contain `search`, or those of the class names `classNames`.
QString SptjSelect(const QString &table, bool byClass);
// Writes one edited row of the grid (the nine prices) to the work table.
void WriteSptjRow(const QString &table, const QString &code, const std::array<Currency, 9> &prices);
// Copies the nine prices of the rows `codes` from the work table into PartBasic in
// one statement; rows not named keep the prices others may have set meanwhile.
int SaveSptj(const QString &table, const QStringList &codes);
}
