#pragma once
// An amount in Chinese capital money words ("壹佰零伍元贰角伍分"), as printed on
// documents and receipts.
#include <QString>

namespace Report {
// `amount` is the amount's text as the caller has it ("1234.5", "-38.40"). A
// character that is no digit throws std::invalid_argument.
QString DXRmb(const QString &amount);
}
