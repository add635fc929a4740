#pragma once
// 员工提成明细 (TF_tcmx, Name "F_tcmx"): the sale and return lines of one employee in a
// period with each line's commission; opened modally by the commission statistics,
// which sets the dates and the employee. F2 export, F3 print under "(name)提成明细"
// and the period, Esc closes.
#include "core/formkit/queryform.h"

class QLabel;

class TF_tcmx : public TKvQueryForm {
    Q_OBJECT
public:
    explicit TF_tcmx(QWidget *parent = nullptr);
    void setEmployee(const QString &name);
    QString employee() const;

    QLabel *Label4; // the employee's name

    QStringList printHeadingLines() const override { return {dateRangeLine()}; }
    QString printTitle() const override;

protected:
    void Query() override;
};
