#pragma once
#include <QApplication>

namespace ProgramStart {
// Single running copy, data module start-up, main window, message loop.
int run(QApplication &app);
}
