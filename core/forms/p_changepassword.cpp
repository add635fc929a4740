#include "core/forms/p_changepassword.h"
#include "core/formkit/formguard.h"
#include "core/db/dberror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/admin/operators.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/functionregistry.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_ChangePassword)

TF_ChangePassword::TF_ChangePassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_ChangePassword"));
    setWindowTitle(QStringLiteral("修改当前操作员密码"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    AdvEdit1 = edit("AdvEdit1");
    AdvEdit1->setEnabled(false);
    AdvEdit1->setText(Globals::CurrentUserName);
    AdvEdit2 = edit("AdvEdit2");
    AdvEdit3 = edit("AdvEdit3");
    AdvEdit4 = edit("AdvEdit4");
    for (QLineEdit *e : {AdvEdit2, AdvEdit3, AdvEdit4}) e->setEchoMode(QLineEdit::Password);
    f->addRow(QStringLiteral("当前操作员："), AdvEdit1);
    f->addRow(QStringLiteral("旧密码："), AdvEdit2);
    f->addRow(QStringLiteral("新密码："), AdvEdit3);
    f->addRow(QStringLiteral("确认密码："), AdvEdit4);
    v->addLayout(f);
    auto *h = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("保存"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, &TF_ChangePassword::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves on; from the confirmation to the save button
    EnterMovesOn::install(this)->setAction(AdvEdit4, [this] { Button1->setFocus(); });
}

void TF_ChangePassword::Button1Click()
{
    Operators::PasswordChange r;
    if (!FormGuard::run(this, [&] {
        r = Operators::ChangePassword(AdvEdit1->text(), AdvEdit2->text(), AdvEdit3->text(), AdvEdit4->text());
    })) return;
    switch (r) {
    case Operators::PasswordChange::ConfirmMismatch:
        Msg::information(QStringLiteral("新密码与确认密码不相同，请重新输入！"));
        AdvEdit3->setFocus();
        return;
    case Operators::PasswordChange::WrongOldPassword:
        Msg::information(QStringLiteral("旧密码不正确，请重新输入！"));
        AdvEdit2->setFocus();
        return;
    case Operators::PasswordChange::Done:
        break;
    }
    Msg::information(QStringLiteral("密码修改完成！"));
    accept();
}
