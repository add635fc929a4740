#pragma once
// The button row at the foot of every editing dialog: "保存(F5)" (Button1) and
// "退出(Esc)" (Button2). F5 anywhere in the dialog saves (a shortcut of the dialog,
// so it works whichever field has the focus); Esc rejects the dialog as usual;
// neither button is a default button, so Enter in a field never closes the dialog.
//
//   auto row = SaveExitRow::add(this, layout, [this] { Button1Click(); });
//   Button1 = row.save; Button2 = row.exit;
#include <QString>
#include <functional>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

struct SaveExitRow {
    QHBoxLayout *layout = nullptr; // the row (stretch, then the two buttons)
    QPushButton *save = nullptr;   // Button1
    QPushButton *exit = nullptr;   // Button2

    // Adds the row to `into` (the dialog's main layout). `onSave` runs on the save
    // button and on F5; the exit button rejects the dialog.
    static SaveExitRow add(QDialog *dialog, QBoxLayout *into, std::function<void()> onSave,
                           const QString &saveText = QStringLiteral("保存(F5)"),
                           const QString &exitText = QStringLiteral("退出(Esc)"));
};

namespace FormFocus {
// Puts the focus on the first field of `container` that takes typing (an edit, a
// box, a spin box ...), in the tab order; buttons are skipped. Returns false when
// there is none.
bool focusFirstField(QWidget *container);
}
