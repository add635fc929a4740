#pragma once
// The monthly profit statement "经营情况表(利润表)": fifteen fixed lines, each with the
// amount of every record in the account set (cumulative) and that of one month
// "yyyy-mm", computed from the posted documents, the stock journal, the cost changes
// and the expense and income records; each line's detail rows for a month; the text
// export of the tree.
//
//   0 收入类 = 1 + 2 + 6          7 支出类 = 8 + 9 + 13           14 利润 = 0 - 7
//     1 销售收入                    8 销售成本
//     2 商品类收入 = 3 + 4 + 5      9 商品类支出 = 10 + 11 + 12
//       3 报溢收入                    10 商品报损支出
//       4 成本调价收入                11 成本调价支出
//       5 进货退货差价                12 销售退货差价 (always 0)
//     6 其它收入                    13 费用支出
//
// Sales revenue counts the repair bills' charges (YS_je - YH_je of kind 4) besides
// sales, exchanges, counter receipts and sales returns, since their cost enters the
// cost of sales.
#include "core/base/currency.h"
#include "core/db/dbconnection.h"
#include <QString>
#include <array>

class TMyADOQuery;

namespace ProfitStatement {

inline constexpr int LineCount = 15;
using Column = std::array<Currency, LineCount>;

QString label(int line);
// 0 for lines 0, 7 and 14; 1 for their children; 2 for lines 3 to 5 and 10 to 12.
int level(int line);
// The parent line, -1 for a top line.
int parent(int line);

// Every line's amount over the rows of `month` ("yyyy-mm"), or over every row when
// `month` is empty, all nine sums in one statement. The sales heads' lines read the
// kept day totals of every head (TakingsDaySum, exact with the heads) less the heads
// of the kinds they leave out; the other lines read their rows through indexes of
// their own kinds.
Column compute(const QString &month, const QString &conn = DbConnection::mainConnectionName());
// compute's statement, prepared with its values and not run (for plans).
void prepare(TMyADOQuery &q, const QString &month);

// "label;￥cumulative;￥month", amounts "0.00" (a negative one "￥-5.00").
QString lineText(int line, Currency cumulative, Currency month);
QString money(Currency v);

// The plain-text export: one line per statement line in tree order, a tab per level
// below the top, the line's text, CR LF.
QString exportText(const Column &cumulative, const Column &month);
// The file name the export writes: ".xls" appended unless the chosen name ends so.
QString exportFileName(const QString &chosen);
// Writes exportText as UTF-8 with a byte-order mark; false (and the reason) when the
// file cannot be written.
bool writeExport(const QString &fileName, const Column &cumulative, const Column &month, QString *error = nullptr);

// Whether a line has detail rows (12 and 14 have none).
bool hasDetail(int line);
// The month's detail rows of a line: id, Date_Time, sm, Personnel_Name, je, bz; a line
// made of several sources gives their rows one after the other. They sum to the
// line's month amount.
void openDetail(TMyADOQuery &q, int line, const QString &month);
}
