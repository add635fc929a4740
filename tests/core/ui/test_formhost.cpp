#include "core/formkit/formhost.h"
#include "core/formkit/kvform.h"
#include "tests/support/testsupport.h"
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <stdexcept>

namespace {
class TF_Doc : public TKvForm {
public:
    explicit TF_Doc(const QString &caption) { setCaption(caption); }
    void FormKeyDown(QKeyEvent *e) override { keys << e->key(); TKvForm::FormKeyDown(e); }
    QList<int> keys;
};
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
}

TEST(FormHost, OpenOnceCloseFreesAndFailedCreationLeavesNoTab)
{
    QTabWidget pages;
    pages.addTab(new QLabel(QStringLiteral("start")), QStringLiteral("功能导航窗口"));
    FormHost host(&pages);
    pages.resize(600, 400);
    pages.show();

    int created = 0;
    auto factory = [&] { ++created; return new TF_Doc(QStringLiteral("分店设置")); };
    QPointer<QWidget> a = host.OpenInTab(QStringLiteral("F_A"), factory);
    host.OpenInTab(QStringLiteral("F_B"), [] { return new TF_Doc(QStringLiteral("B")); });
    EXPECT_EQ(pages.count(), 3);
    host.OpenInTab(QStringLiteral("F_A"), factory);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.currentIndex(), 1);
    EXPECT_EQ(pages.tabText(1), QStringLiteral("分店设置"));
    EXPECT_TRUE(FormHost::FindForm(QStringLiteral("F_A")));
    EXPECT_FALSE(FormHost::FindForm(QStringLiteral("f_a"))); // names compare with case

    // a factory that throws leaves no page behind
    EXPECT_THROW(host.OpenInTab(QStringLiteral("F_Bad"), []() -> QWidget * { throw std::runtime_error("boom"); }), std::runtime_error);
    EXPECT_EQ(pages.count(), 3);

    // closing the leftmost hosted form's tab brings the start page forward and frees the form
    host.TabClose(1);
    EXPECT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.currentIndex(), 0);
    EXPECT_FALSE(FormHost::FindForm(QStringLiteral("F_A")));
    flushDeletes();
    EXPECT_TRUE(a.isNull());

    // the start page is never closed, also not by a double click on the tab strip
    host.TabClose(0);
    pages.setCurrentIndex(0);
    QTest::mouseDClick(pages.tabBar(), Qt::LeftButton, {}, pages.tabBar()->tabRect(0).center());
    EXPECT_EQ(pages.count(), 2);
    EXPECT_EQ(pages.tabBar()->tabButton(0, QTabBar::RightSide), nullptr);

    // Esc handled by the docked form closes it and its tab
    pages.setCurrentIndex(1);
    QPointer<QWidget> b = host.activeForm();
    ASSERT_TRUE(b);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    static_cast<TF_Doc *>(b.data())->FormKeyDown(&esc);
    EXPECT_EQ(pages.count(), 1);
    flushDeletes();
    EXPECT_TRUE(b.isNull());
}
