// The exchange form from the sales hub of the real main window: right 13 guards the
// button, and the main window hands the form its function keys.
#include "backoffice/main/hubframe.h"
#include "backoffice/main/unit1.h"
#include "backoffice/sales/p_s_hh.h"
#include "core/base/globals.h"
#include "core/formkit/formhost.h"
#include "core/formkit/p_popedom.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {
class ExchangeHubTest : public TestSupport::DbTest {
protected:
    void TearDown() override
    {
        Globals::CurrentUserName.clear();
        DbTest::TearDown();
    }
};
}

TEST_F(ExchangeHubTest, RightThirteenOpensTheFormAndKeysReachIt)
{
    Globals::CurrentUserName = QStringLiteral("clerk");
    Globals::AccountSetName = QStringLiteral("演示数据库");
    for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
    Globals::UserRights[3][12] = u'0';
    auto w = std::make_unique<TForm1>();
    ASSERT_TRUE(w->AfterLogin());
    w->resize(1024, 768);
    w->show();
    QApplication::setActiveWindow(w.get());
    QToolButton *button = w->frame(QStringLiteral("F_Sale1"))->button(QStringLiteral("AdvShapeButton5"));
    ASSERT_NE(button, nullptr);
    bool refused = false;
    TestSupport::answerNextDialogOf<TF_Popedom>([&](TF_Popedom *) { refused = true; return int(QDialog::Accepted); });
    button->click();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(FormHost::FindForm(QStringLiteral("F_S_HH")));

    Globals::UserRights[3][12] = u'1';
    button->click();
    auto *form = qobject_cast<TF_S_HH *>(FormHost::formNamed(QStringLiteral("F_S_HH")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(w->pages()->currentWidget()->findChild<TF_S_HH *>(), form);
    // F3 from wherever the focus is goes to the given-out barcode box
    form->AdvEdit12->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_EQ(QApplication::focusWidget(), form->AdvEdit7);
    // F5 on an empty sheet asks for goods; asking again brings the same tab forward
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("请选择商品信息！")));
    const int tabs = w->pages()->count();
    button->click();
    EXPECT_EQ(w->pages()->count(), tabs);
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("是否要退出该系统?"));
    w->close();
}
