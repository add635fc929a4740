#include "core/reportui/reportexport.h"
#include "core/formkit/sheetcells.h"
#include <QMap>
#include <QRegularExpression>
#include <cmath>
#include <set>
#include <xlsxwriter.h>

namespace Report {
namespace {
int key(double mm) { return int(std::lround(mm * 2)); } // half-millimetre grid

// An object that shows a code field alone ([lines.P_ID], [lines.T_P_Tm], [单号],
// [联系电话]): its digits are a code, never a figure, whatever they look like.
bool showsCode(const QString &templateText)
{
    static const QRegularExpression lone(QStringLiteral("^\\[(?:lines2?\\.)?([^\\]]+)\\]$"));
    static const QRegularExpression codeField(QStringLiteral("(?:^|_)(?:id|tm)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = lone.match(templateText.trimmed());
    if (!m.hasMatch()) return false;
    const QString name = m.captured(1);
    return codeField.match(name).hasMatch() || name.contains(u'号') || name.contains(u'码') || name.contains(QStringLiteral("电话"));
}
}

bool exportXlsx(const Document &doc, const QString &path, QString *error)
{
    std::set<int> lefts;
    for (const Page &p : doc.pages)
        for (const PlacedItem &i : p.items)
            if (i.item.kind == ItemKind::Text || i.item.kind == ItemKind::Money) lefts.insert(key(i.item.rect.left()));
    QMap<int, int> colOf;
    int c = 0;
    for (int l : lefts) colOf.insert(l, c++);

    lxw_workbook *wb = workbook_new(path.toLocal8Bit().constData());
    if (!wb) {
        if (error) *error = QStringLiteral("无法创建文件：%1").arg(path);
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    SheetCells cells(wb, ws);
    int rowBase = 0;
    for (int pi = 0; pi < doc.pageCount(); ++pi) {
        std::set<int> tops;
        for (const PlacedItem &i : doc.pages.at(pi).items)
            if (i.item.kind == ItemKind::Text || i.item.kind == ItemKind::Money) tops.insert(key(i.item.rect.top()));
        QMap<int, int> rowOf;
        int r = 0;
        for (int t : tops) rowOf.insert(t, r++);
        for (const PlacedItem &i : doc.pages.at(pi).items) {
            if (i.item.kind != ItemKind::Text && i.item.kind != ItemKind::Money) continue;
            const QString text = i.text(pi + 1, doc.pageCount());
            if (text.isEmpty()) continue;
            const lxw_row_t row = lxw_row_t(rowBase + rowOf.value(key(i.item.rect.top())));
            const lxw_col_t col = lxw_col_t(colOf.value(key(i.item.rect.left())));
            if (showsCode(i.item.text)) cells.text(row, col, text);
            else cells.guess(row, col, text);
        }
        rowBase += r + 1;
    }
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        if (error) *error = QStringLiteral("导出失败：%1").arg(QString::fromUtf8(lxw_strerror(rc)));
        return false;
    }
    return true;
}
}
