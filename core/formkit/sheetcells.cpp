#include "core/formkit/sheetcells.h"
#include "core/base/currency.h"
#include <QDate>
#include <QRegularExpression>

lxw_format *SheetCells::format(const QByteArray &numFormat, bool bold)
{
    const QByteArray key = numFormat + (bold ? "|b" : "|");
    if (lxw_format *f = m_formats.value(key)) return f;
    lxw_format *f = workbook_add_format(m_wb);
    if (!numFormat.isEmpty()) format_set_num_format(f, numFormat.constData());
    if (bold) format_set_bold(f);
    m_formats.insert(key, f);
    return f;
}

void SheetCells::text(lxw_row_t r, lxw_col_t c, const QString &s, bool bold)
{
    worksheet_write_string(m_ws, r, c, s.toUtf8().constData(), bold ? format({}, true) : nullptr);
}

void SheetCells::number(lxw_row_t r, lxw_col_t c, double v, int decimals, bool bold)
{
    const int d = qBound(0, decimals, 4);
    const QByteArray f = d == 0 ? QByteArray("0") : QByteArray("0.") + QByteArray(d, '0');
    worksheet_write_number(m_ws, r, c, v, format(f, bold));
}

bool SheetCells::date(lxw_row_t r, lxw_col_t c, const QString &s, bool bold)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?: (\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QRegularExpressionMatch m = re.match(s.trimmed());
    if (!m.hasMatch()) return false;
    const int y = m.captured(1).toInt(), mo = m.captured(2).toInt(), d = m.captured(3).toInt();
    const bool hasTime = m.hasCaptured(4);
    const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), sec = m.captured(6).toInt();
    // Spreadsheets count days from 1900; a year before that, or a day that does not
    // exist, is no date to them.
    if (y < 1900 || !QDate(y, mo, d).isValid() || h > 23 || mi > 59 || sec > 59) return false;
    lxw_datetime dt{y, mo, d, h, mi, double(sec)};
    worksheet_write_datetime(m_ws, r, c, &dt, format(hasTime ? "yyyy-mm-dd hh:mm:ss" : "yyyy-mm-dd", bold));
    return true;
}

void SheetCells::guess(lxw_row_t r, lxw_col_t c, const QString &s, bool bold)
{
    const QString t = s.trimmed();
    if (date(r, c, t, bold)) return;
    // thousands separators ("1,349.00") are a display format, not part of the figure
    static const QRegularExpression grouped(QStringLiteral("^-?\\d{1,3}(,\\d{3})+(\\.\\d+)?$"));
    QString plain = t;
    if (grouped.match(t).hasMatch()) plain.remove(u',');
    const std::optional<Currency> v = t.isEmpty() ? std::nullopt : Currency::parse(plain);
    const QString digits = plain.startsWith(u'-') ? plain.mid(1) : plain;
    const int point = digits.indexOf(u'.');
    const QString whole = point < 0 ? digits : digits.left(point);
    const bool code = (whole.size() > 1 && whole.startsWith(u'0')) || (point < 0 && whole.size() > 9);
    if (!v || code) {
        text(r, c, s, bold);
        return;
    }
    number(r, c, v->toDouble(), point < 0 ? 0 : int(digits.size() - point - 1), bold);
}
