#pragma once
// What the workbook imports of master records share: the header list of row 1, the
// automatic mapping by identical header text, the extent of the data rows, and the
// row loop that writes each row in a transaction of its own and logs its outcome.
#include "core/base/currency.h"
#include "core/base/refusal.h"
#include "core/platform/sheetreader.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

namespace SheetImport {

// Headers are read from column A rightwards, at most this many.
inline constexpr int MaxColumns = 50;
inline const QString OpenFailedText = QStringLiteral("打开EXCEL失败,错误信息:");
using LogFn = std::function<void(const QString &line)>;
using ProgressFn = std::function<void(int row, int total)>;

// The texts of row 1 up to the first empty one.
QStringList Headers(const SheetData &sheet);
// For each caption the column of the header equal to it, else -1.
QList<int> AutoMap(const QStringList &captions, const QStringList &headers);

// The data rows: sheet rows 2.. (indexes 1..) up to the first whose trimmed code is empty.
struct Extent {
    int count = 0;        // data rows read
    int skippedFrom = 0;  // 1-based sheet row from which nothing was read although rows below hold data; 0 when none
};
Extent DataExtent(const SheetData &sheet, int codeColumn);
// The log line for rows left unread ("" when none).
QString SkippedText(const Extent &extent, const QString &codeCaption);

// The log line for the rows the workbook reader left unread at its row limit ("" when none).
QString UnreadText(const SheetData &sheet);
// The refusal of a cell that is a formula without a stored result ("" for any other
// cell): "第2行：数量所在的C2单元格是公式，没有计算结果".
QString FormulaRefusal(const SheetCell &cell, int row, int column, const QString &caption);
// The declared lengths of the text columns the fields are written to (columns parallel
// to the captions, "" for a field that is not stored as text); 0 where none.
QList<int> Lengths(const QString &table, const QStringList &columns);

// Logs "开始导入数据" and the rows left unread; returns the number of data rows.
int Start(const SheetData &sheet, const QList<int> &mapping, int codeField, const QStringList &captions, const LogFn &log);
// The Child_Num of the first node of a class tree (Part_Class, Customer_Type) whose
// NoteName is `name`; the root "00000001" when none or `name` is empty.
QString NodeCode(const QString &treeTable, const QString &name);

// One row's values through the mapping: an unbound field (-1) reads as an empty cell.
class Row {
public:
    Row(const SheetData &sheet, int index, const QList<int> &mapping, const QStringList &captions)
        : m_sheet(sheet), m_index(index), m_mapping(mapping), m_captions(captions) {}
    int sheetRow() const { return m_index + 1; }
    bool bound(int field) const { return m_mapping.value(field, -1) >= 0; }
    // The cell of a field; a formula without a stored result refuses the row.
    const SheetCell &cell(int field) const;
    // The text of a field; a text longer than its column (setLengths) refuses the row,
    // naming the field and the column's length.
    QString text(int field) const;
    void setLengths(const QList<int> &lengths) { m_lengths = lengths; }
    // A numeric field: nullopt when unbound, empty or not a number; a non-empty cell
    // that is not a number adds a note line for the row.
    std::optional<Currency> number(int field);
    const QStringList &notes() const { return m_notes; }

private:
    const SheetData &m_sheet;
    int m_index;
    const QList<int> &m_mapping;
    const QStringList &m_captions;
    QStringList m_notes;
    QList<int> m_lengths;
};

// A row refused with a reason whose text names the sheet row already (any other
// refusal of a row is logged after the row's place).
class RowRefusal : public Refusal {
public:
    using Refusal::Refusal;
};

struct Outcome { int ok = 0; int failed = 0; };
// What a row writer tells the loop: the name for the log line, where the row stands
// ("第12行：商品编码00012", put before the text of an unexpected error) and its notes.
struct RowResult { QString name; QString where; QStringList notes; };
using RowWriter = std::function<void(int index, RowResult &result)>;
// Writes `count` data rows, each in a transaction of its own; a throw rolls that row
// back and the next row goes on. Logs prefix + name + "成功" or prefix + name +
// "失败，失败原因：" + reason, then the row's notes.
Outcome Run(int count, const QString &logPrefix, const RowWriter &write, const LogFn &log, const ProgressFn &progress);
}
