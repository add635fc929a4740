// Modal dialogs and the keyboard: the window a dialog opened over is the active
// window again when the dialog closes.
#include "core/formkit/modal.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// A form opens a list, the list a second dialog; the second takes its choice and the
// list closes with it (as the held-documents list does). Typing goes on in the form.
TEST(Modal, TheFormADialogOpenedOverIsActiveAgainAfterNestedDialogsClose)
{
    QDialog form;
    form.setWindowTitle(QStringLiteral("维修单"));
    form.resize(400, 300);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // the real modal loop, not the tests' answering one (put back when the next test starts)
    Modal::setHandler({});
    bool innerRan = false;
    QTimer::singleShot(0, &form, [&] {
        QDialog list(&form);
        QTimer::singleShot(0, &list, [&] {
            QDialog choice(&list);
            QTimer::singleShot(0, &choice, [&] { choice.accept(); });
            innerRan = Modal::exec(&choice) == QDialog::Accepted;
            list.accept();
        });
        Modal::exec(&list);
    });
    QTest::qWait(50);
    ASSERT_TRUE(innerRan);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }, 2000));
}
