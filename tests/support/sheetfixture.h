#pragma once
// Workbooks written by a test: rows of cells, each a text, a number, or a number with
// a format code.
#include <QString>
#include <QVariant>
#include <variant>
#include <xlsxwriter.h>
#include <gtest/gtest.h>

namespace SheetFixture {
struct Formatted { double number; const char *format; };
using Cell = std::variant<std::monostate, const char *, double, Formatted>;

inline void writeWorkbook(const QString &path, std::initializer_list<std::initializer_list<Cell>> rows)
{
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "导入");
    int r = 0;
    for (const auto &row : rows) {
        int c = 0;
        for (const Cell &cell : row) {
            if (auto *s = std::get_if<const char *>(&cell)) worksheet_write_string(ws, r, c, *s, nullptr);
            else if (auto *d = std::get_if<double>(&cell)) worksheet_write_number(ws, r, c, *d, nullptr);
            else if (auto *f = std::get_if<Formatted>(&cell)) {
                lxw_format *fmt = workbook_add_format(wb);
                format_set_num_format(fmt, f->format);
                worksheet_write_number(ws, r, c, f->number, fmt);
            }
            ++c;
        }
        ++r;
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}
}
