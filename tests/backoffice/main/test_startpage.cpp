// The start page: favourites saved and shown again, the limit of 21, shortcuts that
// reach the main window's functions only through its function table, the recently
// used list and the setup frame's administration buttons.
#include "backoffice/main/p_often.h"
#include "backoffice/main/unit1.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/formkit/formhost.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {
using TestSupport::answerNextDialog;
using TestSupport::answerNextQuestion;

int count(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.OpenQuery();
    return q.Fields(0).AsInteger();
}
void exec(const QString &sql)
{
    TMyADOQuery q;
    q.SQL.Add(sql);
    q.ExecQuery();
}
void press(QAbstractButton *b)
{
    ASSERT_TRUE(b);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}
QStringList captions(const QList<QToolButton *> &buttons)
{
    QStringList out;
    for (QToolButton *b : buttons) out << b->text();
    return out;
}

class StartPage : public TestSupport::DbTest {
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

TEST_F(StartPage, FavouritesAreSavedShownAndLimited)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    TF_Often *page = w.startPage();
    answerNextDialog([&](QDialog *d) {
        auto *e = qobject_cast<TF_Often_Custom *>(d);
        e->ListView1->setCurrentItem(e->ListView1->topLevelItem(35)); // 操作员设置
        for (int i = 0; i < 21; ++i) press(e->SpeedButton1);
        EXPECT_EQ(e->ListView2->topLevelItemCount(), 21);
        press(e->SpeedButton1);
        EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("快捷键最多只能定义21个！")));
        EXPECT_EQ(e->ListView2->topLevelItemCount(), 21);
        // remove one, put 销售换货 (stored with the key "sale") in its place
        e->ListView2->setCurrentItem(e->ListView2->topLevelItem(20));
        press(e->SpeedButton2);
        e->ListView1->setCurrentItem(e->ListView1->topLevelItem(7));
        press(e->SpeedButton1);
        press(e->Button1);
        return d->result();
    });
    press(page->Label1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Often where zt=1")), 21);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Often where zt=1 and Form='sale' and Caption='销售换货'")), 1);
    const QList<QToolButton *> favs = page->shortcutButtons(1);
    ASSERT_EQ(favs.size(), 21);
    int rows = 0;
    QSet<int> tops;
    for (QToolButton *b : favs) tops.insert(b->y());
    rows = tops.size();
    EXPECT_EQ(rows, 3); // three full rows of seven

    // the editor shows what was saved; leaving it changes nothing
    answerNextDialog([&](QDialog *d) {
        EXPECT_EQ(qobject_cast<TF_Often_Custom *>(d)->ListView2->topLevelItemCount(), 21);
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    press(page->Label1);

    // a favourite opens its function as the button it stands for does
    press(favs.first());
    ASSERT_NE(w.host()->activeForm(), nullptr);
    EXPECT_EQ(w.host()->activeForm()->objectName(), QStringLiteral("F_Set_Use"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Often where zt=2 and Caption='操作员设置'")), 1); // recorded as the button records
}

TEST_F(StartPage, ShortcutsReachOnlyTheFunctionTable)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    const int before = w.pages()->count();
    // rows that name no function of the table do nothing; the others still work
    for (const auto &[form, sender] : {std::pair{"Form1", "close"}, {"Nowhere", "AdvShapeButton1"}, {"Setup", "deleteLater"}}) {
        w.ActivateShortcut(QLatin1String(form), QLatin1String(sender));
        EXPECT_EQ(w.pages()->count(), before) << form << "/" << sender;
    }
    EXPECT_TRUE(w.isEnabled());
    w.ActivateShortcut(QStringLiteral("setup"), QStringLiteral("AdvShapeButton7")); // 操作员设置, any letter case
    ASSERT_EQ(w.pages()->count(), before + 1);
    EXPECT_EQ(w.host()->activeForm()->objectName(), QStringLiteral("F_Set_Use"));
    w.host()->activeForm()->close();

    // the rights test still runs: no right, no tab and no recently-used entry
    Globals::CurrentUserName = QStringLiteral("clerk");
    Globals::UserRights[1] = QString(65, u'0');
    const int recorded = count(QStringLiteral("select count(*) from Often where zt=2"));
    answerNextDialog([](QDialog *) { return int(QDialog::Rejected); }); // the no-right box
    const int pages = w.pages()->count();
    w.ActivateShortcut(QStringLiteral("Setup"), QStringLiteral("AdvShapeButton7"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Often where zt=2")), recorded);
    EXPECT_EQ(w.pages()->count(), pages);
}

TEST_F(StartPage, RecentListMergesRepeatsAndClearsOnYes)
{
    for (int i = 0; i < 5; ++i) exec(QStringLiteral("insert into Often(Form,Sender,zt,Caption) values ('Setup','AdvShapeButton1',2,'商品设置')"));
    exec(QStringLiteral("insert into Often(Form,Sender,zt,Caption) values ('KC','Gone',2,'旧功能')"));
    exec(QStringLiteral("insert into Often(Form,Sender,zt,Caption) values ('Money1','AdvShapeButton1',2,'费用支出')"));
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    w.LoadRecentShortcuts();
    TF_Often *page = w.startPage();
    EXPECT_EQ(captions(page->shortcutButtons(2)), (QStringList{QStringLiteral("费用支出"), QStringLiteral("旧功能"), QStringLiteral("商品设置")}));
    answerNextQuestion(Msg::No, QStringLiteral("确认要清除掉所有的操作吗?"));
    press(page->Label2);
    EXPECT_EQ(page->shortcutButtons(2).size(), 3);
    answerNextQuestion(Msg::Yes);
    press(page->Label2);
    EXPECT_TRUE(page->shortcutButtons(2).isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from Often where zt=2")), 0);
}

TEST_F(StartPage, AdministrationFormsOpenFromTheMainWindow)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    struct Case { const char *function; const char *formClass; };
    const Case cases[] = {
        {"F_Bf", "TF_Bf"}, {"F_Restore", "TF_Restore"}, {"F_AutoBf", "TF_AutoBf"}, {"F_Set_Initialization", "TF_Set_Initialization"},
        {"F_SET_UpdateDB", "TF_SET_UpdateDB"}, {"F_rj", "TF_rj"}, {"F_Set_Account", "TF_Set_Account"}, {"F_LinkData", "TF_LinkData"},
        {"F_Set_Other", "TF_Set_Other"},
    };
    for (const Case &c : cases) {
        QString shown;
        answerNextDialog([&](QDialog *d) {
            shown = QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        w.OpenFunction(QString::fromLatin1(c.function));
        EXPECT_EQ(shown, QString::fromLatin1(c.formClass)) << c.function;
    }
    // the settings hub presses the main menu's items: 数据备份 opens the backup dialog
    QString shown;
    answerNextDialog([&](QDialog *hub) {
        answerNextDialog([&](QDialog *d) {
            shown = QString::fromLatin1(d->metaObject()->className());
            return int(QDialog::Rejected);
        });
        press(hub->findChild<QPushButton *>(QStringLiteral("Button2")));
        return int(QDialog::Rejected);
    });
    w.OpenFunction(QStringLiteral("F_Set_Other"));
    EXPECT_EQ(shown, QStringLiteral("TF_Bf"));
    // and so does the setup frame's button
    shown.clear();
    answerNextDialog([&](QDialog *d) {
        shown = QString::fromLatin1(d->metaObject()->className());
        return int(QDialog::Rejected);
    });
    w.findChild<QWidget *>(QStringLiteral("F_Setup1"))->findChild<QToolButton *>(QStringLiteral("AdvShapeButton13"))->click();
    EXPECT_EQ(shown, QStringLiteral("TF_Bf"));
}

// The start page has no button in the navigation column: Ctrl+0 and the menu entry
// 其它操作 → 常用功能 bring it up from any tab, the focus on its first favourite, and
// Return opens that favourite's function.
TEST_F(StartPage, ReachedByItsKeyAndMenuEntryAndWorkedByKeys)
{
    exec(QStringLiteral("insert into Often(Form,Sender,zt,Caption) values ('Setup','AdvShapeButton7',1,'操作员设置')"));
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    w.resize(1024, 738);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *frames = w.findChild<QStackedWidget *>(QStringLiteral("Frames"));
    ASSERT_TRUE(frames);
    EXPECT_NE(frames->currentWidget(), w.startPage());
    QAction *entry = w.menuItem(QStringLiteral("N76"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), QStringLiteral("常用功能"));
    EXPECT_EQ(entry->shortcut(), QKeySequence(QStringLiteral("Ctrl+0")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(frames->currentWidget(), w.startPage());
    QWidget *focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    EXPECT_EQ(static_cast<QToolButton *>(focus)->text(), QStringLiteral("操作员设置"));
    QTest::keyClick(focus, Qt::Key_Return);
    ASSERT_NE(w.host()->activeForm(), nullptr);
    EXPECT_EQ(w.host()->activeForm()->objectName(), QStringLiteral("F_Set_Use"));

    // from the docked form's tab the key goes back to the first page and the start page
    ASSERT_NE(w.pages()->currentIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(w.pages()->currentIndex(), 0);
    EXPECT_EQ(frames->currentWidget(), w.startPage());
    // without favourites the focus waits on the editor's link
    exec(QStringLiteral("delete from Often where zt=1"));
    w.ClearShortcutButtons(1);
    entry->trigger();
    EXPECT_EQ(QApplication::focusWidget(), w.startPage()->Label1);
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
    w.close();
}
