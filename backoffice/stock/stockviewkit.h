#pragma once
// Small pieces the stock view forms share: a row of flat tool buttons and a grid's
// pop-up menu that ends with "设置显示列".
#include <QList>
#include <functional>

class QAction;
class QHBoxLayout;
class QMenu;
class QWidget;
class TKvGrid;

namespace StockViewKit {
struct Command {
    const char *name;
    const char *text;
    std::function<void()> run;
};
// The buttons in a row; each gets its name, text and action, and no focus.
QHBoxLayout *toolRow(QWidget *owner, const QList<Command> &commands);
// The grid's pop-up menu: the commands, a separator and "设置显示列" (the grid's
// column chooser), shown on a right click in the grid.
QMenu *gridMenu(QWidget *owner, TKvGrid *grid, const QList<Command> &commands);
}
