#pragma once
// The one-item counter price dialog: retail and member price, retail discount, the
// special and its period, the member discount mode and the per-member-type discounts,
// with the options to apply the discount or the member-type setting to the item's
// whole class. Loaded by the promotion list from its current row.
#include "backoffice/sales/engine/promotionlist.h"
#include "backoffice/sales/engine/promotionsave.h"
#include <QDialog>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QWidget;
class TDecimalEdit;
class TMoneyEdit;

using PromotionRow = PromotionList::Item;

class TF_selectcxsp : public QDialog {
    Q_OBJECT
public:
    explicit TF_selectcxsp(QWidget *parent = nullptr);
    // Fills the dialog from the row and the member types (with the item's discounts).
    void Load(const PromotionRow &row);
    // Opens the dialog for `row`; true when it closed with OK (also after a failed save).
    static bool Run(const PromotionRow &row, QWidget *parent = nullptr);

    QLabel *Label_P_ID, *Label_P_Name, *Label_P_Unit, *Label_Class, *Label_Type, *Label_Brand;
    TMoneyEdit *AdvEdit0, *AdvEdit1;   // 零售价格, 会员售价
    TDecimalEdit *AdvEdit2;            // 零售折扣
    TMoneyEdit *AdvEdit3, *AdvEdit4;   // 普通特价, 会员特价
    QRadioButton *RadioButton4, *RadioButton5;   // 按折扣率最低方式, 按折上折方式
    QCheckBox *CheckBox2;              // 启用会员等级分类优惠方案
    QTableWidget *DBGridEh3;           // member types: 会员类型名称, 原始售价, 优惠折扣, 优惠单价
    QPushButton *SpeedButton1;         // 详细说明
    QFrame *Panel1;                    // the explanation of the member-type scheme
    QPushButton *SpeedButton2;         // 关闭 (on the panel)
    QCheckBox *CheckBox3;              // the member-type setting for the whole class
    QCheckBox *CheckBox1;              // 启用特价商品
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QStackedWidget *PageControl1;
    QDateEdit *DateTimePicker1, *DateTimePicker2;
    QCheckBox *CBox[7];                // CBox1 (星期日) ... CBox7 (星期六)
    QCheckBox *CheckBox9;              // the retail discount for the whole class
    QPushButton *Button1, *Button2;

public slots:
    void Button1Click();
    void CheckBox1Click();
    void SpeedButton1Click(); // show the explanation panel
    void SpeedButton2Click(); // hide it
private:
    void typeRateEdited(int row, int column);
    PromotionRow m_row;
    QList<QWidget *> m_specialControls;
    bool m_loading = false;
};
