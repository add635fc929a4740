#include "backoffice/stock/p_changecb.h"
#include "backoffice/stock/engine/stockviews.h"
#include "core/formkit/moneyedit.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_ChangeCB::TF_ChangeCB(const QString &goods, const QString &name, const QString &warehouse, Currency cost,
                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ChangeCB"));
    setWindowTitle(QStringLiteral("调整均价"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    Label_ID = new QLabel(goods, this);
    Label_Name = new QLabel(name, this);
    Label_Ware = new QLabel(warehouse, this);
    Label_Cost = new QLabel(StockViews::PlainText(cost) + QStringLiteral("元"), this);
    AdvEdit1 = new TMoneyEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setValue(cost);
    f->addRow(QStringLiteral("商品编码："), Label_ID);
    f->addRow(QStringLiteral("商品名称："), Label_Name);
    f->addRow(QStringLiteral("所在仓库："), Label_Ware);
    f->addRow(QStringLiteral("成本均价："), Label_Cost);
    f->addRow(QStringLiteral("输入新的成本均价："), AdvEdit1);
    v->addLayout(f);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("Button2"));
    cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &QDialog::accept);
    AdvEdit1->selectAll();
    AdvEdit1->setFocus();
}
