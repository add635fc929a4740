#include "backoffice/sales/customerdetails.h"
#include "backoffice/masterdata/engine/partners.h"
#include "backoffice/documents/ledgerform.h"
#include "core/admin/rights.h"
#include "core/formkit/p_popedom.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {
constexpr int AccountsRight = 6; // 查询收款分析

QLineEdit *readOnlyField(QWidget *parent, QHBoxLayout *row, const QString &caption, const char *name, int stretch)
{
    row->addWidget(new QLabel(caption, parent));
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    row->addWidget(e, stretch);
    return e;
}
}

TCustomerDetails::TCustomerDetails(std::function<QString()> customerName, QWidget *parent)
    : QFrame(parent), m_customerName(std::move(customerName))
{
    setObjectName(QStringLiteral("Panel3"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    AdvEdit14 = readOnlyField(this, row, QStringLiteral("客户类型："), "AdvEdit14", 1);
    AdvEdit13 = readOnlyField(this, row, QStringLiteral("业务员："), "AdvEdit13", 1);
    AdvEdit17 = readOnlyField(this, row, QStringLiteral("备注："), "AdvEdit17", 3);
    HideButton = new QPushButton(QStringLiteral("隐藏详细信息"), this);
    HideButton->setObjectName(QStringLiteral("SpeedButton9"));
    HideButton->setFocusPolicy(Qt::NoFocus);
    row->addWidget(HideButton);
    connect(HideButton, &QPushButton::clicked, this, &QWidget::hide);

    PopupMenu2 = new QMenu(parent);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    QAction *details = PopupMenu2->addAction(QStringLiteral("客户详细信息"));
    details->setObjectName(QStringLiteral("N16"));
    connect(details, &QAction::triggered, this, &TCustomerDetails::ShowDetails);
    QAction *accounts = PopupMenu2->addAction(QStringLiteral("客户账务信息"));
    accounts->setObjectName(QStringLiteral("N17"));
    connect(accounts, &QAction::triggered, this, &TCustomerDetails::ShowAccounts);
    hide();
}

void TCustomerDetails::setCustomer(const PartnerRow *c)
{
    AdvEdit14->setText(c ? c->typeName : QString());
    AdvEdit13->setText(c ? c->salesman : QString());
    AdvEdit17->setText(c ? c->remark : QString());
}

void TCustomerDetails::ShowDetails()
{
    show();
    raise();
}

void TCustomerDetails::ShowAccounts()
{
    if (!Rights::Check(Rights::Sale, AccountsRight, window())) return;
    TF_SK::ShowForCustomer(m_customerName(), window());
}
