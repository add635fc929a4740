#pragma once
// The settlement accounts ("付款方式") and the editor of one account, which the
// document forms also open to add an account.
#include "core/formkit/editordialog.h"
#include "core/formkit/listform.h"

class QLineEdit;
class TMoneyEdit;

class TF_Set_SettlementAdd : public TKvEditorDialog {
    Q_OBJECT
public:
    explicit TF_Set_SettlementAdd(QWidget *parent = nullptr);
    int FormMode = 1;   // 1 add, 2 change
    QString OldName;    // the account being changed
    QLineEdit *AdvEdit1;
    TMoneyEdit *AdvEdit2;
    // The name saved (for the document forms that add an account).
    QString SavedName() const { return m_saved; }
protected:
    void SaveData() override;
private:
    QString m_saved;
};

class TF_Set_Settlement : public TKvListForm {
    Q_OBJECT
public:
    explicit TF_Set_Settlement(QWidget *parent = nullptr);
public slots:
    void Refresh() override;
    void Add() override;
    void Edit() override;
    void Delete() override;
};
