#pragma once
// 员工销售能力分析 (TF_s_ygxsfx, Name "F_s_ygxsfx"): for a period, per handler the sales,
// returns, net, cost and profit (员工销售汇总, most net amount first), the lines behind
// them (员工销售明细, newest first, a page at a time) and each employee's commission
// (员工销售提成, stopped employees too); a click on an employee of the per-goods mode
// lists that employee's commission lines below. Only the page shown queries. The goods
// class applies to the first two pages (its edit is off on the commission page).
#include "core/formkit/queryform.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TTreeChoice;

class TF_s_ygxsfx : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_s_ygxsfx(QWidget *parent = nullptr);

    QComboBox *AdvComboBox4; // 员工名称
    QLineEdit *AdvEditBtn2;  // 商品类型
    TTreeChoice *ClassChoice;
    TKvGrid *DBGridEh8, *DBGridEh2, *DBGridEh3; // summary, lines, commission lines
    TKvGrid *CommissionGrid;                    // DBGridEh1: the commission page
    QWidget *Panel5;  // the commission lines under the commission page
    QLabel *Label6;   // the employee whose commission lines show

    QString printTitle() const override;

public slots:
    void CommissionClick();

protected:
    void Query() override;

private:
    void pageChanged(int page);
};
