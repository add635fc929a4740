#pragma once
// 客户销售跟踪分析 (TF_s_khxsfx, Name "F_s_khxsfx"): every customer with its last
// back-office sale, accumulated amount and debt, read once per form (the first query)
// and then narrowed locally by the chosen condition: not bought for N days or never,
// accumulated amount compared with an amount, debt compared with an amount or none.
// "群发短信" hands the shown customers' non-empty telephone numbers to the SMS form.
#include "backoffice/reports/engine/partnertracking.h"
#include "core/formkit/queryform.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TMoneyEdit;

class TF_s_khxsfx : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_s_khxsfx(QWidget *parent = nullptr);

    QComboBox *AdvComboBox1; // 查询条件
    QStackedWidget *Conditions;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4;
    QLineEdit *AdvEdit2;     // days
    QComboBox *ComboBox1, *ComboBox2;
    TMoneyEdit *AdvEdit4, *AdvEdit1;
    QPushButton *BitBtn7;    // 群发短信

    bool loaded() const { return m_loaded; }
    CustomerTracking::Condition condition() const;

public slots:
    void Loadkhxx();
    void BitBtn7Click();

protected:
    void Query() override;

private:
    QList<CustomerTracking::Row> m_rows;
    bool m_loaded = false;
};
