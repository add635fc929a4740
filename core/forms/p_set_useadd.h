#pragma once
// Add or change one operator: name, password (stored only as a password record),
// back-office and counter access, warehouses and branch.
#include "core/formkit/editordialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

class TF_Set_UseAdd : public TKvEditorDialog {
    Q_OBJECT
public:
    explicit TF_Set_UseAdd(QWidget *parent = nullptr);
    // Fills the dialog for changing the operator of code `id`.
    void LoadOperator(const QString &id);

    QLineEdit *AdvEdit1, *AdvEdit2, *AdvEdit3;
    QCheckBox *CheckBox1, *CheckBox2;
    QListWidget *CheckListBox1;
    QComboBox *AdvComboBox1;
    QString UserId;  // empty when adding
    QString OldName; // empty when adding
    QString SavedId; // code after a save

protected:
    void SaveData() override;
    void accept() override;

private:
    QStringList checkedWares() const;
    bool m_passwordTouched = false;
    QString m_savedName;
};
