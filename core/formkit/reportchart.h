#pragma once
// The charts of the analysis forms on Qt Charts, drawn from a model in its current
// order (a grid's proxy: as sorted on screen), one point per row:
//   bars  - one bar per row, coloured in turn from ReportColors (entries 0 to 8, then
//           0 again), each with its value above it;
//   line  - one line through the rows, each point coloured in turn and labelled;
//   pie   - a flat pie, each slice labelled "name 12.50% total".
//
//   Chart1->showBars(grid->proxy(), cName, cAmount, "销售金额");
#include <QChartView>
#include <QColor>

class QAbstractItemModel;
class QAbstractSeries;

class ReportChart : public QChartView {
    Q_OBJECT
public:
    explicit ReportChart(QWidget *parent = nullptr);
    // Colour `i` of the chart colours, taken in turn.
    static QColor color(int i);

    void showBars(const QAbstractItemModel *model, int labelColumn, int valueColumn, const QString &title = {});
    void showLine(const QAbstractItemModel *model, int labelColumn, int valueColumn, const QString &title = {});
    void showPie(const QAbstractItemModel *model, int labelColumn, int valueColumn, const QString &title = {});
    void clearChart();

    // What was drawn, in drawing order (tests and the print of a chart).
    struct Point {
        QString label;
        double value = 0;
        QColor color;
        QString text; // the label shown at the point
    };
    // A line through points a caller made, each with its own label and colour.
    void showLinePoints(const QList<Point> &points, const QString &title = {});
    const QList<Point> &points() const { return m_points; }

private:
    void readPoints(const QAbstractItemModel *model, int labelColumn, int valueColumn);
    void reset(const QString &title);
    void addAxes(QAbstractSeries *series, const QStringList &categories);
    void drawLine();
    QList<Point> m_points;
};
