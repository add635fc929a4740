#include "pos/ui/p_pos_th_xg.h"
#include "core/base/engineerror.h"
#include "core/formkit/formguard.h"
#include "core/formkit/moneyedit.h"
#include "pos/engine/possale.h"
#include "pos/ui/formpos.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Pos {

TF_POS_th_xg::TF_POS_th_xg(ReturnList *list, int row, QWidget *parent) : QDialog(parent), m_list(list), m_row(row)
{
    setObjectName(QStringLiteral("F_POS_th_xg"));
    setWindowTitle(QStringLiteral("修改退货信息"));
    setMinimumWidth(320);
    const ReturnLine &l = list->lines().at(row);
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    Label5 = new QLabel(l.spid, this);
    Label6 = new QLabel(l.spmc, this);
    Label7 = new QLabel(l.dw, this);
    Label8 = new QLabel(l.dj.format(2), this);
    form->addRow(QStringLiteral("商品编号："), Label5);
    form->addRow(QStringLiteral("商品名称："), Label6);
    form->addRow(QStringLiteral("单    位："), Label7);
    form->addRow(QStringLiteral("零 售 价："), Label8);
    AdvEdit1 = new TMoneyEdit(this, 2);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit2 = new TDecimalEdit(2, this);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit3 = new TDecimalEdit(3, this);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    AdvEdit1->setValue(l.dj);
    AdvEdit2->setValue(l.dzl);
    AdvEdit3->setValue(l.sl);
    form->addRow(QStringLiteral("单价："), AdvEdit1);
    form->addRow(QStringLiteral("折扣："), AdvEdit2);
    form->addRow(QStringLiteral("数量："), AdvEdit3);
    Label9 = new QLabel(this);
    form->addRow(QStringLiteral("总金额："), Label9);
    v->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(QStringLiteral("确定(F5)"), this);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    for (TDecimalEdit *e : {AdvEdit1, AdvEdit2, AdvEdit3}) connect(e, &QLineEdit::textChanged, this, &TF_POS_th_xg::recompute);
    connect(Button1, &QPushButton::clicked, this, &TF_POS_th_xg::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    recompute();
    LoadFormPos(this);
    AdvEdit1->setFocus();
    AdvEdit1->selectAll();
}

void TF_POS_th_xg::recompute()
{
    Label9->setText(ReturnList::amount(AdvEdit1->value(), AdvEdit2->value(), AdvEdit3->value()).format(2));
}

void TF_POS_th_xg::Button1Click()
{
    using EngineError::Field, EngineError::fieldName;
    if (!FormGuard::run(this, [&] { m_list->setLine(m_row, AdvEdit1->value(), AdvEdit2->value(), AdvEdit3->value()); },
                        {.focus = {{fieldName(Field::Quantity), AdvEdit3}, {fieldName(Field::Price), AdvEdit1}}}))
        return;
    accept();
}

void TF_POS_th_xg::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        Button1Click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
}
