#include "backoffice/documents/docpaymentstrip.h"
#include "core/admin/sysparams.h"
#include "core/formkit/moneyedit.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

DocPaymentStrip::DocPaymentStrip(const Setup &setup, const Fields &fields, QObject *parent)
    : QObject(parent), m_setup(setup), m_fields(fields), m_rules(setup.rules)
{
    const bool keep = setup.keepEqual;
    connect(m_fields.paid, &QLineEdit::textEdited, this, [this, keep] {
        m_rules.setPaid(m_fields.paid->value());
        show(keep ? nullptr : m_fields.paid);
    });
    connect(m_fields.discount, &QLineEdit::textEdited, this, [this, keep] {
        m_rules.setDiscount(m_fields.discount->value());
        show(keep ? nullptr : m_fields.discount);
    });
    connect(m_fields.deduct, &QCheckBox::clicked, this, [this] {
        m_rules.setDeduct(m_fields.deduct->isChecked());
        show();
        emit deductChanged();
    });
}

DocPaymentStrip::Fields DocPaymentStrip::buildRow(QWidget *parent, QHBoxLayout *row, const QStringList &captions,
                                                  bool deduction, QLabel *labels[4])
{
    auto readOnly = [parent](const QString &name) {
        auto *e = new QLineEdit(parent);
        e->setObjectName(name);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::ClickFocus);
        return e;
    };
    auto money = [parent](const QString &name) {
        auto *e = new TMoneyEdit(parent);
        e->setObjectName(name);
        return e;
    };
    Fields f;
    f.due = money(QStringLiteral("AdvEdit8"));
    f.due->setReadOnly(true);
    f.due->setFocusPolicy(Qt::ClickFocus);
    f.paid = money(QStringLiteral("AdvEdit9"));
    f.paid->setStyleSheet(QStringLiteral("color: blue;"));
    f.discount = money(QStringLiteral("AdvEdit10"));
    f.discount->setStyleSheet(QStringLiteral("color: blue;"));
    f.debt = readOnly(QStringLiteral("AdvEdit11"));
    f.debt->setStyleSheet(QStringLiteral("color: red;"));
    QList<QWidget *> fields{f.due, f.paid, f.discount, f.debt};
    for (int i = 0; i < 4; ++i) {
        labels[i] = new QLabel(captions.value(i), parent);
        labels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(labels[i]);
        row->addWidget(fields[i], 1);
    }
    f.deduct = new QCheckBox(QStringLiteral("扣除预付款："), parent);
    f.deduct->setObjectName(QStringLiteral("CheckBox3"));
    f.deduct->setLayoutDirection(Qt::RightToLeft);
    f.prepay = readOnly(QStringLiteral("AdvEdit13"));
    row->addWidget(f.deduct);
    row->addWidget(f.prepay, 1);
    if (!deduction) {
        f.deduct->hide();
        f.prepay->hide();
        f.prepay->setObjectName(QStringLiteral("PrepayEdit")); // the name may be another field's
    }
    return f;
}

void DocPaymentStrip::fillAmounts(Posting::Document &d) const
{
    d.due = m_rules.due();
    d.paid = m_rules.paid();
    d.discount = m_rules.discount();
    d.prepay = m_rules.prepayUsed();
}

void DocPaymentStrip::setDue(Currency due)
{
    if (due != m_rules.due()) m_rules.setDue(due);
}

void DocPaymentStrip::showMoney(QLineEdit *e, Currency v)
{
    if (auto *m = qobject_cast<TDecimalEdit *>(e))
        m->setValue(v);
    else
        e->setText(v.format(SysParams::moneyDecimals()));
}

void DocPaymentStrip::show(QLineEdit *typing)
{
    m_fields.due->setValue(m_rules.due());
    for (auto [field, value] : {std::pair{m_fields.paid, m_rules.paid()}, std::pair{m_fields.discount, m_rules.discount()}}) {
        if (field == typing) continue;
        if (m_setup.keepEqual && field->value() == value) continue;
        field->setValue(value);
    }
    showMoney(m_fields.debt, m_rules.debt());
    // the refund direction of an exchange pays out: no prepayment is deducted
    const bool refund = m_rules.refund();
    showMoney(m_fields.prepay, refund ? Currency() : m_rules.prepay());
    m_fields.deduct->setEnabled(m_rules.deductEnabled() && !refund);
    m_fields.deduct->setChecked(m_rules.deductTicked() && !refund);
    m_fields.prepay->setEnabled(m_rules.deductEnabled() && !refund);
    emit shown();
}
