#include "core/formkit/moneyedit.h"
#include <QRegularExpression>
#include <QValidator>

namespace {
class DecimalValidator : public QValidator {
public:
    DecimalValidator(int decimals, QObject *parent) : QValidator(parent), m_decimals(decimals) {}
    State validate(QString &input, int &) const override
    {
        return TDecimalEdit::acceptable(input, m_decimals) ? Acceptable : Invalid;
    }
private:
    int m_decimals;
};
}

TDecimalEdit::TDecimalEdit(int decimals, QWidget *parent) : QLineEdit(parent), m_decimals(qBound(0, decimals, 4))
{
    setValidator(new DecimalValidator(m_decimals, this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool TDecimalEdit::acceptable(const QString &text, int decimals)
{
    // at most 15 digits before the point: what numeric(19,4) holds
    const QString re = decimals > 0 ? QStringLiteral("^[+-]?\\d{0,15}(\\.\\d{0,%1})?$").arg(decimals) : QStringLiteral("^[+-]?\\d{0,15}$");
    return QRegularExpression(re).match(text).hasMatch();
}

Currency TDecimalEdit::value() const
{
    if (m_set && text() == m_shown) return *m_set;
    return Currency::fromString(text().trimmed());
}

void TDecimalEdit::setValue(Currency v)
{
    m_set = v;
    m_shown = v.format(m_decimals);
    setText(m_shown);
}

void TDecimalEdit::focusOutEvent(QFocusEvent *e)
{
    const QString t = text().trimmed();
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+") || t == QLatin1String("."))
        setText(Currency().format(m_decimals));
    QLineEdit::focusOutEvent(e);
}
