#pragma once
#include <QApplication>

namespace ProgramStart {
// The Chinese locale and Qt's own Simplified Chinese translations for the program.
void applyChineseLocale(QApplication &app);
// Single running copy, data module start-up, main window, message loop.
int run(QApplication &app);
}
