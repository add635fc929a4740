#pragma once
// Installs the QMessageBox backend of Msg for the widget programs.
namespace MsgBox {
void install();
}
