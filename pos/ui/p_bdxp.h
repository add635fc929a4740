#pragma once
// "补打小票": the cashier's documents of a date window with their lines; "打印(F5)"
// prints the current one's receipt again (counter right 7, tested at print time)
// with the figures of its head and no change, and ends the dialog.
#include "pos/ui/shiftlistdialog.h"

namespace Pos {
class TF_bdxp : public ShiftListDialog {
    Q_OBJECT
public:
    explicit TF_bdxp(const QStringList &handlers, QWidget *parent = nullptr);
public slots:
    void OpenXp() { reload(); }
    void Button1Click() { act(); }
protected:
    Shift::Rows listRows() const override;
    Shift::Rows lineRows(const QString &id) const override;
    void act() override;
};
}
