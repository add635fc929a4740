#pragma once
// Reads the first worksheet of a workbook (.xlsx or .xls, told apart by content, not by
// the file name) into typed cells, whole, before anything is written from it.
#include "core/base/currency.h"
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

struct SheetCell {
    // Formula: a formula whose result the file does not store (some writers store
    // none); it has no value, and an import refuses the row instead of reading 0.
    enum class Kind { Empty, Text, Number, Date, Boolean, Error, Formula };
    Kind kind = Kind::Empty;
    // Text: the text as stored. Number: the exact decimal text without exponent
    // ("6901234567890", "-0.125"). Boolean: "TRUE"/"FALSE". Error: the error code as
    // stored ("#N/A"). Date: "yyyy-MM-dd". Formula: empty.
    QString value;
    QDate date;      // Date cells
    int zeroPad = 0; // a number shown with a format of zeros only: its width

    bool isEmpty() const { return kind == Kind::Empty; }
    // The cell for a text column: text as stored, a number as exact decimal text
    // (left-padded with zeros to the width of a zeros-only format), a date "yyyy-MM-dd".
    QString text() const;
    // The cell for a numeric field: a number cell, or text that is a plain decimal number
    // once trimmed; anything else (empty cells included) is not a number.
    std::optional<Currency> number() const;
};

// The cells of one worksheet: row 0 is the sheet's first row, column 0 column A.
class SheetData {
public:
    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columns; }
    // The cell at (row, column), empty outside the sheet.
    const SheetCell &cell(int row, int column) const;
    // The 1-based sheet row from which nothing was read because of the row limit
    // although the sheet goes on; 0 when every row was read.
    int unreadFrom() const { return m_unreadFrom; }

private:
    friend class SheetReader;
    QList<QList<SheetCell>> m_rows;
    int m_columns = 0;
    int m_unreadFrom = 0;
};

// A workbook that cannot be read: message() is the reason shown to the operator.
class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }
private:
    QString m_message;
};

class SheetReader {
public:
    enum class Format { Unknown, Xlsx, Xls };
    static constexpr int MaxRows = 65535;

    // The kind of workbook by its first bytes (zip container or compound document).
    static Format detect(const QString &path);
    // Reads at most `maxRows` rows and `maxColumns` columns of the first worksheet
    // (chart sheets skipped). Throws SheetError.
    static SheetData read(const QString &path, int maxColumns, int maxRows = MaxRows);

    // Decimal text without exponent of a number's stored text ("6.901234567890E+12" ->
    // "6901234567890", "1E-3" -> "0.001"); empty when the text is not a number.
    static QString plainDecimal(QStringView stored);
    // Whether a number format code shows a date (or time).
    static bool isDateFormat(int numFmtId, QStringView code);
    // The width of a format made of zeros only ("0000000000000" -> 13), else 0.
    static int zeroPadWidth(QStringView code);
    // The date of a serial day number in the 1900 or the 1904 date system.
    static QDate serialDate(double serial, bool date1904);
    // The name of a cell by its 0-based row and column ("C2").
    static QString cellName(int row, int column);

private:
    static SheetData readXlsx(const QString &path, int maxColumns, int maxRows);
    static SheetData readXls(const QString &path, int maxColumns, int maxRows);
};
