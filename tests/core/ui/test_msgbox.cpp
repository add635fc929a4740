// The message boxes of both programs open over the program's window.
#include "core/formkit/msgbox.h"
#include <QApplication>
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
