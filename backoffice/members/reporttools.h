#pragma once
// Small pieces the member report forms share: their tool buttons and the phones of
// a grid's rows handed to the SMS form.
#include <QStyle>
#include <QString>

class QHBoxLayout;
class QToolButton;
class QWidget;
class TKvGrid;

namespace ReportTools {
// A flat tool button with its icon and text, added to `row`; never takes the focus.
QToolButton *toolButton(QWidget *parent, QHBoxLayout *row, const char *name, const char *text, QStyle::StandardPixmap icon);
// The non-empty values of `field` over every row of the grid, as stored, one per line.
QString phonesOf(const TKvGrid &grid, const QString &field);
}
