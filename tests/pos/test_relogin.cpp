// The re-login after a handover, as a table: each case logs a cashier in at the
// start, then works the login window by keys and checks who holds the counter and
// which markers are held.
#include "core/base/inifile.h"
#include "core/db/myadoquery.h"
#include "core/formkit/modal.h"
#include "pos/engine/counterlogin.h"
#include "pos/ui/p_login.h"
#include "pos/ui/programend.h"
#include "tests/pos/posfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {
class Relogin : public PosTest::CounterTest {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        Pos::setEndProgramHandler([this] { ++ended; });
        pos->OpenServer(TestSupport::cluster(), dbName, QStringLiteral("测试帐套"));
        exec(QStringLiteral("insert into Users (id, U_Name, U_Pass, U_Ht, U_Qt, U_POS) values ('04', '收银四', '', 0, 1, '1')"));
    }
    int ended = 0;
};

struct Case {
    const char *name;
    const char *next;        // operator chosen in the window
    const char *password;
    bool heldElsewhere;      // another program holds the chosen operator
    bool accepted;
    const char *cashier;     // the counter's cashier afterwards
    bool shiftKept;          // DL_sj unchanged
    const char *shown;       // message shown, "" for none
};
}

TEST_F(Relogin, HandoverCases)
{
    const Case cases[] = {
        {"wrong password", "收银四", "x", false, false, "收银三", true, "您输入的用户密码不正确，请重新输入！"},
        {"the next cashier is logged in elsewhere", "收银四", "", true, false, "收银三", true, "请选择其它用户，该用户已经登录！"},
        {"the same cashier again continues the shift", "收银三", "", false, true, "收银三", true, ""},
        {"the next cashier starts a shift", "收银四", "", false, true, "收银四", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::resetScripts();
        const auto ops = Pos::LoadCounterOperators();
        auto find = [&](const QString &n) {
            for (const auto &o : ops)
                if (o.name == n) return o;
            return Pos::CounterOperator{};
        };
        // the first cashier of the run
        if (pos->state().CurrentUserName != QStringLiteral("收银三"))
            ASSERT_EQ(Pos::CounterLogIn(find(QStringLiteral("收银三")), {}, Pos::LoginKind::Handover), Login::Outcome::LoggedIn);
        IniFile shift = IniFile::inHome(QStringLiteral("Sys_Setup.ini"));
        shift.WriteString(QStringLiteral("KvCSPOS"), QStringLiteral("DL_sj"), QStringLiteral("2024-05-17 08:00:00"));
        exec(QStringLiteral("insert into T_Table1 (U_Name) values (:v0)"), {QString::fromUtf8(c.next)});
        QSqlDatabase holder;
        if (c.heldElsewhere) {
            holder = DbConnection::open(QStringLiteral("holder"), TestSupport::cluster(), catalogueName);
            TMyADOQuery h(holder);
            h.SQL.Add(QStringLiteral("select pg_advisory_lock(1263944515, hashtext(:v0))"));
            h.setParam(0, QStringLiteral("kvcs") + QString::fromUtf8(c.next));
            h.OpenQuery();
        }
        bool accepted = false;
        TestSupport::answerNextDialogOf<Pos::TF_Login>([&](Pos::TF_Login *w) {
            w->show();
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            w->ComboBox1->setFocus();
            while (w->ComboBox1->currentText() != QString::fromUtf8(c.next)) QTest::keyClick(w->ComboBox1, Qt::Key_Down);
            QTest::keyClick(w->ComboBox1, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), w->Edit1);
            QTest::keyClicks(w->Edit1, QString::fromUtf8(c.password));
            QTest::keyClick(w->Edit1, Qt::Key_Return);
            accepted = w->result() == QDialog::Accepted;
            if (!accepted) w->Image3Click(); // cancel: the previous cashier stays
            return w->result();
        });
        EXPECT_EQ(Pos::TF_Login::Execute(nullptr, true), c.accepted);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(pos->state().CurrentUserName, QString::fromUtf8(c.cashier));
        EXPECT_TRUE(markTaken(QString::fromUtf8(c.cashier))); // the one at the counter keeps its marker
        if (c.accepted && QString::fromUtf8(c.cashier) != QStringLiteral("收银三")) {
            EXPECT_FALSE(markTaken(QStringLiteral("收银三")));
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table1 where U_Name = '收银四'")), Currency(0));
        }
        EXPECT_EQ(shift.ReadString(QStringLiteral("KvCSPOS"), QStringLiteral("DL_sj")) == QStringLiteral("2024-05-17 08:00:00"), c.shiftKept);
        if (*c.shown) EXPECT_TRUE(TestSupport::wasShown(QString::fromUtf8(c.shown)));
        if (c.heldElsewhere) DbConnection::close(QStringLiteral("holder"));
    }
}

// The login window offers the last cashier who logged in at this counter, else the
// first cashier with the counter right (admin comes first in the list), and admin
// stays a key press away.
TEST_F(Relogin, TheLoginOffersTheLastCashierOfThisCounter)
{
    const struct {
        const char *last;    // Sys_Setup.ini [KvCSPOS] DL_Czy
        const char *offered;
    } cases[] = {
        {"", "收银三"},          // the first time: the first cashier, not admin
        {"收银四", "收银四"},
        {"admin", "admin"},
        {"已删除的收银员", "收银三"}, // no longer an operator of the counter
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.last);
        IniFile::inHome(QStringLiteral("Sys_Setup.ini")).WriteString(QStringLiteral("KvCSPOS"), QStringLiteral("DL_Czy"),
                                                                     QString::fromUtf8(c.last));
        QString offered, first;
        TestSupport::answerNextDialogOf<Pos::TF_Login>([&](Pos::TF_Login *w) {
            w->show();
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            offered = w->ComboBox1->currentText();
            w->ComboBox1->setFocus();
            QTest::keyClick(w->ComboBox1, Qt::Key_Home);
            first = w->ComboBox1->currentText();
            w->Image3Click();
            return w->result();
        });
        EXPECT_FALSE(Pos::TF_Login::Execute(nullptr, true));
        EXPECT_EQ(offered, QString::fromUtf8(c.offered));
        EXPECT_EQ(first, QStringLiteral("admin"));
    }
    EXPECT_EQ(ended, 0);
}
