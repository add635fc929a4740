#include "backoffice/main/p_linkdata.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/waitcursor.h"
#include "core/startup/dm.h"
#include "core/startup/reconnect.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_LinkData)

TF_LinkData::TF_LinkData(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_LinkData"));
    setWindowTitle(QStringLiteral("连接数据库"));
    auto *v = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("当网络出现故障，导致程序连不上SQL数据库时，系统会提示“连接失败”\r\n或连接数据库出错的提示。当网络连通后，用户可以使用该功能重新\r\n连接数据库。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    v->addWidget(Label1);
    auto *h = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("连接"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, &TF_LinkData::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_LinkData::Button1Click()
{
    Reconnection::Outcome outcome;
    try {
        WaitCursor wait;
        outcome = Reconnection::Reconnect(*DM(), Globals::DatabaseName, Globals::CurrentUserName);
    } catch (const std::exception &e) {
        const auto *db = dynamic_cast<const DbError *>(&e);
        Msg::information(QStringLiteral("连接数据库失败：") + (db ? db->message() : QString::fromUtf8(e.what())));
        return;
    }
    if (outcome == Reconnection::Outcome::MarkerTaken) {
        Msg::information(QStringLiteral("请选择其它用户，该用户已经登录！"));
        return;
    }
    Msg::information(QStringLiteral("连接数据库成功！"));
}
