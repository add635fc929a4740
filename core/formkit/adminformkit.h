#pragma once
// Small helpers shared by the administration forms.
#include <QString>

class QWidget;
class TKvListForm;
class TKvEditorDialog;
class Refusal;

namespace AdminForms {
// Names and captions a list form's command button; hides the search box the
// administration lists do not offer.
void nameCommand(TKvListForm *f, int command, const QString &objectName, const QString &text);
void hideSearch(TKvListForm *f);
// The refusal on to the editor base, which shows it: its message, its field focused.
[[noreturn]] void rethrowForEditor(const Refusal &r, QWidget *form);
// Shows a refusal with "系统信息" and focuses its field in `form` (FormGuard::show).
void showRefusal(const Refusal &r, QWidget *form);
}
