#include "core/forms/widgetstartupui.h"
#include "core/base/msg.h"
#include "core/formkit/modal.h"
#include "core/forms/p_account.h"
#include "core/forms/p_dataserver.h"
#include "core/forms/p_selectsql.h"

namespace {
std::function<bool(const QList<AccountSetRow> &, QString *, QString *)> g_chooser;
}

void WidgetStartupUi::setAccountChooser(std::function<bool(const QList<AccountSetRow> &, QString *, QString *)> chooser)
{
    g_chooser = std::move(chooser);
}

bool WidgetStartupUi::waitForServer(const std::function<void()> &work, QString *error)
{
    TF_DataServer dlg(work);
    const int r = Modal::exec(&dlg);
    if (error) *error = dlg.error();
    return r == QDialog::Accepted;
}

bool WidgetStartupUi::selectServer(ServerSettings &settings, bool showPort,
                                   const std::function<QString(const ServerSettings &)> &tryConnect)
{
    TF_SelectSQL dlg(settings, showPort, tryConnect);
    if (Modal::exec(&dlg) != QDialog::Accepted) return false;
    settings = dlg.settings();
    return true;
}

bool WidgetStartupUi::chooseAccountSet(const QList<AccountSetRow> &rows, QString *dbName, QString *setName)
{
    if (g_chooser) return g_chooser(rows, dbName, setName);
    return TF_Account::Choose(rows, 0, dbName, setName);
}

void WidgetStartupUi::fatal(const QString &text) { Msg::information(text, QStringLiteral("系统信息")); }
