#pragma once
// The employee editor ("添加员工" / "修改员工"). The branch list is hidden unless a
// caller shows it (setBranchListVisible); Enter in the note saves.
#include "backoffice/masterdata/engine/staff.h"
#include "core/formkit/editordialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TF_Set_PersonnelAdd : public TKvEditorDialog {
    Q_OBJECT
public:
    explicit TF_Set_PersonnelAdd(QWidget *parent = nullptr);
    // Change mode: fills the fields from the row, code read-only.
    void LoadRow(const StaffRow &row);
    void setBranchListVisible(bool on);
    QString savedCode() const { return m_saved; }

    QString OldName;
    QLineEdit *AdvEdit1;      // code
    QLineEdit *AdvEdit2;      // name
    QLineEdit *AdvEdit3;      // department
    QLineEdit *AdvEdit5;      // note
    QCheckBox *CheckBox1;     // disabled
    QComboBox *AdvComboBox1;  // branch
protected:
    void SaveData() override;
    void ClearForNext() override;
private:
    QLabel *m_branchLabel;
    QString m_saved;
    QString m_storedChain; // the branch of the employee being changed
};
