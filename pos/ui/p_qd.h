#pragma once
// "取单": the cashier's held sales of a date window, with their lines; takes one over
// into the empty sale ("取单(F5)", Enter, double-click) or deletes one (the list's
// popup "删除记录"). The take-over is one transaction; the sale screen then selects
// the held handler and warehouse and loads the held member.
#include "backoffice/documents/engine/worktables.h"
#include "pos/ui/shiftlistdialog.h"

namespace Pos {
class TF_qd : public ShiftListDialog {
    Q_OBJECT
public:
    // `handlers`: the sale screen's handler names; `sheetNo`: the current sale.
    TF_qd(const QStringList &handlers, const QString &sheetNo, QWidget *parent = nullptr);

    // After OK: the held sale taken over.
    QString heldId() const { return m_heldId; }
    const WorkTables::CounterHeldHead &head() const { return m_head; }

public slots:
    void OpenDj() { reload(); }
    void Button1Click() { act(); }
    void N6Click();

protected:
    Shift::Rows listRows() const override;
    Shift::Rows lineRows(const QString &id) const override;
    void act() override;

private:
    QString m_sheetNo, m_heldId;
    WorkTables::CounterHeldHead m_head;
};
}
