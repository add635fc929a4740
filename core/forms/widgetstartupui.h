#pragma once
// The start-up's dialogs for the widget programs.
#include "core/startup/dm.h"
#include <functional>

class WidgetStartupUi : public StartupUi {
public:
    bool waitForServer(const std::function<void()> &work, QString *error) override;
    bool selectServer(ServerSettings &settings, bool showPort,
                      const std::function<QString(const ServerSettings &)> &tryConnect) override;
    bool chooseAccountSet(const QList<AccountSetRow> &rows, QString *dbName, QString *setName) override;
    void fatal(const QString &text) override;
    // Replaces the account-set dialog (TF_Account) by another chooser.
    static void setAccountChooser(std::function<bool(const QList<AccountSetRow> &, QString *, QString *)> chooser);
};
