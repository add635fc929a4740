// The repair hub reached from the main window: its navigation button, each control's
// rights test, recorded recent function and modal dialog, and a recent-function
// shortcut pressing a control again.
#include "backoffice/main/hubframe.h"
#include "backoffice/main/unit1.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/formkit/kvform.h"
#include "core/formkit/p_popedom.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QLayout>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {
using namespace TestSupport;

QString recent()
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select coalesce(string_agg(Form || '/' || Sender || '/' || Caption, ',' order by id), '') from Often where zt = 2"));
    q.OpenQuery();
    return q.Fields(0).AsString();
}

// The class of the form a dialog shows (the dialog's own for a dialog form).
QString shown(QDialog *d)
{
    if (auto *frame = qobject_cast<TKvFormDialog *>(d)) return QString::fromLatin1(frame->form()->metaObject()->className());
    return QString::fromLatin1(d->metaObject()->className());
}

class RepairHub : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("店员"); // admin would hold every right
        for (QString &r : Globals::UserRights) r = QString(65, u'1');
    }
};

TEST_F(RepairHub, EachControlTestsItsRightRecordsAndOpensModally)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    auto *nav = w.findChild<QToolButton *>(QStringLiteral("AdvWX"));
    ASSERT_TRUE(nav);
    EXPECT_TRUE(nav->isVisibleTo(&w));
    nav->click();
    THubFrame *hub = w.frame(QStringLiteral("F_wx1"));
    ASSERT_TRUE(hub);
    EXPECT_EQ(w.findChild<QStackedWidget *>(QStringLiteral("Frames"))->currentWidget(), hub);
    const struct {
        const char *control;
        int right;
        const char *form, *caption, *record;
    } controls[] = {
        {"AdvPanel1", 1, "TF_wx_Quotations", "估价单", "WX/AdvPanel1/估价单"},
        {"AdvPanel2", 2, "TF_wx_wxd", "维修单", "WX/AdvPanel2/维修单"},
        {"AdvPanel3", 5, "TF_wx_cx", "维修查询", "WX/AdvPanel3/维修单查询"},
        {"AdvPanel4", 7, "TF_SK", "收款账务", nullptr},
        {"AdvSmoothLabel110", 6, "TF_wx_QuotationsCX", "估价单查询", "WX/AdvSmoothLabel110/估价单查询"},
    };
    for (const auto &c : controls) {
        SCOPED_TRACE(c.control);
        QToolButton *b = hub->button(QLatin1String(c.control));
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->isEnabled());
        // without the right: the notice, nothing recorded, nothing opened
        Globals::UserRights[4] = QString(65, u'1');
        Globals::UserRights[4][c.right - 1] = u'0';
        const QString before = recent();
        answerNextDialogOf<TF_Popedom>([](TF_Popedom *) { return int(QDialog::Accepted); });
        b->click();
        EXPECT_EQ(recent(), before);
        // with it: recorded first, then the dialog
        Globals::UserRights[4] = QString(65, u'1');
        QString opened, caption;
        int needs = 0;
        answerNextDialog([&](QDialog *d) {
            opened = shown(d);
            caption = d->windowTitle();
            if (d->layout()) needs = d->layout()->minimumSize().height();
            return int(QDialog::Rejected);
        });
        b->click();
        EXPECT_EQ(opened, QLatin1String(c.form));
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        // under the main window's style the dialog's rows fit a 768-pixel screen below its title bar
        EXPECT_LE(needs, 728) << needs;
        EXPECT_EQ(recent(), c.record ? (before.isEmpty() ? QString() : before + u',') + QString::fromUtf8(c.record) : before);
    }
    // a recorded shortcut presses the control again, rights test included
    QString opened;
    answerNextDialog([&](QDialog *d) {
        opened = shown(d);
        return int(QDialog::Rejected);
    });
    w.ActivateShortcut(QStringLiteral("wx"), QStringLiteral("AdvSmoothLabel110"));
    EXPECT_EQ(opened, QStringLiteral("TF_wx_QuotationsCX"));
}
} // namespace

// The menu 维修服务 presses the hub's controls, as the other hubs' menus press theirs.
TEST_F(RepairHub, ItsMenuPressesTheHubControls)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    const struct { const char *item, *caption, *form; } items[] = {
        {"WX2", "估价单", "TF_wx_Quotations"}, {"WX3", "维修单", "TF_wx_wxd"}, {"WX4", "维修单查询", "TF_wx_cx"},
        {"WX5", "估价单查询", "TF_wx_QuotationsCX"}, {"WX6", "收款账务", "TF_SK"}};
    for (const auto &i : items) {
        SCOPED_TRACE(i.item);
        QAction *a = w.menuItem(QLatin1String(i.item));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption));
        EXPECT_TRUE(a->isEnabled());
        QString opened;
        answerNextDialog([&](QDialog *d) {
            opened = shown(d);
            return int(QDialog::Rejected);
        });
        a->trigger();
        EXPECT_EQ(opened, QLatin1String(i.form));
    }
}
