#include "pos/ui/p_xgzk.h"
#include "core/base/msg.h"
#include "core/formkit/moneyedit.h"
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace Pos {
TF_xgzk::TF_xgzk(QWidget *parent)
    : LineDialog(QStringLiteral("F_xgzk"), QStringLiteral("修改折扣"), QStringLiteral("原始折扣："), QStringLiteral("请输入修改后的折扣："),
                 2, parent)
{
    RadioButton1 = new QRadioButton(QStringLiteral("单向打折(F1)"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("全部打折(F2)"), this);
    RadioButton3 = new QRadioButton(QStringLiteral("单向折上折(F3)"), this);
    RadioButton4 = new QRadioButton(QStringLiteral("全部折上折(F4)"), this);
    RadioButton1->setChecked(true);
    int i = 0;
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3, RadioButton4}) {
        extraRow()->addWidget(r, i / 2, i % 2);
        ++i;
        r->installEventFilter(this);
    }
    connect(Button1, &QPushButton::clicked, this, &TF_xgzk::Button1Click);
}

Sale::RateMode TF_xgzk::mode() const
{
    if (RadioButton2->isChecked()) return Sale::RateMode::AllSales;
    if (RadioButton3->isChecked()) return Sale::RateMode::LineOnTop;
    if (RadioButton4->isChecked()) return Sale::RateMode::AllSalesOnTop;
    return Sale::RateMode::Line;
}

void TF_xgzk::Button1Click()
{
    const Currency r = value();
    if (r < Currency() || r > Currency(1)) {
        Msg::information(QStringLiteral("折扣率不在正确的范围内，请重新输入！"));
        AdvEdit1->setFocus();
        return;
    }
    accept();
}

void TF_xgzk::keyPressEvent(QKeyEvent *e)
{
    QRadioButton *modes[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4};
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F4) {
        QRadioButton *r = modes[e->key() - Qt::Key_F1];
        r->setChecked(true);
        r->setFocus();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() && focusWidget()->inherits("QRadioButton")) {
        Button1Click();
        return;
    }
    LineDialog::keyPressEvent(e);
}
}
