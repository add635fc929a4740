#pragma once
// Pieces the money forms share: the drop-down lists that take a choice from the list
// only (and may remember it per workstation), the extra tool buttons of a query form,
// and the settlement account list opened beside an account choice.
#include <QString>
#include <QStringList>
#include <functional>
#include <tuple>
#include <utility>

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QDialog;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;
class TMoneyEdit;
class QAction;
class QObject;
class QToolButton;
class QWidget;
class TKvQueryForm;

namespace MoneyWidgets {
// The amount field of an entry dialog ("AdvEdit1", showing 0.00).
TMoneyEdit *amountEdit();
// The date field of an entry dialog ("DateTimePicker1") showing today: the day, or the
// day and the time.
QDateEdit *dayPicker();
QDateTimeEdit *timePicker();
// The remark field ("AdvEdit2"), as long as `table`.bz allows.
QLineEdit *remarkEdit(const QString &table);
// The dialog's 保存/退出 row; Enter on 保存, where Enter in the fields leads, saves.
std::pair<QPushButton *, QPushButton *> saveExitRow(QDialog *d, QVBoxLayout *layout, std::function<void()> save);
// Runs an engine call of a money form and shows a refusal or a database error: with
// `failTitle` both as information under that title, else the refusal as information and
// the error as an error. False when the call failed.
bool attempt(const std::function<void()> &call, const QString &failTitle = QString());
// A list of choices named `name`, no entry chosen.
QComboBox *choiceBox(const char *name);
// Refills a list and selects the entry of that text (none when it is absent).
void fill(QComboBox *c, const QStringList &items, const QString &select);
// Selects the entry stored for the list in SysSetup.ini (section: its dialog's Name)
// and stores every later choice at once.
void remember(QComboBox *c);
// Adds a tool button before the export button of a query form; `run` on click.
QToolButton *addTool(TKvQueryForm *form, const char *name, const QString &text, std::function<void()> run);
// A popup menu item.
QAction *menuItem(QMenu *m, const char *name, const QString &text, QObject *receiver, std::function<void()> run);
// The settlement account list (right U_Setup 21), then the list `c` refilled with the
// accounts and the entry chosen before chosen again.
void editAccounts(QComboBox *c, QWidget *parent);
}
