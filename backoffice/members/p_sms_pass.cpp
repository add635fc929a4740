#include "backoffice/members/p_sms_pass.h"
#include "backoffice/members/engine/smssettings.h"
#include "core/base/msg.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/waitcursor.h"
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_SMS_Pass::TF_SMS_Pass(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_SMS_Pass"));
    setWindowTitle(QStringLiteral("修改密码"));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    AdvEdit1 = edit("AdvEdit1");
    AdvEdit2 = edit("AdvEdit2");
    AdvEdit3 = edit("AdvEdit3");
    form->addRow(QStringLiteral("原始密码："), AdvEdit1);
    form->addRow(QStringLiteral("新密码："), AdvEdit2);
    form->addRow(QStringLiteral("确认密码："), AdvEdit3);
    v->addLayout(form);
    v->addWidget(new QLabel(QStringLiteral("修改密码之前请先确认用户状态为已登录"), this));
    auto *row = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("确认修改"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2}) b->setAutoDefault(false);
    row->addStretch();
    row->addWidget(Button1);
    row->addWidget(Button2);
    v->addLayout(row);
    connect(Button1, &QPushButton::clicked, this, &TF_SMS_Pass::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    auto *enter = EnterMovesOn::install(this);
    enter->setAction(AdvEdit1, [this] { AdvEdit2->setFocus(); });
    enter->setAction(AdvEdit2, [this] { AdvEdit3->setFocus(); });
    enter->setAction(AdvEdit3, [this] { Button1Click(); });
    resize(340, 200);
}

void TF_SMS_Pass::Button1Click()
{
    if (m_busy) return;
    m_busy = true;
    Button1->setEnabled(false);
    SmsSettings::PasswordChange r;
    struct Restore {
        TF_SMS_Pass *d;
        ~Restore()
        {
            // Input that arrived during the call reaches the disabled button and is dropped.
            QCoreApplication::processEvents();
            d->Button1->setEnabled(true);
            d->m_busy = false;
        }
    };
    {
        Restore restore{this};
        WaitCursor wait;
        r = SmsSettings::ChangePassword(AdvEdit1->text(), AdvEdit2->text(), AdvEdit3->text());
    }
    Msg::information(r.message);
    if (r.focus == SmsSettings::PasswordChange::Old) AdvEdit1->setFocus();
    else if (r.focus == SmsSettings::PasswordChange::New) AdvEdit2->setFocus();
    if (r.checked) {
        if (r.changed) accept();
        else reject();
    }
}
