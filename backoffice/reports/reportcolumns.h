#pragma once
// Short makers of the report grids' columns: the first column with the footer
// "记录数：", the counted column, text, money and quantity columns with or without a
// sum footer, and hidden fields a form reads from the current row.
#include "core/formkit/gridmodel.h"

namespace ReportColumns {
using C = KvGridColumn;
inline C first(const char *field, const char *title, int w)
{
    return C(QLatin1String(field), QString::fromUtf8(title), C::Text, w).withFooter(C::FooterText, QStringLiteral("记录数："));
}
inline C counted(const char *field, const char *title, int w)
{
    return C(QLatin1String(field), QString::fromUtf8(title), C::Text, w).withFooter(C::FooterCount);
}
inline C text(const char *field, const char *title, int w = 90) { return C(QLatin1String(field), QString::fromUtf8(title), C::Text, w); }
inline C money(const char *field, const char *title, bool sum = true)
{
    C c(QLatin1String(field), QString::fromUtf8(title), C::Money, 85);
    return c.withFooter(sum ? C::FooterSum : C::NoFooter);
}
inline C qty(const char *field, const char *title, bool sum = true)
{
    C c(QLatin1String(field), QString::fromUtf8(title), C::Quantity, 80);
    return c.withFooter(sum ? C::FooterSum : C::NoFooter);
}
inline C hidden(const char *field, C::Kind kind = C::Text) { return C(QLatin1String(field), QLatin1String(field), kind, 40).hidden(); }
}
