// The start-up wizard worked by keys: online on the test's account set, offline on
// the local file after a refresh, and the refusals on the way.
#include "core/base/inifile.h"
#include "core/startup/dm.h"
#include "pos/ui/p_dl_zt.h"
#include "pos/ui/programend.h"
#include "tests/pos/posfixture.h"
#include "tests/support/recordingcounterdevices.h"
#include <QApplication>
#include "core/db/myadoquery.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QKeySequence>
#include <QMap>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>

namespace {
class Wizard : public PosTest::CounterTest {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        nameServerInSettings();
        // this test's account set is the default one of its catalogue
        TMyADOQuery clear(DbConnection::catalogueConnectionName());
        clear.SQL.Add(QStringLiteral("update DBSet set DB_ZT = 0"));
        clear.ExecQuery();
        TMyADOQuery q(DbConnection::catalogueConnectionName());
        q.SQL.Add(QStringLiteral("insert into DBSet (DB_Name, S_Name, DB_ZT) values ('测试帐套', :v0, 1)"));
        q.setParam(0, dbName);
        q.ExecQuery();
        Pos::setEndProgramHandler([] {});
    }
    void key(QWidget *w, int k)
    {
        QWidget *target = QApplication::focusWidget() && w->isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : w;
        QTest::keyClick(target, Qt::Key(k));
    }
    void open(Pos::TF_dl_zt &w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    void chooseOperator(Pos::TF_dl_zt &w, const QString &name)
    {
        w.ComboBox2->setFocus();
        while (w.ComboBox2->currentText() != name && w.ComboBox2->currentIndex() + 1 < w.ComboBox2->count()) key(&w, Qt::Key_Down);
        key(&w, Qt::Key_Return); // on to the password
    }
};
}

TEST_F(Wizard, OnlineStraightToTheLoginWithADefaultAccountSet)
{
    IniFile::inHome(QStringLiteral("SysSetup.ini")).WriteBool(QStringLiteral("POS"), QStringLiteral("Update"), false);
    Pos::TF_dl_zt w;
    open(w);
    EXPECT_EQ(w.page(), 1);
    EXPECT_EQ(w.ComboBox1->currentText(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(w.Edit2->isVisibleTo(&w));
    key(&w, Qt::Key_F4);
    ASSERT_EQ(w.page(), 4) << TestSupport::shownTexts().join(u'\n').toStdString();
    // the first login at this counter offers the first cashier, not admin
    EXPECT_EQ(w.ComboBox2->currentText(), QStringLiteral("收银三"));
    chooseOperator(w, QStringLiteral("收银三"));
    QTest::keyClicks(w.Edit3, QStringLiteral("bad"));
    key(&w, Qt::Key_Return);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("您输入的用户密码不正确，请重新输入！")));
    EXPECT_TRUE(pos->state().CurrentUserName.isEmpty());
    w.Edit3->clear();
    key(&w, Qt::Key_F4);
    ASSERT_EQ(w.result(), QDialog::Accepted) << TestSupport::shownTexts().join(u'\n').toStdString();

    const Pos::LoginState &s = pos->state();
    EXPECT_EQ(s.CurrentUserName, QStringLiteral("收银三"));
    EXPECT_EQ(s.CurrentUserId, QStringLiteral("03"));
    EXPECT_EQ(s.PosRights, QStringLiteral("111000111"));
    EXPECT_EQ(s.UserDefaultStaff, QStringLiteral("张三"));
    EXPECT_EQ(s.UserDiscountLimit, Currency(50));
    EXPECT_EQ(s.CurrentChainId, QStringLiteral("02"));
    EXPECT_EQ(s.AccountSetName, QStringLiteral("测试帐套"));
    EXPECT_EQ(s.PosConnectMode, Pos::Online);
    EXPECT_EQ(s.ShiftStartTime, s.LoginTime);
    EXPECT_EQ(IniFile::inHome(QStringLiteral("SysSetup.ini")).ReadString(QStringLiteral("POS"), QStringLiteral("DateZT_Name")), dbName);
    EXPECT_EQ(IniFile::inHome(QStringLiteral("Sys_Setup.ini")).ReadString(QStringLiteral("KvCSPOS"), QStringLiteral("DL_Czy")),
              QStringLiteral("收银三"));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from UseLog where U_Name = '收银三' and Content = '登录程序'")), Currency(1));
    EXPECT_TRUE(markTaken(QStringLiteral("收银三")));
    // the end of the program clears the display and frees the marker
    auto devices = std::make_unique<RecordingCounterDevices>();
    RecordingCounterDevices *seen = devices.get();
    pos->setDevices(std::move(devices));
    pos->Shutdown();
    EXPECT_EQ(seen->calls, QStringList{QStringLiteral("KxClear")});
    EXPECT_FALSE(markTaken(QStringLiteral("收银三")));
}

