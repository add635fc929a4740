#include "pos/ui/p_sdp.h"
#include "core/base/msg.h"
#include "pos/engine/pos_dm.h"
#include "pos/engine/posshift.h"
#include "pos/ui/formpos.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Pos {

TF_sdp::TF_sdp(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_sdp"));
    setWindowTitle(QStringLiteral("锁屏"));
    setStyleSheet(QStringLiteral("Pos--TF_sdp { border: 2px solid rgb(0,116,188); }"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 20, 24, 20);
    v->addWidget(new QLabel(QStringLiteral("请输入操作操作员密码："), this));
    auto *h = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setMinimumWidth(200);
    h->addWidget(Edit1, 1);
    Button1 = new QPushButton(QStringLiteral("解锁"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    h->addWidget(Button1);
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, &TF_sdp::Button1Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TF_sdp::Button1Click);
    LoadFormPos(this);
    Edit1->setFocus();
}

void TF_sdp::Button1Click()
{
    if (!Shift::OperatorPasswordMatches(DM()->state().CurrentUserName, Edit1->text())) {
        Msg::information(QStringLiteral("密码不正确！"));
        Edit1->clear();
        Edit1->setFocus();
        return;
    }
    m_unlocked = true;
    accept();
}

void TF_sdp::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) return; // a locked counter stays locked
    QDialog::keyPressEvent(e);
}

void TF_sdp::closeEvent(QCloseEvent *e)
{
    if (!m_unlocked) e->ignore();
}
}
