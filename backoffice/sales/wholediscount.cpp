#include "backoffice/sales/wholediscount.h"
#include "backoffice/sales/p_bdzk.h"
#include "core/formkit/modal.h"
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace WholeDiscount {

void setupBox(QLineEdit *box)
{
    box->setAlignment(Qt::AlignRight);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(R"(\d{0,6}(\.\d{0,3})?)")), box));
}

Currency boxRate(const QString &text)
{
    const auto r = Currency::parse(text.trimmed());
    if (!r || *r > Currency(1)) return Currency(1);
    return *r < Currency() ? Currency() : *r;
}

QString boxText(Currency rate) { return rate.format(3); }

std::optional<Currency> ask(QWidget *parent)
{
    TF_bdzk d(parent);
    if (Modal::exec(&d) != QDialog::Accepted) return std::nullopt;
    return d.Rate();
}
}
