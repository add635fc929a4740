#include "pos/ui/p_hymm.h"
#include "core/admin/passwords.h"
#include "core/base/msg.h"
#include "pos/ui/formpos.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Pos {
TF_hymm::TF_hymm(const MemberInfo &member, QWidget *parent) : QDialog(parent), m_member(member)
{
    setObjectName(QStringLiteral("F_hymm"));
    setWindowTitle(QStringLiteral("输入密码"));
    auto *g = new QGridLayout(this);
    Label5 = new QLabel(member.id, this);
    Label6 = new QLabel(member.name, this);
    Label7 = new QLabel(member.type, this);
    Label8 = new QLabel(member.tel, this);
    const QStringList captions{QStringLiteral("会员编号："), QStringLiteral("会员姓名："), QStringLiteral("会员类型："),
                               QStringLiteral("联系电话：")};
    const QList<QLabel *> values{Label5, Label6, Label7, Label8};
    for (int i = 0; i < 4; ++i) {
        g->addWidget(new QLabel(captions[i], this), i, 0);
        g->addWidget(values[i], i, 1);
    }
    g->addWidget(new QLabel(QStringLiteral("请输入会员密码："), this), 4, 0);
    Edit1 = new QLineEdit(this);
    Edit1->setEchoMode(QLineEdit::Password);
    g->addWidget(Edit1, 4, 1);
    auto *b = new QHBoxLayout;
    b->addStretch();
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button2 = new QPushButton(QStringLiteral("取消"), this);
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    b->addWidget(Button1);
    b->addWidget(Button2);
    g->addLayout(b, 5, 0, 1, 2);
    connect(Button1, &QPushButton::clicked, this, &TF_hymm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit1, &QLineEdit::returnPressed, this, &TF_hymm::Button1Click);
    LoadFormPos(this);
}

void TF_hymm::Button1Click()
{
    if (Passwords::Matches(Edit1->text(), m_member.password)) {
        accept();
        return;
    }
    Msg::information(QStringLiteral("密码不正确，请重新输入！"));
    Edit1->setFocus();
    Edit1->selectAll();
}
}
