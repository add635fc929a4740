#pragma once
// The amount in Chinese capital money words, as printed documents show it.
#include <QString>

namespace DmServices {
// The amount text ("1234.5", "-38.40") in Chinese capital money words
// ("壹仟贰佰叁拾肆元伍角"). Throws std::invalid_argument on a character that is no digit.
QString DXRmb(const QString &amount);
}
