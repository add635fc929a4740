#pragma once
// Installs the QMessageBox backend of Msg for the widget programs.
class QWidget;

namespace MsgBox {
void install();
// The window a box opens over, so it is centred on the program and never left to
// the window manager's placement: the active modal dialog, else the active window,
// else the program's visible main window (none: nullptr).
QWidget *boxParent();
}
