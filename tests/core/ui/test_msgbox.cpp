// The message boxes of both programs open over the program's window; a failure no
// form caught reaches the program's error box instead of ending the program.
#include "core/formkit/msgbox.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/guardedapplication.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <gtest/gtest.h>

// A box opens over the program's window (the active dialog when there is one), not
// where the window manager would put a window of its own.
TEST(MsgBox, OverTheProgramsWindow)
{
    QMainWindow main;
    main.resize(1024, 768);
    main.show();
    QApplication::processEvents();
    EXPECT_EQ(MsgBox::boxParent(), &main);
    QMessageBox box(MsgBox::boxParent());
    box.setWindowTitle(QStringLiteral("系统信息"));
    box.setText(QStringLiteral("挂单完成！"));
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.show();
    QApplication::processEvents();
    EXPECT_NEAR(box.frameGeometry().center().x(), main.frameGeometry().center().x(), 30);
    EXPECT_NEAR(box.frameGeometry().center().y(), main.frameGeometry().center().y(), 30);
}

namespace {
// A widget whose key handler fails the way a statement the server refuses does.
class FailingWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent *) override { throw DbError(QStringLiteral("ERROR:  server closed the connection unexpectedly")); }
};
}

// An event handler's failure is shown under the program's title with the server's text;
// the event counts as not handled and the widget lives on.
TEST(MsgBox, AFailureAnEventHandlerLetsThroughIsShown)
{
    FailingWidget w;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_FALSE(GuardedApplication::deliver(qApp, &w, &press));
    const auto &shown = TestSupport::shownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].request.icon, Msg::Icon::Error);
    EXPECT_EQ(shown[0].request.text, QStringLiteral("server closed the connection unexpectedly"));
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_FALSE(GuardedApplication::deliver(qApp, &w, &again));
    EXPECT_EQ(TestSupport::shownMessages().size(), 2);
}
