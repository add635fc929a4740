#include "core/reportui/reportexport.h"
#include "core/base/currency.h"
#include <QMap>
#include <cmath>
#include <set>
#include <xlsxwriter.h>

namespace Report {
namespace {
int key(double mm) { return int(std::lround(mm * 2)); } // half-millimetre grid

bool looksNumeric(const QString &s)
{
    const QString t = s.trimmed();
    if (t.isEmpty() || !Currency::parse(t)) return false;
    // Codes with leading zeros ("01001") stay text.
    const QString digits = t.startsWith(u'-') ? t.mid(1) : t;
    return !(digits.size() > 1 && digits.startsWith(u'0') && digits.at(1) != u'.');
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
    lxw_format *money = workbook_add_format(wb);
    format_set_num_format(money, "0.00");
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
            if (looksNumeric(text))
                worksheet_write_number(ws, row, col, Currency::fromString(text).toDouble(), text.contains(u'.') ? money : nullptr);
            else
                worksheet_write_string(ws, row, col, text.toUtf8().constData(), nullptr);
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
