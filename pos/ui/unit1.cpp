#include "pos/ui/unit1.h"
#include "core/admin/login.h"
#include "pos/engine/pos_dm.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace Pos {

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("前台销售"));
    auto *central = new QWidget(this);
    auto *v = new QVBoxLayout(central);
    auto *h = new QHBoxLayout;
    v->addLayout(h);
    v->addStretch();
    h->addWidget(new QLabel(QStringLiteral("收银员："), central));
    Label2 = new QLabel(central);
    Label2->setObjectName(QStringLiteral("Label2"));
    h->addWidget(Label2);
    h->addSpacing(24);
    h->addWidget(new QLabel(QStringLiteral("网络状态："), central));
    Label4 = new QLabel(central);
    Label4->setObjectName(QStringLiteral("Label4"));
    h->addWidget(Label4);
    h->addStretch();
    setCentralWidget(central);
    Label71 = new QLabel(this);
    Label71->setObjectName(QStringLiteral("Label71"));
    statusBar()->addWidget(Label71, 1);
    connect(Login::smsStatus(), &Login::SmsStatus::textReady, Label71, &QLabel::setText);
}

void TForm1::ShowLoginState()
{
    Label2->setText(DM()->state().CurrentUserName);
    Label4->setText(DM()->online() ? QStringLiteral("联网") : QStringLiteral("断网"));
}

void TForm1::closeEvent(QCloseEvent *e)
{
    DM()->Shutdown();
    e->accept();
}
}
