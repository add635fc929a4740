#include "backoffice/main/p_tm_sl.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/engine/labelgoods.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/functionregistry.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_TM_SL)

TF_TM_SL::TF_TM_SL(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_TM_SL"));
    setWindowTitle(QStringLiteral("设置条码打印数量"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto label = [this, form](QLabel *&l, const char *name, const char *caption) {
        l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        form->addRow(QString::fromUtf8(caption), l);
    };
    label(Label6, "Label6", "商品编码：");
    label(Label2, "Label2", "商品名称：");
    label(Label4, "Label4", "单位：");
    label(Label8, "Label8", "规格：");
    label(Label10, "Label10", "型号：");
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), AdvEdit1));
    form->addRow(QStringLiteral("打印数量："), AdvEdit1);
    v->addLayout(form);
    auto *h = new QHBoxLayout;
    h->addStretch();
    Button1 = new QPushButton(QStringLiteral("保存(F5)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, &TF_TM_SL::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_TM_SL::Button1Click);
    AdvEdit1->setFocus();
    resize(340, 240);
}

void TF_TM_SL::Button1Click()
{
    if (!FormGuard::run(this, [&] {
        LabelGoods::SetCount(Label6->text(), AdvEdit1->text().trimmed().toInt());
    }, {.errorCaption = QStringLiteral("保存失败")})) return;
    accept();
}

void TF_TM_SL::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5) {
        Button1Click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}
