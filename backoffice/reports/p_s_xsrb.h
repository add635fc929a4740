#pragma once
// The daily and monthly sales reports "销售日报" (TF_s_xsrb, Name "F_s_xsrb") and
// "销售月报" (TF_s_xsyb, Name "F_s_xsyb"), one design: a row per day (month) of the
// range with the goods sold net of returns, their cost and profit, and the money of
// the sales documents by means of payment; a click or Enter on a row lists its sale
// and return lines below (every operator); "图表显示" plots the sales amount or the
// profit per period in the rows' current order. The monthly report picks months
// (本月, 上月, 本年, 所有).
#include "backoffice/reports/engine/periodreports.h"
#include "core/formkit/queryform.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QStackedWidget;
class ReportChart;

class TSalesPeriodReport : public TKvQueryForm {
    Q_OBJECT
public:
    PeriodReports::SalesFilter filter() const;

    QComboBox *AdvComboBox1; // 操作员
    QRadioButton *RadioButton1, *RadioButton2; // 表格显示, 图表显示
    QRadioButton *RadioButton7, *RadioButton8; // 按销售总额显示, 按销售利润显示
    QLabel *LabelCurrent;    // the period whose lines show
    TKvGrid *DBGridEh4;      // lines of the period
    QStackedWidget *PageStack;
    ReportChart *DBChart1;

public slots:
    void DBGridEh1CellClick();
    void RadioButton1Click();
    void RadioButton2Click();
    void RadioButton7Click(); // plots the chart

protected:
    TSalesPeriodReport(PeriodReports::Period period, QWidget *parent);
    void Query() override;

private:
    PeriodReports::Period m_period;
};

class TF_s_xsrb : public TSalesPeriodReport {
    Q_OBJECT
public:
    explicit TF_s_xsrb(QWidget *parent = nullptr);
};

class TF_s_xsyb : public TSalesPeriodReport {
    Q_OBJECT
public:
    explicit TF_s_xsyb(QWidget *parent = nullptr);
};
