#pragma once
// Parts of a form that each hold a grid, stacked over each other: a splitter the
// user can move, inside a scroll area. Every grid in the parts keeps at least `rows`
// rows; on a low screen the stack scrolls instead of squeezing a grid to two rows,
// and a control that gets the focus is scrolled into view together with its part
// where the part fits.
//
//   layout->addWidget(GridStack::stack({GroupBox1, GroupBox2}), 1);
#include <QList>

class QScrollArea;
class QSplitter;
class QWidget;

namespace GridStack {
QScrollArea *stack(const QList<QWidget *> &parts, const QList<int> &stretch = {}, int rows = 5);
// The splitter inside a stack.
QSplitter *splitterOf(QScrollArea *stack);
}
