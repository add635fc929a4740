#pragma once
// The batch promotion dialog: one retail discount, the special as two factors of each
// item's retail price, and the special's period, for every selected goods item.
#include "backoffice/sales/engine/promotionsave.h"
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class TDecimalEdit;
class TSpecialPeriod;

class TF_pltj : public QDialog {
    Q_OBJECT
public:
    explicit TF_pltj(int selectedCount, QWidget *parent = nullptr);
    // The settings as checked by Button1Click (valid after it accepted).
    PromotionSave::BatchSave settings() const { return m_settings; }
    // Shows the dialog for `items`; on OK writes them in one transaction. True when
    // written; a database error shows "保存失败" and writes nothing.
    static bool Run(const QList<PromotionSave::BatchItem> &items, QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    TDecimalEdit *AdvEdit1, *AdvEdit2, *AdvEdit3;
    QCheckBox *CheckBox1;
    TSpecialPeriod *Period;
    QPushButton *Button1, *Button2;

public slots:
    void Button1Click();
    void CheckBox1Click();
private:
    PromotionSave::BatchSave m_settings;
};
