#include "backoffice/main/functions.h"
#include "backoffice/main/hubframe.h"
#include "backoffice/main/unit1.h"
#include "core/base/globals.h"
#include "core/base/inifile.h"
#include "core/db/myadoquery.h"
#include "core/admin/sysparams.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvform.h"
#include "core/formkit/p_popedom.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {
void exec(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.ExecQuery();
}
int count(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.OpenQuery();
    return q.Fields(0).AsInteger();
}

// Stand-ins for forms built elsewhere: a docked form that records its keys, and a dialog.
class TF_TabProbe : public TKvForm {
public:
    explicit TF_TabProbe(QWidget *parent = nullptr) : TKvForm(parent) { setCaption(QStringLiteral("测试窗口")); }
    void FormKeyDown(QKeyEvent *e) override { keys << e->key(); TKvForm::FormKeyDown(e); }
    QList<int> keys;
};
class TF_DialogProbe : public QDialog {
public:
    explicit TF_DialogProbe(QWidget *parent = nullptr) : QDialog(parent) { setWindowTitle(QStringLiteral("对话框")); }
};

// A key as the user types it: to the focused control of the window.
void press(QWidget *w, Qt::Key k)
{
    QWidget *f = QApplication::focusWidget();
    QTest::keyClick(f && f->window() == w ? f : w, k);
}

class MainWindowTest : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::AccountSetName = QStringLiteral("演示数据库");
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
        for (const char *c : {"TF_P_cghz", "TF_s_xshz", "TF_KC_Stock", "TF_yybb"})
            FunctionRegistry::add(QLatin1String(c), [](QWidget *p) -> QWidget * { return new TF_TabProbe(p); });
        for (const char *c : {"TF_Chain", "TF_SET_UpdateDB"})
            FunctionRegistry::add(QLatin1String(c), [](QWidget *p) -> QWidget * { return new TF_DialogProbe(p); });
    }
    void TearDown() override
    {
        for (const QString &c : FunctionRegistry::registered()) FunctionRegistry::remove(c);
        Globals::CurrentUserName.clear();
        DbTest::TearDown();
    }
    // A started main window after the login.
    std::unique_ptr<TForm1> started()
    {
        auto w = std::make_unique<TForm1>();
        EXPECT_TRUE(w->AfterLogin());
        w->resize(1280, 800);
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    void quit(TForm1 &w)
    {
        TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
        w.close();
    }
};
}

TEST_F(MainWindowTest, StartUpLoadsParametersCompanyCardSettingsAndArmsTimers)
{
    exec(QStringLiteral("delete from Sys_Setup"));
    exec(QStringLiteral("insert into Sys_Setup(SPid,htxsw,Fkc,IC,IC_LX,IC_DK,IC_MM,PurchasePrice_TS) values(1,3,1,1,2,3,'x#y',12.5)"));
    exec(QStringLiteral("delete from Company"));
    exec(QStringLiteral("insert into Company(C_Name,C_Tel) values('岚山超市','0571-1234')"));
    IniFile sys = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    sys.WriteBool(QStringLiteral("F_Bf"), QStringLiteral("CheckBox1"), true);
    sys.WriteInteger(QStringLiteral("F_Bf"), QStringLiteral("AdvEdit3"), 0);
    {
        auto w = started();
        EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("[岚拓]超市管理系统")));
        EXPECT_FALSE(Globals::HasOemName);
        EXPECT_EQ(Globals::SysSPid, 5);
        EXPECT_EQ(Globals::SysHtxsw, 3);
        EXPECT_TRUE(Globals::SysFkc);
        EXPECT_FALSE(Globals::SysCK_TS);
        EXPECT_EQ(Globals::SysPurchasePrice_TS, Currency::fromRaw(125000));
        EXPECT_EQ(Globals::CompanyName, QStringLiteral("岚山超市"));
        EXPECT_TRUE(Globals::CompanyLogoStream.isEmpty());
        IniFile card = IniFile::inHome(QStringLiteral("Sys_Setup.ini"));
        EXPECT_TRUE(card.ReadBool(QStringLiteral("IC"), QStringLiteral("ICzt")));
        EXPECT_EQ(card.ReadInteger(QStringLiteral("IC"), QStringLiteral("IClx")), 2);
        EXPECT_EQ(card.ReadString(QStringLiteral("IC"), QStringLiteral("ICPWD")), QStringLiteral("x#y"));
        EXPECT_EQ(w->RzStatusPane1->text(), QStringLiteral("当前操作员：admin"));
        EXPECT_EQ(w->RzStatusPane2->text(), QStringLiteral("当前账套：演示数据库"));
        EXPECT_FALSE(w->Timer1->isActive()); // backup on, but every 0 hours: never
        EXPECT_TRUE(w->Timer2->isActive());  // reminders: on without a setting
        EXPECT_EQ(w->Frames->currentWidget()->objectName(), QStringLiteral("F_Purchase1"));
        quit(*w);
    }
    sys.WriteInteger(QStringLiteral("F_Bf"), QStringLiteral("AdvEdit3"), 2);
    sys.WriteBool(QStringLiteral("F_Remind"), QStringLiteral("CheckBox1"), false);
    auto w = started();
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Timer1->interval(), 2 * 3600000);
    EXPECT_FALSE(w->Timer2->isActive());
    quit(*w);
}

