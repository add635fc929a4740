#pragma once
// Pieces the counter's shift dialogs share: filling a grid from engine rows, the
// quick-pick menu of the date windows, the handler filter, row moves by Up and Down
// from a search box, and the date-time pickers.
#include "pos/engine/posshift.h"
#include <functional>
#include <initializer_list>

class QComboBox;
class QDateTimeEdit;
class QKeyEvent;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class TKvGrid;

namespace Pos::ShiftUi {
// Replaces the grid's rows by `rows`, each column taking the field of its name.
void Fill(TKvGrid *grid, const Shift::Rows &rows);
// The popup of the quick picks ("今天" ... "所有").
QMenu *PickMenu(QWidget *parent, const std::function<void(Shift::Pick)> &chosen);
// "所有员工" first, then the handlers; the first entry chosen.
void FillHandlers(QComboBox *box, const QStringList &handlers);
// The chosen handler; empty for "所有员工".
QString ChosenHandler(const QComboBox *box);
// A date-time picker showing "yyyy-MM-dd HH:mm:ss"; Tab leaves it.
QDateTimeEdit *DateTimePicker(QWidget *parent, const QString &objectName);
QString PickerText(const QDateTimeEdit *e);
void SetPicker(QDateTimeEdit *e, const QString &text);
// Enter on the button that has the focus in `dialog` presses it, as Space does, so a
// dialog whose buttons are no default ones is worked by Tab and Enter (Enter in a date
// or search field presses nothing); true when used.
bool PressFocusedButton(QWidget *dialog, QKeyEvent *k);
// The function keys of a dialog's buttons, shown in their captions ("统计(F5)"): the
// key pressed alone clicks its button, as a click would (nothing for a disabled one); a
// key held down presses once. True when the key is one of them.
struct KeyButton {
    int key;
    QPushButton *button;
};
bool PressKeyButton(std::initializer_list<KeyButton> keys, QKeyEvent *k);
// Up and Down typed in a search box move the grid's current row; true when used.
bool MoveRow(TKvGrid *grid, QKeyEvent *k);
// Ctrl+Tab and Ctrl+Shift+Tab anywhere in `dialog` show the next and the previous tab.
void TabKeys(QWidget *dialog, QTabWidget *tabs);
// Calls `changed` whenever the grid's current row changes (and once the rows are new).
void OnRowChange(TKvGrid *grid, QObject *context, const std::function<void()> &changed);
}
