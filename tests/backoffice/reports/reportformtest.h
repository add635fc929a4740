#pragma once
// The report forms' tests start the back office's main window on a fresh account set
// with "admin" holding every right, open forms as its menus, hubs and keys do, and
// read the grids as shown.
#include "backoffice/main/unit1.h"
#include "core/base/globals.h"
#include "core/base/settingsfiles.h"
#include "core/formkit/kvgrid.h"
#include "core/reportui/documentprinter.h"
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QTest>

class ReportFormTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        Globals::AccountSetName = QStringLiteral("演示数据库");
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::UserWareList = {QStringLiteral("主仓库"), QStringLiteral("二号库")};
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
        // no reminders window after the start
        SettingsFiles::sysSetup().WriteBool(QStringLiteral("F_Remind"), QStringLiteral("CheckBox1"), false);
    }
    void TearDown() override
    {
        DocumentPrinter::setDefaultSink({});
        if (window) {
            TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
            window->close();
            window.reset();
        }
        AdminTest::TearDown();
    }
    void start()
    {
        window = std::make_unique<TForm1>();
        ASSERT_TRUE(window->AfterLogin());
        window->resize(1366, 768);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    // A key as the user presses it: at the focus widget of the main window.
    void press(Qt::Key k)
    {
        QWidget *f = QApplication::focusWidget();
        QTest::keyClick(f && f->window() == window.get() ? f : window.get(), k);
    }
    // The rows of a grid as shown, each "field1/field2/..." in display text.
    static QStringList rows(TKvGrid *g, const QStringList &fields)
    {
        QStringList out;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList v;
            for (const QString &f : fields) v << g->model()->displayText(g->model()->columnOf(f), g->model()->value(g->sourceRow(r), f));
            out << v.join(u'/');
        }
        return out;
    }
    std::unique_ptr<TForm1> window;
};
