#include "backoffice/service/p_setitemsadd.h"
#include "core/formkit/formguard.h"
#include "backoffice/service/engine/repairitems.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/moneyedit.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_SetItemsAdd::TF_SetItemsAdd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_SetItemsAdd"));
    setWindowTitle(QStringLiteral("添加维修项目"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto money = [this](const char *name) {
        auto *e = new TMoneyEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    AdvEdit1 = edit("AdvEdit1");
    AdvEdit2 = edit("AdvEdit2");
    AdvEdit3 = edit("AdvEdit3");
    AdvEdit3->setValidator(new QIntValidator(0, 99999, AdvEdit3));
    AdvEdit3->setText(QStringLiteral("1"));
    AdvEdit4 = money("AdvEdit4");
    AdvEdit4->setValue(Currency());
    AdvEdit5 = money("AdvEdit5");
    AdvEdit5->setValue(Currency());
    AdvEdit6 = edit("AdvEdit6");
    AdvEdit7 = money("AdvEdit7");
    AdvEdit7->setEnabled(false);
    AdvEdit1->setMaxLength(50);
    AdvEdit2->setMaxLength(100);
    AdvEdit6->setMaxLength(250);
    f->addRow(QStringLiteral("维修代码："), AdvEdit1);
    f->addRow(QStringLiteral("维修名称："), AdvEdit2);
    f->addRow(QStringLiteral("标准工时："), AdvEdit3);
    f->addRow(QStringLiteral("每工时收费："), AdvEdit4);
    f->addRow(QStringLiteral("提成金额："), AdvEdit5);
    f->addRow(QStringLiteral("备    注："), AdvEdit6);
    f->addRow(QStringLiteral("维修总费用："), AdvEdit7);
    v->addLayout(f);
    auto *bar = new QHBoxLayout;
    CheckBox3 = new QCheckBox(QStringLiteral("保存后继续添加"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    Button1 = new QPushButton(QStringLiteral("保存(F5)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2}) b->setAutoDefault(false);
    bar->addWidget(CheckBox3);
    bar->addStretch(1);
    bar->addWidget(Button1);
    bar->addWidget(Button2);
    v->addLayout(bar);
    FormSettings::remember(CheckBox3, true);
    connect(Button1, &QPushButton::clicked, this, &TF_SetItemsAdd::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvEdit3, &QLineEdit::textChanged, this, &TF_SetItemsAdd::updateTotal);
    connect(AdvEdit4, &QLineEdit::textChanged, this, &TF_SetItemsAdd::updateTotal);
    EnterMovesOn::install(this)->setAction(AdvEdit6, [this] { Button1->setFocus(); });
    updateTotal();
}

void TF_SetItemsAdd::updateTotal()
{
    AdvEdit7->setValue((Currency::fromString(AdvEdit3->text()) * AdvEdit4->value()).rounded(2));
}

void TF_SetItemsAdd::Button1Click()
{
    RepairItems::Item it;
    it.code = AdvEdit1->text();
    it.name = AdvEdit2->text();
    it.hours = Currency::fromString(AdvEdit3->text());
    it.perHour = AdvEdit4->value();
    it.commission = AdvEdit5->value();
    it.remark = AdvEdit6->text();
    // a refused code or name: its text, then back to its field
    if (!FormGuard::run(this, [&] { RepairItems::add(it); },
                        {.errorCaption = QStringLiteral("保存失败"), .errorIcon = Msg::Icon::Information}))
        return;
    m_saved = it.code.trimmed();
    emit itemAdded(m_saved);
    if (!CheckBox3->isChecked()) {
        accept();
        return;
    }
    AdvEdit3->setText(QStringLiteral("1"));
    AdvEdit5->setValue(Currency());
    AdvEdit6->clear();
    AdvEdit1->setFocus();
}

void TF_SetItemsAdd::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