// The reminder window the start opens by itself is not one of the operator's recent
// functions; opened by F6 it is.
TEST_F(MainWindowTest, TheReminderWindowOpenedAtStartIsNotRecordedAsRecent)
{
    FunctionRegistry::add(QStringLiteral("TF_Remind"), [](QWidget *p) -> QWidget * { return new TF_DialogProbe(p); });
    auto w = started();
    ASSERT_TRUE(w->Timer2->isActive());
    int shown = 0;
    TestSupport::answerNextDialog([&](QDialog *) { ++shown; return int(QDialog::Rejected); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, 5000));
    const QString recorded = QStringLiteral("select count(*) from Often where Form='Form1' and Sender='AdvShapeButton6'");
    EXPECT_EQ(count(recorded), 0);
    TestSupport::answerNextDialog([&](QDialog *) { ++shown; return int(QDialog::Rejected); });
    press(w.get(), Qt::Key_F6);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(count(recorded), 1);
    quit(*w);
}

TEST_F(MainWindowTest, MissingSettingsTableEndsTheStartUp)
{
    exec(QStringLiteral("drop table Sys_Setup"));
    TForm1 w;
    EXPECT_FALSE(w.AfterLogin());
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("程序在运行中出现异常，将退出系统！")));
    EXPECT_FALSE(IniFile::inHome(QStringLiteral("Sys_Setup.ini")).SectionExists(QStringLiteral("IC")));
}

