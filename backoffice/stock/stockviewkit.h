#pragma once
// Small pieces the stock view forms share: a row of flat tool buttons and a grid's
// pop-up menu that ends with "设置显示列".
#include "backoffice/stock/engine/stockviews.h"
#include <QList>
#include <functional>

class QAction;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QComboBox;
class QLineEdit;
class QStatusBar;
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
// A right-aligned row of dialog buttons, each with its name and caption and none
// pressed by Enter unless the dialog makes it its default; `made` receives them in order.
struct Button {
    const char *name;
    const char *text;
};
QHBoxLayout *buttonRow(QWidget *owner, const QList<Button> &buttons, QList<QPushButton *> &made);
// The filter row of a list form: a caption and list AdvComboBox1, a caption and
// search box AdvEdit1, and "查询" BitBtn1. Changing the list, Enter in the box and the
// button all run `query`.
struct FilterRow {
    QHBoxLayout *layout;
    QComboBox *list;
    QLineEdit *text;
    QPushButton *query;
};
FilterRow filterRow(QWidget *owner, const char *listCaption, const char *textCaption, const std::function<void()> &query);
// The distribution (库存分布情况) of the warehouses `shown` into `grid`: its first page
// of `pageSize` rows, later pages as the grid scrolls, and the footers over the whole
// list. A failure of the query throws (DbError).
void loadDistribution(TKvGrid *grid, const QList<StockViews::Warehouse> &shown, const QString &text, int pageSize);
// The status bar that names the form's keys.
QStatusBar *keyBar(QWidget *owner, const char *keys);
}