TEST_F(Wizard, OfflineRefreshesThenLogsInOnTheFileWithoutMarker)
{
    Pos::TF_dl_zt w;
    open(w);
    key(&w, Qt::Key_F6);
    key(&w, Qt::Key_F4);
    ASSERT_EQ(w.page(), 3);
    key(&w, Qt::Key_F5); // the refresh, then on to the login
    ASSERT_EQ(w.page(), 4) << w.Memo1->toPlainText().toStdString();
    EXPECT_TRUE(w.Memo1->toPlainText().contains(QStringLiteral("所有数据更新完成")));
    chooseOperator(w, QStringLiteral("收银三"));
    key(&w, Qt::Key_F4);
    ASSERT_EQ(w.result(), QDialog::Accepted) << TestSupport::shownTexts().join(u'\n').toStdString();
    EXPECT_EQ(pos->state().PosConnectMode, Pos::Offline);
    EXPECT_EQ(pos->state().UserDiscountLimit, Currency(50));
    EXPECT_FALSE(markTaken(QStringLiteral("收银三")));
    EXPECT_EQ(localValue(QStringLiteral("select count(*) from UseLog where Content = '登录程序'")).toInt(), 1);
}

TEST_F(Wizard, RefusalsOnTheWay)
{
    // offline refresh before any online login
    IniFile::inHome(QStringLiteral("SysSetup.ini")).DeleteKey(QStringLiteral("POS"), QStringLiteral("DateZT_Name"));
    {
        Pos::TF_dl_zt w;
        open(w);
        key(&w, Qt::Key_F6);
        key(&w, Qt::Key_F4);
        key(&w, Qt::Key_F5);
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("请先使用联网状态登录")));
        EXPECT_EQ(w.page(), 3);
        // an empty offline file has no cashier
        key(&w, Qt::Key_F4);
        EXPECT_EQ(w.page(), 4);
        EXPECT_FALSE(w.BitBtn13->isEnabled());
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("请在后台操作员设置中添加有[前台权限]的操作员！")));
        key(&w, Qt::Key_Escape);
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    // online, an operator logged in elsewhere
    nameServerInSettings();
    IniFile::inHome(QStringLiteral("SysSetup.ini")).WriteBool(QStringLiteral("POS"), QStringLiteral("Update"), false);
    QSqlDatabase other = DbConnection::open(QStringLiteral("other-holder"), TestSupport::cluster(), catalogueName);
    TMyADOQuery hold(other);
    hold.SQL.Add(QStringLiteral("select pg_advisory_lock(1263944515, hashtext('kvcs收银三'))"));
    hold.OpenQuery();
    Pos::TF_dl_zt w;
    open(w);
    key(&w, Qt::Key_F4);
    chooseOperator(w, QStringLiteral("收银三"));
    key(&w, Qt::Key_F4);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("请选择其它用户，该用户已经登录！"))) << TestSupport::shownTexts().join(u'\n').toStdString();
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.ComboBox2, QApplication::focusWidget());
    DbConnection::close(QStringLiteral("other-holder"));
}

// Each button of a page names its own key and that key presses it: on the refresh
// page "跳过本次更新" and "下一步" once both said F4, so one of them had no key.
TEST_F(Wizard, EachButtonOfAPageHasItsOwnKey)
{
    // the function keys the page's buttons name, button by key
    auto namedKeys = [](Pos::TF_dl_zt &w) {
        QMap<QString, QStringList> byKey;
        const QRegularExpression named(QStringLiteral("\\((F\\d+)\\)$"));
        for (QPushButton *b : w.Notebook1->currentWidget()->findChildren<QPushButton *>())
            if (const auto m = named.match(b->text()); m.hasMatch()) byKey[m.captured(1)] << b->text();
        return byKey;
    };
    auto expectOwnKeys = [&](Pos::TF_dl_zt &w) {
        for (const auto &[k, buttons] : namedKeys(w).asKeyValueRange())
            EXPECT_EQ(buttons.size(), 1) << "page " << w.page() << " " << k.toStdString() << ": " << buttons.join(u' ').toStdString();
    };
    Pos::TF_dl_zt w;
    open(w);
    expectOwnKeys(w);
    key(&w, Qt::Key_F6);
    key(&w, Qt::Key_F4);
    ASSERT_EQ(w.page(), 3);
    expectOwnKeys(w);
    // the key "跳过本次更新" names skips the refresh: on to the login, nothing refreshed
    const auto keys = namedKeys(w);
    QString skipKey;
    for (const auto &[k, buttons] : keys.asKeyValueRange())
        if (buttons.contains(w.BitBtn8->text())) skipKey = k;
    ASSERT_FALSE(skipKey.isEmpty());
    key(&w, QKeySequence::fromString(skipKey)[0].key());
    EXPECT_EQ(w.page(), 4);
    EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
    expectOwnKeys(w);
}

// The link to the refresh on the login page is reached by Tab from the password and
// opened by Enter: without it a counter that skips the refresh had no key to it.
TEST_F(Wizard, TheRefreshLinkIsWorkedByKeys)
{
    IniFile::inHome(QStringLiteral("SysSetup.ini")).WriteBool(QStringLiteral("POS"), QStringLiteral("Update"), false);
    Pos::TF_dl_zt w;
    open(w);
    key(&w, Qt::Key_F4);
    ASSERT_EQ(w.page(), 4);
    w.Edit3->setFocus();
    key(&w, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(w.Label_Refresh));
    key(&w, Qt::Key_Return);
    EXPECT_EQ(w.page(), 3);
    EXPECT_TRUE(w.CheckBox7->isChecked()); // the refresh was switched off
}