TEST_F(MainWindowTest, FunctionsOpenOnceAfterRightsTestAndUnbuiltOnesAreDisabled)
{
    auto w = started();
    // built functions are live, the others disabled everywhere
    EXPECT_TRUE(w->menuItem(QStringLiteral("P_cghz"))->isEnabled());
    EXPECT_FALSE(w->menuItem(QStringLiteral("p_jjfx"))->isEnabled());
    EXPECT_FALSE(w->menuItem(QStringLiteral("N19"))->isEnabled());
    EXPECT_FALSE(w->frame(QStringLiteral("F_Purchase1"))->button(QStringLiteral("AdvShapeButton1"))->isEnabled());
    // a function that lands later becomes live
    FunctionRegistry::add(QStringLiteral("TF_P_Purchase"), [](QWidget *p) -> QWidget * { return new TF_TabProbe(p); });
    w->refreshAvailability();
    EXPECT_TRUE(w->menuItem(QStringLiteral("N19"))->isEnabled());

    // twice from the menu: one tab, brought forward
    w->menuItem(QStringLiteral("P_cghz"))->trigger();
    w->pages()->setCurrentIndex(0);
    w->menuItem(QStringLiteral("P_cghz"))->trigger();
    EXPECT_EQ(w->pages()->count(), 2);
    EXPECT_EQ(w->pages()->currentIndex(), 1);
    EXPECT_EQ(w->pages()->tabText(1), QStringLiteral("测试窗口"));

    // the menu item presses the hub button: same rights test, recording and tab
    w->menuItem(QStringLiteral("N19"))->trigger();
    EXPECT_TRUE(FormHost::FindForm(QStringLiteral("F_P_Purchase")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Often where Form='Purchase' and Sender='AdvShapeButton1' and zt=2 and Caption='采购进货'")), 1);

    // an operator without 销售汇总报表 gets the no-right box and no tab
    Globals::CurrentUserName = QStringLiteral("clerk");
    Globals::UserRights[3] = QString(21, u'1') + u'0' + QString(9, u'1');
    TestSupport::answerNextDialogOf<TF_Popedom>([](TF_Popedom *) { return int(QDialog::Accepted); });
    const int before = w->pages()->count();
    w->menuItem(QStringLiteral("s_xshz"))->trigger();
    EXPECT_EQ(w->pages()->count(), before);
    EXPECT_FALSE(FormHost::FindForm(QStringLiteral("F_s_xshz")));

    // functions that change settings for everyone now need a right: branches, database upgrade
    Globals::UserRights[1] = QString(17, u'1') + QStringLiteral("0111");
    TestSupport::answerNextDialogOf<TF_Popedom>([](TF_Popedom *) { return int(QDialog::Accepted); });
    w->menuItem(QStringLiteral("MenuItem7"))->trigger();
    Globals::UserRights[1] = QString(18, u'1') + QStringLiteral("011");
    TestSupport::answerNextDialogOf<TF_Popedom>([](TF_Popedom *) { return int(QDialog::Accepted); });
    w->menuItem(QStringLiteral("N63"))->trigger();
    Globals::UserRights[1] = QString(21, u'1');
    bool opened = false;
    TestSupport::answerNextDialog([&](QDialog *d) { opened = d->windowTitle() == QStringLiteral("对话框"); return int(QDialog::Accepted); });
    w->menuItem(QStringLiteral("MenuItem7"))->trigger();
    EXPECT_TRUE(opened);
    Globals::CurrentUserName = QStringLiteral("admin");
    quit(*w);
}

TEST_F(MainWindowTest, FunctionKeysGoToTheDockedFormOrTheToolBar)
{
    FunctionRegistry::add(QStringLiteral("TF_Set_Customer"), [](QWidget *p) -> QWidget * { return new TF_TabProbe(p); });
    auto w = started();
    // F3 on the first page opens the stock overview and records it; the menu item records the same entry
    press(w.get(), Qt::Key_F3);
    ASSERT_TRUE(FormHost::FindForm(QStringLiteral("F_KC_Stock")));
    w->menuItem(QStringLiteral("N36"))->trigger();
    EXPECT_EQ(w->pages()->count(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Often where Form='Form1' and Sender='AdvShapeButton3'")), 2);

    // with a docked form active F4 goes to it and opens nothing
    auto *form = static_cast<TF_TabProbe *>(w->host()->activeForm());
    ASSERT_NE(form, nullptr);
    press(w.get(), Qt::Key_F4);
    EXPECT_EQ(form->keys, QList<int>{Qt::Key_F4});
    EXPECT_FALSE(FormHost::FindForm(QStringLiteral("F_yybb")));

    // Esc with a docked form active closes that form (no exit question) and frees it
    QPointer<QWidget> gone(form);
    press(w.get(), Qt::Key_Escape);
    EXPECT_EQ(w->pages()->count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());

    // on the first page F2 presses the setup hub's customers button: the customer list opens
    press(w.get(), Qt::Key_F2);
    EXPECT_TRUE(FormHost::FindForm(QStringLiteral("F_Set_Customer")));
    press(w.get(), Qt::Key_Escape);
    EXPECT_EQ(w->pages()->count(), 1);

    // on the first page F4 opens the business report; Esc on the first page asks, No keeps the window
    press(w.get(), Qt::Key_F4);
    EXPECT_TRUE(FormHost::FindForm(QStringLiteral("F_yybb")));
    w->pages()->setCurrentIndex(0);
    TestSupport::answerNextQuestion(Msg::No, QStringLiteral("是否要退出该系统?"));
    press(w.get(), Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pages()->count(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog where Content='退出程序'")), 0);

    // Yes closes and logs the exit
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
    press(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog where Content='退出程序' and U_Name='admin'")), 1);
}

TEST_F(MainWindowTest, FailedCreationLeavesNoTabAndErrorsReachTheHandler)
{
    auto w = started();
    FunctionRegistry::add(QStringLiteral("TF_p_jjfx"), [](QWidget *) -> QWidget * { throw DbError(QStringLiteral("relation \"x\" does not exist")); });
    w->refreshAvailability();
    EXPECT_THROW(w->OpenFunction(QStringLiteral("F_p_jjfx")), DbError);
    EXPECT_EQ(w->pages()->count(), 1);
    TForm1::ApplicationEvents1Exception(DbError(QStringLiteral("relation \"x\" does not exist")));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("relation \"x\" does not exist")));
    quit(*w);
}

TEST_F(MainWindowTest, FirstPageScreenshot)
{
    auto w = started();
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("KORVEX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        w->grab().save(dir + QStringLiteral("/mainwindow.png"));
        for (const char *nav : {"AdvShapeButton13", "AdvShapeButton15"}) {
            w->findChild<QToolButton *>(QLatin1String(nav))->click();
            QApplication::processEvents();
            w->grab().save(dir + QStringLiteral("/mainwindow_%1.png").arg(QLatin1String(nav)));
        }
    }
    // every hub caption fits its tile
    for (THubFrame *f : w->findChildren<THubFrame *>())
        for (QToolButton *b : f->findChildren<QToolButton *>())
            if (b->isVisibleTo(f)) EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
    quit(*w);
}

TEST_F(MainWindowTest, PurchasingAndSalesHubsOpenTheirTargetsAndFollowTheirAvailability)
{
    auto w = started();
    for (const QString &c : FunctionRegistry::registered()) FunctionRegistry::remove(c);
    for (const char *c : {"TF_P_RKTH", "TF_FK", "TF_KC_Stock", "TF_Part", "TF_s_khxfnl", "TF_POS_xscx"})
        FunctionRegistry::add(QLatin1String(c), [](QWidget *p) -> QWidget * { return new TF_TabProbe(p); });
    w->refreshAvailability();

    // every button and link, live exactly when the function behind it is registered
    struct Control { const char *frame, *name, *caption; bool live; };
    const Control controls[] = {
        {"F_Purchase1", "AdvShapeButton1", "采购入库", false},
        {"F_Purchase1", "AdvShapeButton10", "库存查询", true},
        {"F_Purchase1", "AdvShapeButton3", "进退货查询", true},
        {"F_Purchase1", "AdvShapeButton6", "商品设置", true},
        {"F_Purchase1", "AdvShapeButton7", "供货商设置", false},
        {"F_Purchase1", "AdvShapeButton8", "员工设置", false},
        {"F_Purchase1", "Label1", "采购汇总报表", false},
        {"F_Purchase1", "Label2", "供货商商品销售查询", false},
        {"F_Purchase1", "Label3", "采购或退货查询", true},
        {"F_Purchase1", "Label4", "供货商往来账务", true},
        {"F_Purchase1", "Label5", "供货商事件跟踪", false},
        {"F_Purchase1", "Label6", "商品进价分析", false},
        {"F_Purchase1", "Label7", "商品进货月分析", false},
        {"F_Purchase1", "Label8", "经营历程", false},
        {"F_Sale1", "AdvShapeButton12", "库存查询", true},
        {"F_Sale1", "AdvShapeButton8", "商品设置", true},
        {"F_Sale1", "AdvShapeButton9", "客户设置", false},
        {"F_Sale1", "Label12", "销售汇总报表", false},
        {"F_Sale1", "Label1", "商品销售跟踪分析", false},
        {"F_Sale1", "Label2", "客户销售跟踪分析", false},
        {"F_Sale1", "Label3", "会员销售跟踪分析", false},
        {"F_Sale1", "Label4", "客户事件跟踪", false},
        {"F_Sale1", "Label5", "客户销售能力分析", true},
        {"F_Sale1", "Label6", "员工销售能力和提成", false},
        {"F_Sale1", "Label7", "经营历程", false},
        {"F_Sale1", "Label8", "滞销商品查询", false},
        {"F_Sale1", "Label9", "销售日报", false},
        {"F_Sale1", "Label10", "销售月报", false},
        {"F_Sale1", "Label11", "商品销售月分析", false},
        {"F_Sale1", "Label13", "前台POS销售查询", true},
    };
    for (const Control &c : controls) {
        SCOPED_TRACE(std::string(c.frame) + "." + c.name);
        QToolButton *b = w->frame(QLatin1String(c.frame))->button(QLatin1String(c.name));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->text().endsWith(QString::fromUtf8(c.caption))) << b->text().toStdString();
        EXPECT_EQ(b->isEnabled(), c.live);
    }

    // each control opens its target once and records what its handler records
    struct Click { const char *frame, *name, *form, *often; };
    const Click clicks[] = {
        {"F_Purchase1", "Label3", "F_P_RKTH", "Purchase|AdvShapeButton3|进退货查询"},
        {"F_Purchase1", "AdvShapeButton10", "F_KC_Stock", "Form1|AdvShapeButton3|库存状况"},
        {"F_Purchase1", "AdvShapeButton6", "F_Part", "Setup|AdvShapeButton1|商品设置"},
        {"F_Sale1", "AdvShapeButton12", "F_KC_Stock", "Form1|AdvShapeButton3|库存状况"},
        {"F_Sale1", "Label5", "F_s_khxfnl", nullptr},
    };
    for (const Click &c : clicks) {
        SCOPED_TRACE(std::string(c.frame) + "." + c.name);
        exec(QStringLiteral("delete from Often"));
        w->frame(QLatin1String(c.frame))->button(QLatin1String(c.name))->click();
        EXPECT_TRUE(FormHost::FindForm(QLatin1String(c.form)));
        if (c.often) {
            const QStringList o = QString::fromUtf8(c.often).split(u'|');
            EXPECT_EQ(count(QStringLiteral("select count(*) from Often where Form='%1' and Sender='%2' and Caption='%3' and zt=2")
                                .arg(o[0], o[1], o[2])), 1);
        }
    }
    EXPECT_EQ(w->pages()->count(), 5); // the stock overview opened once

    // without 付款分析 the button and its link are refused alike
    Globals::CurrentUserName = QStringLiteral("clerk");
    Globals::UserRights[2] = QString(5, u'1') + u'0' + QString(16, u'1');
    for (const char *name : {"AdvShapeButton4", "Label4"}) {
        TestSupport::answerNextDialogOf<TF_Popedom>([](TF_Popedom *) { return int(QDialog::Accepted); });
        w->frame(QStringLiteral("F_Purchase1"))->button(QLatin1String(name))->click();
    }
    EXPECT_FALSE(FormHost::FindForm(QStringLiteral("F_FK")));
    Globals::UserRights[2] = QString(22, u'1');
    Globals::CurrentUserName = QStringLiteral("admin");
    w->frame(QStringLiteral("F_Purchase1"))->button(QStringLiteral("Label4"))->click();
    EXPECT_TRUE(FormHost::FindForm(QStringLiteral("F_FK")));
    quit(*w);
}

// A clerk reaches every hub by keys at every screen size: the focus starts on the
// navigation column, the arrow keys walk it (each hub comes up as the focus arrives),
// Ctrl+digit jumps to a hub, Tab goes on into the hub's buttons and Return presses one.
TEST_F(MainWindowTest, EveryHubIsReachedByKeysAtEveryScreenSize)
{
    struct Screen { int width, height; };
    const Screen screens[] = {{1366, 768}, {1024, 768}, {1280, 1024}};
    const QStringList column = {QStringLiteral("F_Purchase1"), QStringLiteral("F_Sale1"), QStringLiteral("F_KC1"),
                                QStringLiteral("F_hygl1"), QStringLiteral("F_wx1"), QStringLiteral("F_Money1"),
                                QStringLiteral("F_Setup1"), QStringLiteral("F_ReportBB1")};
    for (const Screen &s : screens) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        auto w = started();
        w->resize(s.width, s.height - 30); // the window maximized, less the task bar
        QApplication::processEvents();
        auto focused = [] { return QApplication::focusWidget(); };
        auto hub = [&w] { return w->Frames->currentWidget()->objectName(); };
        ASSERT_NE(focused(), nullptr);
        EXPECT_EQ(focused()->objectName(), QStringLiteral("AdvShapeButton10"));
        EXPECT_EQ(hub(), column[0]);
        for (int i = 1; i < column.size(); ++i) {
            press(w.get(), Qt::Key_Down);
            EXPECT_EQ(hub(), column[i]);
            EXPECT_TRUE(focused() && focused()->parentWidget() == w->AdvPanel2);
        }
        for (int i = column.size() - 2; i >= 0; --i) {
            press(w.get(), Qt::Key_Up);
            EXPECT_EQ(hub(), column[i]);
        }
        // Ctrl+digit: the hub of that place in the column, and the focus with its button
        for (int i = 0; i < column.size(); ++i) {
            QTest::keyClick(focused(), Qt::Key(Qt::Key_1 + i), Qt::ControlModifier);
            EXPECT_TRUE(QTest::qWaitFor([&] { return hub() == column[i]; })) << i;
            EXPECT_TRUE(focused() && focused()->parentWidget() == w->AdvPanel2);
        }
        // Tab leaves the column for the hub's buttons; Return presses the focused one
        QTest::keyClick(focused(), Qt::Key_1, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return hub() == column[0]; }));
        THubFrame *purchase = w->frame(column[0]);
        for (int i = 0; i < 40 && !(focused() && purchase->isAncestorOf(focused())); ++i) press(w.get(), Qt::Key_Tab);
        ASSERT_TRUE(focused() && purchase->isAncestorOf(focused()));
        QWidget *link = purchase->button(QStringLiteral("Label1")); // 采购汇总报表, a registered probe
        link->setFocus(Qt::TabFocusReason);
        press(w.get(), Qt::Key_Return);
        EXPECT_TRUE(FormHost::FindForm(QStringLiteral("F_P_cghz")));
        quit(*w);
    }
}
