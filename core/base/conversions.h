#pragma once
// Conversions of typed and stored values that the forms share.
#include "core/base/currency.h"
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace DmServices {
// "yyyy-mm-dd" optionally followed by " hh:nn:ss", whatever the locale.
// Throws std::invalid_argument for text that is no date.
QDateTime ChangeDateTime(const QString &text);
// Null, empty text and 0 give 0; other values parse as a decimal number rounded to
// four decimals. Throws std::invalid_argument for text that is no number.
Currency VariantToFloat(const QVariant &v);
bool VariantToBoolean(const QVariant &v);
// The shortest decimal form of a value: no trailing zeros, no point for a whole
// value, "." as the point, a leading minus when negative ("12.5", "30", "-0.25").
QString ShortText(Currency c);
}
