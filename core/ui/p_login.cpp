#include "core/ui/p_login.h"
#include "core/datetext.h"
#include "core/globals.h"

// Until the login dialog lands, the start-up logs in as "admin" with every right.
TF_Login::TF_Login(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Login"));
    setWindowTitle(QStringLiteral("用户登录"));
}

bool TF_Login::Execute(QWidget *, bool)
{
    Globals::CurrentUserName = QStringLiteral("admin");
    Globals::CurrentUserId = QStringLiteral("01");
    for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
    Globals::LoginTime = DateText::now();
    return true;
}
