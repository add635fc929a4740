// The account-set switch of the main window: the operator chooses another set of
// the catalogue and logs into it (the login dialog with the operator preselected),
// which upgrades the set, claims the login marker and loads rights and warehouses;
// the window then loads the set's parameters, company data, class trees and
// favourites. A refused or cancelled login leaves the previous set in place.
#include "backoffice/main/unit1.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/modal.h"
#include "core/forms/p_account.h"
#include "core/forms/p_login.h"
#include <QComboBox>
#include <QLabel>

bool TForm1::SwitchAccountSet()
{
    QList<AccountSetRow> rows;
    try {
        rows = DM()->AccountSets();
    } catch (const DbError &e) {
        Msg::information(QStringLiteral("打开系统错误：") + e.message());
        return false;
    }
    QString db, name;
    if (!TF_Account::Choose(rows, 1, &db, &name, this)) return false;
    if (db == Globals::DatabaseName) return false; // the set already open: nothing changes

    const QString previous = Globals::DatabaseName;
    auto back = [&] {
        try {
            DM()->OpenAccountSet(previous);
        } catch (const DbError &e) {
            Msg::information(QStringLiteral("连接数据库失败：") + e.message());
        }
    };
    try {
        DM()->OpenAccountSet(db);
    } catch (const DbError &e) {
        Msg::information(QStringLiteral("连接数据库失败：") + e.message());
        back();
        return false;
    }
    bool loggedIn = false;
    {
        TF_Login login(this);
        login.Tag = 1;
        const int i = login.AdvComboBox1->findText(Globals::CurrentUserName);
        if (i >= 0) login.AdvComboBox1->setCurrentIndex(i);
        loggedIn = Modal::exec(&login) == QDialog::Accepted;
    }
    if (!loggedIn) {
        back();
        return false;
    }
    Globals::DatabaseName = db;
    Globals::AccountSetName = name;
    if (!AfterLogin()) return false;
    LoadCustomShortcuts();
    return true;
}
