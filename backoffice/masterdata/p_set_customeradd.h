#pragma once
// The customer editor ("添加客户" / "修改客户"): the partner fields, the customer
// type (chosen from a panel with the type tree, where "增加" adds a type when none
// fits), the discount rate, the salesman
// (with a button that adds an employee on the spot) and the default price level.
#include "backoffice/masterdata/p_partnereditor.h"

class QComboBox;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TDecimalEdit;
class GoodsClassTree;

class TF_Set_CustomerAdd : public TPartnerEditor {
    Q_OBJECT
public:
    explicit TF_Set_CustomerAdd(QWidget *parent = nullptr);
    void LoadRow(const PartnerRow &row) override;

    QString TypeChildNum;      // Child_Num of the chosen type
    QLineEdit *AdvEditBtn1;    // type name, filled by the chooser
    QToolButton *TypeButton;   // ">" opens the chooser
    TDecimalEdit *AdvEdit8;    // discount rate
    QComboBox *AdvComboBox1;   // salesman
    QToolButton *SpeedButton1; // adds an employee
    QComboBox *AdvComboBox2;   // price level
    QWidget *Panel2;           // type chooser
    QTreeWidget *RzTreeView1;
    QPushButton *TypeAddButton; // "增加": a new type under the selected one

public slots:
    void TypeButtonClick();   // shows the chooser
    void TypePanelOk();       // takes the selected type
    void TypePanelCancel();
    void SpeedButton1Click(); // new employee as salesman

protected:
    PartnerRecord record() const override;
    void ClearForNext() override;
    void done(int r) override;

private:
    GoodsClassTree *m_types = nullptr;
};
