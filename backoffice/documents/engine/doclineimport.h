#pragma once
// Document lines from a workbook: the first worksheet's rows become work lines
// (T_Table) of the document being edited. Every row is checked first (goods found by
// code or main barcode, quantity and price exact decimals, quantity above 0, price
// not below 0); the good rows are then written in one transaction by one statement,
// so an import either adds all its good rows or nothing.
//
// The kind of document is the held-document kind of the calling form
// (Codes::HeldKind): purchase receipt and return take the goods' last purchase price
// when the workbook gives none, sale and sales return the retail price; any other
// kind gives 0.
#include "core/base/currency.h"
#include "core/platform/sheetreader.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace DocLineImport {

// Titles are read from row 1, column A rightwards, at most this many.
inline constexpr int MaxColumns = 30;
inline const QString OpenFailedText = QStringLiteral("打开EXCEL文件失败,错误信息:");
inline const QString NoCodeText = QStringLiteral("请选商品编码对应字段！");
inline const QString NoQuantityText = QStringLiteral("请选商品数量对应字段！");
inline const QString LineNote = QStringLiteral("导入excel商品");
using LogFn = std::function<void(const QString &line)>;

// Reads the workbook as the import needs it (throws SheetError).
SheetData readWorkbook(const QString &path);
// The titles of row 1 up to the first empty one (at most MaxColumns).
QStringList titles(const SheetData &sheet);

enum class DefaultPrice { LastPurchase, Retail, Zero };
DefaultPrice defaultPrice(int kind);
// Whether the current operator may take prices from the workbook for the kind: the
// price-change right of the calling document (purchase 2 / 4, sales 2 / 4).
bool mayTakePrices(int kind);

// Sheet columns (0 = column A); price -1 when the workbook gives no price.
struct Columns {
    int code = -1;
    int quantity = -1;
    int price = -1;
};

// A checked row, ready to be written.
struct GoodLine {
    int sheetRow = 0;       // 1-based row of the sheet
    QString goods;          // P_ID of the goods found
    QString unit, barcode;  // main unit and its barcode
    Currency dj, sl;
};
// A refused row with its log line.
struct BadRow {
    int sheetRow = 0;
    QString text;
};
struct Plan {
    QList<GoodLine> lines;
    QList<BadRow> bad;
    int rows() const { return int(lines.size() + bad.size()); }
};

// Checks the data rows (row 2 down to the row before the first empty code, row
// 65535 at the latest) against the goods; writes nothing.
Plan check(const SheetData &sheet, const Columns &columns, int kind);
// Writes the lines under the document number in one transaction with one statement.
// Throws DbError; nothing is written then.
void write(const QString &sheetId, const QString &user, const QList<GoodLine> &lines);

struct Outcome {
    int ok = 0;
    int failed = 0;
};
// check + write, with one log line per row in sheet order and the summary. A failed
// write is logged with its reason and counts every row as failed.
Outcome run(const SheetData &sheet, const Columns &columns, int kind, const QString &sheetId, const QString &user,
            const LogFn &log);
}
