#pragma once
// The add/change dialog of a customer or supplier: the fields both share (code, name,
// contact, telephone, address, opening balance, remark, "禁用…", "默认…"). The
// customer editor adds its type, discount, salesman and price level.
//
// Opener protocol: to add, create and show it (the code field holds the next code);
// to change, LoadRow(row) first. After OK, savedCode() is the code to move to.
#include "backoffice/masterdata/engine/partners.h"
#include "core/formkit/editordialog.h"

class QCheckBox;
class QLineEdit;
class TMoneyEdit;

class TPartnerEditor : public TKvEditorDialog {
    Q_OBJECT
public:
    TPartnerEditor(const PartnerStore &store, QWidget *parent = nullptr);
    // Change mode: fills every field from the row, code and (when the balance has
    // moved) opening balance read-only.
    virtual void LoadRow(const PartnerRow &row);
    // The code of the last save.
    QString savedCode() const { return m_saved; }
    const PartnerStore &store() const { return m_store; }

    QString OldName;
    QLineEdit *AdvEdit1; // code
    QLineEdit *AdvEdit2; // name
    QLineEdit *AdvEdit3; // contact
    QLineEdit *AdvEdit4; // telephone
    QLineEdit *AdvEdit5; // address
    TMoneyEdit *AdvEdit6; // opening balance
    QLineEdit *AdvEdit7; // remark
    QCheckBox *CheckBox1; // stopped
    QCheckBox *CheckBox2; // default

protected:
    // The record to save from the fields.
    virtual PartnerRecord record() const;
    void SaveData() override;
    void ClearForNext() override;
    // Puts `widgets` in this focus order (Enter moves along it).
    void chainFocus(const QList<QWidget *> &widgets);
    QLineEdit *lineEdit(const char *name, int maxLength);
    // Adds the row of the two check boxes.
    void addCheckRow();

private:
    PartnerStore m_store;
    QString m_saved;
};
