#pragma once
// The whole-document discount of the sale and return forms: the box
// "本单折扣(F3)：" and the menu item "本单折扣" (TF_bdzk). Both set one rate on
// every line of the document; the rate stays between 0 and 1.
#include "core/base/currency.h"
#include <optional>

class QLineEdit;
class QWidget;

namespace WholeDiscount {
// Three decimals, digits only (no sign: a rate is never below 0), right-aligned.
void setupBox(QLineEdit *box);
// The rate the box's text stands for: empty is 1, above 1 is 1.
Currency boxRate(const QString &text);
// Shows the box's rate as the box keeps it ("1.000").
QString boxText(Currency rate);
// Asks the rate through TF_bdzk; nullopt when cancelled.
std::optional<Currency> ask(QWidget *parent);
}
