#include "core/formkit/reportchart.h"
#include "core/admin/sysparams.h"
#include "core/base/currency.h"
#include "core/formkit/gridmodel.h"
#include <QAbstractItemModel>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QHash>
#include <algorithm>

ReportChart::ReportChart(QWidget *parent) : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("DBChart1"));
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
}

QColor ReportChart::color(int i)
{
    const auto &c = Globals::ReportColors[size_t(i % int(Globals::ReportColors.size()))];
    return QColor(c.r, c.g, c.b);
}

namespace {
double numberOf(const QModelIndex &i)
{
    const QVariant v = i.data(TKvGridModel::ValueRole);
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toDouble();
    if (v.isValid()) return v.toDouble();
    return i.data(Qt::DisplayRole).toDouble();
}
QString valueText(double v) { return QString::number(v, 'f', 2); }
}

void ReportChart::readPoints(const QAbstractItemModel *model, int labelColumn, int valueColumn)
{
    m_points.clear();
    if (!model) return;
    for (int r = 0; r < model->rowCount(); ++r) {
        Point p;
        p.label = model->index(r, labelColumn).data(Qt::DisplayRole).toString();
        p.value = numberOf(model->index(r, valueColumn));
        p.color = color(r);
        m_points << p;
    }
}

void ReportChart::reset(const QString &title)
{
    QChart *c = chart();
    c->removeAllSeries();
    for (QAbstractAxis *a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
    c->setTitle(title);
}

void ReportChart::addAxes(QAbstractSeries *series, const QStringList &categories)
{
    // The category axis keeps one entry per distinct text: two bars of one name (two
    // customers without a name, two receipts on one day) would share a category and
    // every later bar or point would slide off its label. Repeats are told apart by
    // invisible zero-width spaces, so each point keeps its own category.
    QStringList unique;
    QHash<QString, int> seen;
    for (const QString &c : categories) {
        const int n = seen[c]++;
        unique << (n == 0 ? c : c + QString(n, QChar(0x200B)));
    }
    auto *x = new QBarCategoryAxis;
    x->append(unique);
    chart()->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    // The value axis always shows zero (negative bars hang below it) and never
    // collapses to a single value (a range of only zeros shows a flat line at 0).
    double lo = 0, hi = 0;
    for (const Point &p : m_points) {
        lo = std::min(lo, p.value);
        hi = std::max(hi, p.value);
    }
    if (lo == hi) hi = lo + 1;
    // room above (and below) the outermost points for their value labels
    const double pad = (hi - lo) * 0.08;
    if (hi > 0) hi += pad;
    if (lo < 0) lo -= pad;
    auto *y = new QValueAxis;
    chart()->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    y->setRange(lo, hi);
    y->applyNiceNumbers();
}

void ReportChart::clearChart()
{
    reset(QString());
    m_points.clear();
}

void ReportChart::showBars(const QAbstractItemModel *model, int labelColumn, int valueColumn, const QString &title)
{
    reset(title);
    readPoints(model, labelColumn, valueColumn);
    // One set per bar, holding its value in its own category only: each bar its colour.
    auto *series = new QStackedBarSeries;
    QStringList categories;
    for (int i = 0; i < m_points.size(); ++i) {
        Point &p = m_points[i];
        p.text = valueText(p.value);
        categories << p.label;
        auto *set = new QBarSet(p.label);
        for (int j = 0; j < m_points.size(); ++j) *set << (j == i ? p.value : 0.0);
        set->setColor(p.color);
        set->setBorderColor(p.color.darker(130));
        set->setLabelColor(Qt::black);
        series->append(set);
    }
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    chart()->addSeries(series);
    addAxes(series, categories);
}

void ReportChart::showLine(const QAbstractItemModel *model, int labelColumn, int valueColumn, const QString &title)
{
    reset(title);
    readPoints(model, labelColumn, valueColumn);
    drawLine();
}

void ReportChart::showLinePoints(const QList<Point> &points, const QString &title)
{
    reset(title);
    m_points = points;
    drawLine();
}

void ReportChart::drawLine()
{
    auto *series = new QLineSeries;
    series->setColor(Qt::red);
    series->setPointsVisible(true);
    series->setPointLabelsVisible(true);
    series->setPointLabelsFormat(QStringLiteral("@yPoint"));
    series->setPointLabelsClipping(false);
    QStringList categories;
    for (int i = 0; i < m_points.size(); ++i) {
        Point &p = m_points[i];
        p.text = valueText(p.value);
        categories << p.label;
        series->append(i, p.value);
    }
    chart()->addSeries(series);
    for (int i = 0; i < m_points.size(); ++i)
        series->setPointConfiguration(i, {{QXYSeries::PointConfiguration::Color, m_points[i].color},
                                          {QXYSeries::PointConfiguration::Size, 7.0},
                                          {QXYSeries::PointConfiguration::LabelVisibility, true}});
    addAxes(series, categories);
}

void ReportChart::showPie(const QAbstractItemModel *model, int labelColumn, int valueColumn, const QString &title)
{
    reset(title);
    readPoints(model, labelColumn, valueColumn);
    double total = 0;
    for (const Point &p : m_points) total += p.value;
    auto *series = new QPieSeries;
    for (int i = 0; i < m_points.size(); ++i) {
        Point &p = m_points[i];
        const double pct = total != 0 ? p.value * 100.0 / total : 0;
        p.text = QStringLiteral("%1 %2% %3").arg(p.label, QString::number(pct, 'f', 2), valueText(p.value));
        QPieSlice *s = series->append(p.text, p.value);
        s->setColor(p.color);
        s->setLabelVisible(true);
    }
    chart()->addSeries(series);
}
