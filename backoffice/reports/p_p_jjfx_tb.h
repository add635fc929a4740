#pragma once
// The trend chart window "价格走势图" (TF_p_jjfx_tb): a fixed window whose client area
// is 935 × 537, holding one line chart (Chart3, series BarSeries2) that its caller
// fills: the title, then the points, each with its value, label and colour; shown
// modally, Esc closes it.
//
//   TF_p_jjfx_tb w(parent);
//   w.setChartTitle("进价走势图(商品名称：可乐)");
//   w.addPoint(3.5, "2024-03-01", ReportChart::color(0));
//   Modal::exec(&w);
#include "core/formkit/reportchart.h"
#include <QDialog>

class TF_p_jjfx_tb : public QDialog {
    Q_OBJECT
public:
    explicit TF_p_jjfx_tb(QWidget *parent = nullptr);
    void setChartTitle(const QString &title);
    void addPoint(double value, const QString &label, const QColor &color);
    const QList<ReportChart::Point> &points() const { return m_points; }
    QString chartTitle() const { return m_title; }

    ReportChart *Chart3;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QString m_title;
    QList<ReportChart::Point> m_points;
};
