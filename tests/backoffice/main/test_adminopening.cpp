// The administration functions open from the main window as their forms say:
// list forms shown modally run inside a dialog frame, the operator list in a tab.
#include "backoffice/main/unit1.h"
#include "core/base/globals.h"
#include "core/formkit/kvform.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QTabWidget>

namespace {
class AdminOpening : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("admin");
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
    }
    void TearDown() override
    {
        Globals::CurrentUserName.clear();
        DbTest::TearDown();
    }
};
}

TEST_F(AdminOpening, EveryAdministrationFormOpens)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    struct Case { const char *function; const char *formClass; };
    const Case modal[] = {
        {"F_Set_WareHouse", "TF_Set_WareHouse"}, {"F_Chain", "TF_Chain"}, {"F_Set_Settlement", "TF_Set_Settlement"},
        {"F_Set_Parameter", "TF_Set_Parameter"}, {"F_ChangePassword", "TF_ChangePassword"},
        {"F_Company", "TF_Company"}, {"F_Log", "TF_Log"},
    };
    for (const Case &c : modal) {
        QString shown;
        TestSupport::answerNextDialog([&](QDialog *d) {
            auto *frame = qobject_cast<TKvFormDialog *>(d);
            shown = QString::fromLatin1(frame ? frame->form()->metaObject()->className() : d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        w.OpenFunction(QString::fromLatin1(c.function));
        EXPECT_EQ(shown, QString::fromLatin1(c.formClass)) << c.function;
    }
    QWidget *users = w.OpenFunction(QStringLiteral("F_Set_Use"));
    ASSERT_NE(users, nullptr);
    EXPECT_STREQ(users->metaObject()->className(), "TF_Set_Use");
    EXPECT_EQ(w.pages()->count(), 2); // the first page and the operator list
}
