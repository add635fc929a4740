#pragma once
// The warehouse list and its add/rename dialog.
#include "core/formkit/editordialog.h"
#include "core/formkit/listform.h"

class QLineEdit;

class TF_Set_Ware_Add : public TKvEditorDialog {
    Q_OBJECT
public:
    explicit TF_Set_Ware_Add(QWidget *parent = nullptr);
    int Mode = 1;     // 1 add, 2 change
    QString OldName;  // the warehouse being changed
    QLineEdit *AdvEdit1;
protected:
    void SaveData() override;
    void accept() override;
private:
    QString m_saved;
};

class TF_Set_WareHouse : public TKvListForm {
    Q_OBJECT
public:
    explicit TF_Set_WareHouse(QWidget *parent = nullptr);
public slots:
    void Refresh() override;
    void Add() override;
    void Edit() override;
    void Delete() override;
protected:
    void FormClose() override;
};
