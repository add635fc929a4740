#include "pos/ui/p_xsms.h"
#include "pos/ui/formpos.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Pos {
TF_xsms::TF_xsms(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_xsms"));
    setWindowTitle(QStringLiteral("选择销售方式"));
    auto *v = new QVBoxLayout(this);
    RadioButton1 = new QRadioButton(QStringLiteral("销售(F1)"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("退货(F2)"), this);
    RadioButton3 = new QRadioButton(QStringLiteral("赠送(F3)"), this);
    RadioButton1->setChecked(true);
    auto *h = new QHBoxLayout;
    for (QRadioButton *r : {RadioButton1, RadioButton2, RadioButton3}) h->addWidget(r);
    v->addLayout(h);
    auto *b = new QHBoxLayout;
    b->addStretch();
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    b->addWidget(Button1);
    b->addWidget(Button2);
    v->addLayout(b);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    LoadFormPos(this);
}

void TF_xsms::setMode(const QString &bz)
{
    QRadioButton *r = bz == QLatin1String("退货") ? RadioButton2 : bz == QLatin1String("赠送") ? RadioButton3 : RadioButton1;
    r->setChecked(true);
    r->setFocus();
}

QString TF_xsms::mode() const
{
    return RadioButton2->isChecked() ? QStringLiteral("退货") : RadioButton3->isChecked() ? QStringLiteral("赠送") : QStringLiteral("销售");
}

void TF_xsms::keyPressEvent(QKeyEvent *e)
{
    QRadioButton *modes[] = {RadioButton1, RadioButton2, RadioButton3};
    if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F3) {
        modes[e->key() - Qt::Key_F1]->setChecked(true);
        accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
}
