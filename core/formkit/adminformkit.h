#pragma once
// Small helpers shared by the administration forms.
#include <QString>

class QWidget;
class TKvListForm;
class TKvEditorDialog;
class AdminRefusal;

namespace AdminForms {
// Names and captions a list form's command button; hides the search box the
// administration lists do not offer.
void nameCommand(TKvListForm *f, int command, const QString &objectName, const QString &text);
void hideSearch(TKvListForm *f);
// The refusal as the editor base shows it: its message, its field focused.
[[noreturn]] void rethrowForEditor(const AdminRefusal &r, QWidget *form);
// Shows a refusal with "系统信息" and focuses its field in `form`.
void showRefusal(const AdminRefusal &r, QWidget *form);
}
