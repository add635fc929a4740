#include "backoffice/masterdata/engine/sheetimport.h"
#include "core/base/refusal.h"
#include "core/base/engineerror.h"
#include "core/base/codes.h"
#include "core/db/columnlength.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace SheetImport {

namespace {
const SheetCell kEmpty;
}

QStringList Headers(const SheetData &sheet)
{
    QStringList headers;
    for (int c = 0; c < MaxColumns; ++c) {
        const QString t = sheet.cell(0, c).text();
        if (t.isEmpty()) break;
        headers << t;
    }
    return headers;
}

QList<int> AutoMap(const QStringList &captions, const QStringList &headers)
{
    QList<int> map;
    for (const QString &c : captions) map << int(headers.indexOf(c));
    return map;
}

Extent DataExtent(const SheetData &sheet, int codeColumn)
{
    Extent e;
    int r = 1;
    auto filled = [&](int row) {
        const SheetCell &c = sheet.cell(row, codeColumn);
        return c.kind == SheetCell::Kind::Formula || !c.text().trimmed().isEmpty();
    };
    while (r < sheet.rowCount() && r < SheetReader::MaxRows && filled(r)) ++r;
    e.count = r - 1;
    for (int below = r; below < sheet.rowCount(); ++below)
        for (int c = 0; c < sheet.columnCount(); ++c)
            if (!sheet.cell(below, c).isEmpty()) {
                e.skippedFrom = r + 1;
                return e;
            }
    return e;
}

QString SkippedText(const Extent &extent, const QString &codeCaption)
{
    if (extent.skippedFrom == 0) return {};
    return QStringLiteral("第%1行的%2为空，从该行起的数据没有导入").arg(extent.skippedFrom).arg(codeCaption);
}

QString UnreadText(const SheetData &sheet)
{
    if (sheet.unreadFrom() == 0) return {};
    return QStringLiteral("从第%1行起的数据没有读取：工作表一次最多读取%2行").arg(sheet.unreadFrom()).arg(SheetReader::MaxRows);
}

QString FormulaRefusal(const SheetCell &cell, int row, int column, const QString &caption)
{
    if (cell.kind != SheetCell::Kind::Formula) return {};
    return QStringLiteral("第%1行：%2所在的%3单元格是公式，没有计算结果")
        .arg(row + 1)
        .arg(caption, SheetReader::cellName(row, column));
}

QList<int> Lengths(const QString &table, const QStringList &columns)
{
    QList<int> out;
    for (const QString &c : columns) out << (c.isEmpty() ? 0 : ColumnLength::of(table, c));
    return out;
}

int Start(const SheetData &sheet, const QList<int> &mapping, int codeField, const QStringList &captions, const LogFn &log)
{
    const Extent extent = DataExtent(sheet, mapping.value(codeField, -1));
    log(QStringLiteral("开始导入数据"));
    const QString skipped = SkippedText(extent, captions.value(codeField));
    if (!skipped.isEmpty()) log(skipped);
    const QString unread = UnreadText(sheet);
    if (!unread.isEmpty()) log(unread);
    return extent.count;
}

QString NodeCode(const QString &treeTable, const QString &name)
{
    if (name.isEmpty()) return Codes::Fixed::TreeRoot.toString();
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select Child_Num from %1 where NoteName=:v0 order by Child_Num limit 1").arg(treeTable), {name});
    return q.Eof() ? Codes::Fixed::TreeRoot.toString() : q.Fields(0).AsString();
}

const SheetCell &Row::cell(int field) const
{
    const int col = m_mapping.value(field, -1);
    if (col < 0) return kEmpty;
    const SheetCell &c = m_sheet.cell(m_index, col);
    const QString formula = FormulaRefusal(c, m_index, col, m_captions.value(field));
    if (!formula.isEmpty()) throw RowRefusal(formula);
    return c;
}

QString Row::text(int field) const
{
    const QString t = cell(field).text();
    const int max = m_lengths.value(field, 0);
    if (max > 0 && t.size() > max)
        throw RowRefusal(QStringLiteral("第%1行：%2有%3个字，超过了该列的长度%4").arg(sheetRow()).arg(m_captions.value(field)).arg(t.size()).arg(max));
    return t;
}

std::optional<Currency> Row::number(int field)
{
    const SheetCell &c = cell(field);
    if (c.isEmpty()) return std::nullopt;
    auto n = c.number();
    if (!n && !c.text().trimmed().isEmpty())
        m_notes << QStringLiteral("    第%1行：%2“%3”不是数字，按空值处理").arg(sheetRow()).arg(m_captions.value(field), c.text());
    return n;
}

Outcome Run(int count, const QString &logPrefix, const RowWriter &write, const LogFn &log, const ProgressFn &progress)
{
    Outcome out;
    TRmoHelper &h = RmoHelper();
    for (int i = 0; i < count; ++i) {
        if (progress) progress(i + 1, count);
        RowResult row;
        QString reason;
        try {
            TransactionGuard tx(h);
            write(i, row);
            tx.commit();
        } catch (const RowRefusal &e) {
            reason = e.message();
        } catch (const Refusal &e) {
            reason = row.where + QStringLiteral("，") + e.message();
        } catch (const DbError &e) {
            reason = row.where + QStringLiteral("，") + EngineError::primaryMessage(e.message());
        } catch (const std::exception &e) {
            reason = row.where + QStringLiteral("，") + QString::fromUtf8(e.what());
        }
        if (reason.isEmpty()) {
            ++out.ok;
            log(logPrefix + row.name + QStringLiteral("成功"));
        } else {
            ++out.failed;
            log(logPrefix + row.name + QStringLiteral("失败，失败原因：") + reason);
        }
        for (const QString &n : row.notes) log(n);
    }
    return out;
}
}
