#include "core/platform/sheetreader.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <xlsxwriter.h>
#include <cstring>
#include <map>

namespace {

using Kind = SheetCell::Kind;

// Writes a zip of the given parts (name -> content).
void writeZip(const QString &path, const std::map<QString, QByteArray> &parts)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const auto &[name, content] : parts) {
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.toUtf8().constData(), nullptr, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION), ZIP_OK);
        zipWriteInFileInZip(zip, content.constData(), unsigned(content.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

const QByteArray kContentTypes = R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
const QByteArray kRootRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="book/main.xml"/>
</Relationships>)";

struct CellCase { int row, col; Kind kind; const char *text; };

// Checks each listed cell's kind and its text for a text column.
void expectCells(const SheetData &d, std::initializer_list<CellCase> cases)
{
    for (const CellCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << ", column " << c.col);
        EXPECT_EQ(d.cell(c.row, c.col).kind, c.kind);
        EXPECT_EQ(d.cell(c.row, c.col).text(), QString::fromUtf8(c.text));
    }
}

// ---- a small .xls writer: BIFF8 records in the "Workbook" stream of a compound file

QByteArray le16(int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); }
QByteArray le32(quint32 v) { return le16(int(v & 0xFFFF)) + le16(int(v >> 16)); }
QByteArray record(int type, const QByteArray &data) { return le16(type) + le16(int(data.size())) + data; }
QByteArray utf16(const QString &s)
{
    QByteArray b;
    for (QChar c : s) b += le16(c.unicode());
    return b;
}
// A cell's place: row, column, style 0.
QByteArray at(int row, int col) { return le16(row) + le16(col) + le16(0); }

// The shared strings as Excel writes them: records of at most 8224 bytes, a string's
// characters going on in a CONTINUE record after an option byte.
QByteArray sharedStrings(const QStringList &strings)
{
    QList<QByteArray> recs{le32(quint32(strings.size())) + le32(quint32(strings.size()))};
    for (const QString &s : strings) {
        if (recs.last().size() + 3 > 8224) recs << QByteArray();
        recs.last() += le16(int(s.size())) + QByteArray(1, '\x01');
        for (QChar c : s) {
            if (recs.last().size() + 2 > 8224) recs << QByteArray(1, '\x01');
            recs.last() += le16(c.unicode());
        }
    }
    QByteArray out = record(0x00FC, recs.first());
    for (qsizetype i = 1; i < recs.size(); ++i) out += record(0x003C, recs[i]);
    return out;
}

// Writes a workbook of one sheet "表一" whose records (after its BOF) are `cells`.
void writeXls(const QString &path, const QStringList &strings, const QByteArray &cells)
{
    const QByteArray bof = record(0x0809, le16(0x0600) + le16(0x0005) + QByteArray(12, '\0'));
    const QByteArray sheetName = QByteArray(1, char(2)) + QByteArray(1, '\x01') + utf16(QStringLiteral("表一"));
    const qsizetype globalsSize = bof.size() + sharedStrings(strings).size() + 4 + 6 + sheetName.size() + 4;
    QByteArray book = bof + sharedStrings(strings) + record(0x0085, le32(quint32(globalsSize)) + QByteArray(2, '\0') + sheetName)
                      + record(0x000A, {});
    book += record(0x0809, le16(0x0600) + le16(0x0010) + QByteArray(12, '\0')) + cells + record(0x000A, {});
    const quint32 size = quint32(book.size());
    book.append(QByteArray(qMax<qsizetype>(4096, (book.size() + 511) / 512 * 512) - book.size(), '\0'));
    const int streamSectors = int(book.size() / 512);
    // sector 0 the allocation table, 1 the directory, 2.. the stream
    QByteArray fat = le32(0xFFFFFFFD) + le32(0xFFFFFFFE);
    for (int i = 0; i < streamSectors; ++i) fat += le32(i + 1 < streamSectors ? quint32(i + 3) : 0xFFFFFFFE);
    fat.append(QByteArray(512 - fat.size(), '\xFF'));
    auto entry = [](const QString &name, int type, quint32 child, quint32 start, quint32 bytes) {
        QByteArray e = utf16(name) + le16(0);
        e.append(QByteArray(64 - e.size(), '\0'));
        e += le16(int(name.size() + 1) * 2) + QByteArray(1, char(type)) + QByteArray(1, '\x01');
        e += le32(0xFFFFFFFF) + le32(0xFFFFFFFF) + le32(child) + QByteArray(16 + 4 + 16, '\0');
        return e + le32(start) + le32(bytes) + le32(0);
    };
    QByteArray dirs = entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) + entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, size);
    for (int i = 0; i < 2; ++i) dirs += QByteArray(64, '\0') + le16(0) + QByteArray(2, '\0') + le32(0xFFFFFFFF).repeated(3) + QByteArray(48, '\0');
    QByteArray head = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(16, '\0') + le16(0x3E) + le16(3) + le16(0xFFFE)
                      + le16(9) + le16(6) + QByteArray(10, '\0') + le32(1) + le32(1) + le32(0) + le32(4096)
                      + le32(0xFFFFFFFE) + le32(0) + le32(0xFFFFFFFE) + le32(0) + le32(0);
    head.append(QByteArray(512 - head.size(), '\xFF'));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(head + fat + dirs + book);
}

class SheetReaderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
};

// A workbook as the spreadsheet program writes it: Chinese sheet name, a barcode stored
// as a number, a zeros-only format, dates, a formula with its stored result.
TEST_F(SheetReaderTest, ReadsTypedCellsOfTheFirstSheetWrittenByXlsxwriter)
{
    const QString path = file("商品.xlsx");
    lxw_workbook *wb = workbook_new(path.toUtf8().constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, "商品资料");
    lxw_worksheet *other = workbook_add_worksheet(wb, "其他");
    lxw_format *pad = workbook_add_format(wb);
    format_set_num_format(pad, "0000000000000");
    lxw_format *custom = workbook_add_format(wb);
    format_set_num_format(custom, "yyyy\"年\"m\"月\"d\"日\"");
    lxw_format *builtin = workbook_add_format(wb);
    format_set_num_format_index(builtin, 14);
    lxw_format *money = workbook_add_format(wb);
    format_set_num_format(money, "#,##0.00");
    worksheet_write_string(ws, 0, 0, "商品编码", nullptr);
    worksheet_write_string(ws, 0, 1, "条码", nullptr);
    worksheet_write_string(ws, 1, 0, "00001", nullptr);
    worksheet_write_number(ws, 1, 1, 6901234567890.0, nullptr);
    worksheet_write_number(ws, 1, 2, 123, pad);
    lxw_datetime dt = {2024, 5, 6, 0, 0, 0};
    worksheet_write_datetime(ws, 1, 3, &dt, custom);
    worksheet_write_datetime(ws, 1, 4, &dt, builtin);
    worksheet_write_formula_num(ws, 1, 5, "=1+2", nullptr, 3);
    worksheet_write_number(ws, 1, 6, 1234.5, money);
    worksheet_write_boolean(ws, 1, 7, 1, nullptr);
    worksheet_write_string(ws, 2, 0, " 12.50 ", nullptr);
    worksheet_write_string(ws, 2, 1, "12元", nullptr);
    worksheet_write_number(ws, 2, 2, -0.125, nullptr);
    worksheet_write_number(ws, 2, 3, 1e20, nullptr);
    worksheet_write_string(other, 0, 0, "不应读到", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    ASSERT_EQ(SheetReader::detect(path), SheetReader::Format::Xlsx);
    SheetData d = SheetReader::read(path, 21);
    EXPECT_EQ(d.rowCount(), 3);
    expectCells(d, {
        {0, 0, Kind::Text, "商品编码"},
        {1, 0, Kind::Text, "00001"},
        {1, 1, Kind::Number, "6901234567890"},
        {1, 2, Kind::Number, "0000000000123"},
        {1, 3, Kind::Date, "2024-05-06"},
        {1, 4, Kind::Date, "2024-05-06"},
        {1, 5, Kind::Number, "3"},
        {1, 6, Kind::Number, "1234.5"},
        {1, 7, Kind::Boolean, "TRUE"},
        {1, 8, Kind::Empty, ""},
        {2, 0, Kind::Text, " 12.50 "},
        {2, 1, Kind::Text, "12元"},
        {2, 2, Kind::Number, "-0.125"},
        {2, 3, Kind::Number, "100000000000000000000"},
        {5, 0, Kind::Empty, ""},
    });
    // Numeric fields: number cells and trimmed decimal text; anything else is not a number.
    EXPECT_EQ(d.cell(2, 0).number(), Currency::fromRaw(125000));
    EXPECT_EQ(d.cell(1, 6).number(), Currency::fromRaw(12345000));
    EXPECT_FALSE(d.cell(2, 1).number());
    EXPECT_FALSE(d.cell(1, 3).number());
    EXPECT_FALSE(d.cell(1, 7).number());
    EXPECT_FALSE(d.cell(1, 8).number());

    // Only the asked columns and rows are read.
    SheetData narrow = SheetReader::read(path, 2, 2);
    EXPECT_EQ(narrow.rowCount(), 2);
    EXPECT_EQ(narrow.columnCount(), 2);
    EXPECT_TRUE(narrow.cell(1, 2).isEmpty());
}

// What the writer library cannot produce: the first sheet in an oddly named part after a
// chart sheet, inline strings, cells and rows without references, phonetic runs, the
// 1904 date system, style-only rows, exponent number text.
TEST_F(SheetReaderTest, ReadsCraftedParts)
{
    const QString path = file("crafted.xlsx");
    writeZip(path, {
        {"[Content_Types].xml", kContentTypes},
        {"_rels/.rels", kRootRels},
        {"book/main.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<workbookPr date1904="1"/>
<sheets><sheet name="图表" sheetId="3" r:id="rId9"/><sheet name="客户" sheetId="2" r:id="rId2"/><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets>
</workbook>)"},
        {"book/_rels/main.xml.rels", R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/book/worksheets/客户表.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>)"},
        {"book/strings.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<si><t>客户编号</t></si>
<si><r><rPr><b/></rPr><t>东京</t></r><r><t xml:space="preserve"> 商店</t></r><rPh sb="0" eb="2"><t>トウキョウ</t></rPh></si>
</sst>)"},
        {"book/styles.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="170" formatCode="[$-804]yyyy&quot;年&quot;m&quot;月&quot;"/></numFmts>
<cellStyleXfs count="1"><xf numFmtId="0"/></cellStyleXfs>
<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="170"/><xf numFmtId="31"/></cellXfs>
</styleSheet>)"},
        {"book/worksheets/sheet1.xml", R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>错误的工作表</t></is></c></row></sheetData></worksheet>)"},
        {"book/worksheets/客户表.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>
<row r="2" s="1" customFormat="1"/>
<row><c t="inlineStr"><is><r><t>内联</t></r><r><t>文本</t></r></is></c><c><v>6.901234567890E+12</v></c><c s="1"><v>0</v></c><c s="2"><v>1</v></c></row>
<row r="5"><c r="C5" t="str"><f>A1&amp;"x"</f><v>公式结果</v></c><c r="D5"><f>1/0</f><v></v></c><c r="E5" t="e"><v>#DIV/0!</v></c></row>
</sheetData></worksheet>)"},
    });
    SheetData d = SheetReader::read(path, 50);
    expectCells(d, {
        {0, 0, Kind::Text, "客户编号"},
        {0, 1, Kind::Text, "东京 商店"},
        {1, 0, Kind::Empty, ""},
        {2, 0, Kind::Text, "内联文本"},
        {2, 1, Kind::Number, "6901234567890"},
        {2, 2, Kind::Date, "1904-01-01"},
        {2, 3, Kind::Date, "1904-01-02"},
        {3, 0, Kind::Empty, ""},
        {4, 2, Kind::Text, "公式结果"},
        {4, 3, Kind::Formula, ""}, // a formula stored without its result
        {4, 4, Kind::Error, "#DIV/0!"},
    });
}

TEST_F(SheetReaderTest, ReadsTheFirstSheetOfAnXlsFile)
{
    const QString path = QStringLiteral(KORVEX_SHEET_DATA "/goods.xls");
    ASSERT_EQ(SheetReader::detect(path), SheetReader::Format::Xls);
    SheetData d = SheetReader::read(path, 10);
    expectCells(d, {
        {0, 0, Kind::Text, "商品编码"},
        {1, 0, Kind::Text, "00001"},
        {1, 1, Kind::Text, "可口可乐"},
        {1, 2, Kind::Number, "6901234567890"},
        {1, 3, Kind::Number, "12.5"},
        {1, 4, Kind::Date, "2024-05-06"},
        {1, 5, Kind::Empty, ""}, // the result the file stores: an empty text
        {2, 0, Kind::Number, "17"},
        {2, 1, Kind::Text, "  留空格 "},
        {2, 2, Kind::Number, "100000000000000000000"},
        {2, 3, Kind::Number, "-0.125"},
        {3, 0, Kind::Empty, ""},
        {4, 0, Kind::Text, "00005"},
    });
    EXPECT_EQ(d.rowCount(), 5);
    EXPECT_EQ(SheetReader::read(path, 2, 2).cell(1, 2).kind, Kind::Empty);
}

TEST_F(SheetReaderTest, RefusesWhatIsNotAReadableWorkbook)
{
    QFile text(file("a.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("编码,名称\n1,x\n");
    text.close();
    const QString noWorkbook = file("empty.xlsx");
    writeZip(noWorkbook, {{"[Content_Types].xml", kContentTypes}});
    const QString chartOnly = file("chart.xlsx");
    writeZip(chartOnly, {
        {"_rels/.rels", kRootRels},
        {"book/main.xml", R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="c" r:id="rId1"/></sheets></workbook>)"},
        {"book/_rels/main.xml.rels", R"(<Relationships><Relationship Id="rId1" Type="http://x/chartsheet" Target="c.xml"/></Relationships>)"},
    });
    const QString broken = file("broken.xlsx");
    writeZip(broken, {
        {"_rels/.rels", kRootRels},
        {"book/main.xml", R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="s" r:id="rId1"/></sheets></workbook>)"},
        {"book/_rels/main.xml.rels", R"(<Relationships><Relationship Id="rId1" Type="http://x/worksheet" Target="s.xml"/></Relationships>)"},
        {"book/s.xml", R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></row></sheetData></worksheet>)"},
    });
    QFile fakeXls(file("fake.xls"));
    ASSERT_TRUE(fakeXls.open(QIODevice::WriteOnly));
    fakeXls.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\0'));
    fakeXls.close();

    for (const QString &path : {text.fileName(), noWorkbook, chartOnly, broken, fakeXls.fileName(), file("missing.xls")}) {
        SCOPED_TRACE(path.toStdString());
        try {
            SheetReader::read(path, 10);
            ADD_FAILURE() << "read without error";
        } catch (const SheetError &e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
    EXPECT_EQ(SheetReader::detect(text.fileName()), SheetReader::Format::Unknown);
}

TEST(SheetRules, PlainDecimalText)
{
    const std::pair<const char *, const char *> cases[] = {
        {"6901234567890", "6901234567890"}, {"6.90123456789E+12", "6901234567890"},
        {"6.901234567890E+012", "6901234567890"}, {"1E-3", "0.001"}, {"-1.5e-2", "-0.015"},
        {"12.50", "12.5"}, {"0.0", "0"}, {"-0", "0"}, {"007", "7"}, {"1e20", "100000000000000000000"},
        {".5", "0.5"}, {"abc", ""}, {"", ""}, {"1e", ""}, {"1.2.3", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(SheetReader::plainDecimal(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(SheetRules, DateFormatsAndZeroPadding)
{
    struct Case { int id; const char *code; bool date; };
    const Case cases[] = {
        {14, "", true}, {22, "", true}, {27, "", true}, {36, "", true}, {50, "", true}, {58, "", true},
        {0, "", false}, {2, "", false}, {23, "", false}, {49, "", false},
        {164, "yyyy-mm-dd", true}, {164, "yyyy\"年\"m\"月\"d\"日\"", true}, {164, "[$-804]aaaa", false},
        {164, "[h]:mm", true}, {164, "hh:mm:ss", true}, {164, "#,##0.00", false}, {164, "0000000000000", false},
        {164, "\"days\"0", false}, {164, "[Red]0.00;[Blue]-0.00", false}, {164, "General", false},
        {164, "0.00E+00", false}, {164, "0;\"d\"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SheetReader::isDateFormat(c.id, QString::fromUtf8(c.code)), c.date) << c.id << " " << c.code;
    EXPECT_EQ(SheetReader::zeroPadWidth(u"0000000000000"), 13);
    EXPECT_EQ(SheetReader::zeroPadWidth(u"000.00"), 0);
    EXPECT_EQ(SheetReader::zeroPadWidth(u""), 0);
    EXPECT_EQ(SheetReader::serialDate(45418, false), QDate(2024, 5, 6));
    EXPECT_EQ(SheetReader::serialDate(59, false), QDate(1900, 2, 28));
    EXPECT_EQ(SheetReader::serialDate(61, false), QDate(1900, 3, 1));
    EXPECT_EQ(SheetReader::serialDate(0, true), QDate(1904, 1, 1));
}

} // namespace

// A 10,000-character Chinese shared string goes on over CONTINUE records, and the
// strings after it are read too; formula cells give the results the file stores.
TEST_F(SheetReaderTest, ReadsLongSharedStringsAndStoredFormulaResultsOfAnXlsFile)
{
    const QString path = file("long.xls");
    const QString longText(10000, QChar(0x6C49));
    QByteArray cells = record(0x00FD, at(0, 0) + le32(0)) + record(0x00FD, at(0, 1) + le32(1));
    QByteArray number(8, '\0');
    const double v = 201;
    std::memcpy(number.data(), &v, 8);
    cells += record(0x0006, at(1, 0) + number + le16(0) + le32(0) + le16(0));                    // =100.5*2
    cells += record(0x0006, at(1, 1) + QByteArray::fromHex("000000000000FFFF") + le16(0) + le32(0) + le16(0));
    cells += record(0x0207, le16(2) + QByteArray(1, '\x01') + utf16(QStringLiteral("合计")));   // its text result
    cells += record(0x0006, at(1, 2) + QByteArray::fromHex("010001000000FFFF") + le16(0) + le32(0) + le16(0));
    cells += record(0x027E, at(1, 3) + le32((42u << 2) | 2));                                 // 42
    cells += record(0x027E, at(1, 4) + le32((1234u << 2) | 3));                               // 12.34
    cells += record(0x00FD, at(5, 0) + le32(1));
    writeXls(path, {longText, QStringLiteral("编码")}, cells);

    const SheetData d = SheetReader::read(path, 10);
    expectCells(d, {
        {0, 1, Kind::Text, "编码"},
        {1, 0, Kind::Number, "201"},
        {1, 1, Kind::Text, "合计"},
        {1, 2, Kind::Boolean, "TRUE"},
        {1, 3, Kind::Number, "42"},
        {1, 4, Kind::Number, "12.34"},
        {5, 0, Kind::Text, "编码"},
    });
    EXPECT_EQ(d.cell(0, 0).text(), longText);
    EXPECT_EQ(d.unreadFrom(), 0);
    // a row limit that leaves the last row out says from which row nothing was read
    EXPECT_EQ(SheetReader::read(path, 10, 3).unreadFrom(), 4);
}

// A formula that the writer stored without its result is no value, and the reader
// says so instead of reading it as empty; so is a row past the limit.
TEST_F(SheetReaderTest, FormulaWithoutAResultAndRowsPastTheLimitInAnXlsx)
{
    const QString path = file("formula.xlsx");
    writeZip(path, {
        {QStringLiteral("[Content_Types].xml"), kContentTypes},
        {QStringLiteral("_rels/.rels"), kRootRels},
        {QStringLiteral("book/main.xml"), R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {QStringLiteral("book/_rels/main.xml.rels"), R"(<Relationships><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="s.xml"/></Relationships>)"},
        {QStringLiteral("book/s.xml"), R"(<worksheet><sheetData>
<row r="1"><c r="A1"><f>100.5*2</f></c><c r="B1"><f>1+1</f><v>2</v></c><c r="C1" t="str"><f>"a"&amp;"b"</f><v>ab</v></c><c r="D1"><f>1/3</f><v></v></c></row>
<row r="2"><c r="A2" t="inlineStr"><is><t>x</t></is></c></row>
<row r="3"><c r="A3"><v>3</v></c></row>
</sheetData></worksheet>)"},
    });
    const SheetData d = SheetReader::read(path, 10);
    expectCells(d, {
        {0, 0, Kind::Formula, ""},
        {0, 1, Kind::Number, "2"},
        {0, 2, Kind::Text, "ab"},
        {0, 3, Kind::Formula, ""},
    });
    EXPECT_EQ(d.unreadFrom(), 0);
    EXPECT_EQ(SheetReader::read(path, 10, 2).unreadFrom(), 3);
    EXPECT_EQ(SheetReader::cellName(0, 0), QStringLiteral("A1"));
    EXPECT_EQ(SheetReader::cellName(65535, 27), QStringLiteral("AB65536"));
}
