#pragma once
// Workbooks written by a test: rows of cells, each a text, a number, or a number with
// a format code.
#include <QFile>
#include <QString>
#include <QVariant>
#include <minizip/zip.h>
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

// A workbook of one sheet whose sheetData is `rows` as written (cells a writer library
// may leave as they are: formulas without results, inline strings).
inline void writeRawSheet(const QString &path, const QByteArray &rows)
{
    const std::pair<const char *, QByteArray> parts[] = {
        {"[Content_Types].xml", R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels", R"(<Relationships><Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml", R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="r1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<Relationships><Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="s.xml"/></Relationships>)"},
        {"xl/s.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"},
    };
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto &[name, content] : parts) {
        ASSERT_EQ(zipOpenNewFileInZip(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION), ZIP_OK);
        zipWriteInFileInZip(zip, content.constData(), unsigned(content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}
}
