#include "backoffice/reports/p_p_jjfx_tb.h"
#include <QVBoxLayout>

TF_p_jjfx_tb::TF_p_jjfx_tb(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_p_jjfx_tb"));
    setWindowTitle(QStringLiteral("价格走势图"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    Chart3 = new ReportChart(this);
    Chart3->setObjectName(QStringLiteral("Chart3"));
    v->addWidget(Chart3);
    setFixedSize(935, 537);
}

void TF_p_jjfx_tb::setChartTitle(const QString &title) { m_title = title; }

void TF_p_jjfx_tb::addPoint(double value, const QString &label, const QColor &color)
{
    ReportChart::Point p;
    p.value = value;
    p.label = label;
    p.color = color;
    m_points << p;
}

void TF_p_jjfx_tb::showEvent(QShowEvent *e)
{
    // drawn once, when shown: the caller has set the title and every point by then
    Chart3->showLinePoints(m_points, m_title);
    m_points = Chart3->points();
    QDialog::showEvent(e);
}
