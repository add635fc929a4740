#pragma once
// The branch list and its add/edit dialog; the head store "01" stays.
#include "core/formkit/editordialog.h"
#include "core/formkit/listform.h"

class QCheckBox;
class QLineEdit;

class TF_ChainAdd : public TKvEditorDialog {
    Q_OBJECT
public:
    explicit TF_ChainAdd(QWidget *parent = nullptr);
    // Fills the dialog from a branch for changing it (the code cannot change).
    void LoadBranch(const QString &code);
    QLineEdit *AdvEdit1, *AdvEdit2, *AdvEdit3, *AdvEdit4, *AdvEdit5;
    QCheckBox *CheckBox1;
    QString OldName;
protected:
    void SaveData() override;
    void ClearForNext() override;
};

class TF_Chain : public TKvListForm {
    Q_OBJECT
public:
    explicit TF_Chain(QWidget *parent = nullptr);
public slots:
    void Refresh() override;
    void Add() override;
    void Edit() override;
    void Delete() override;
};
