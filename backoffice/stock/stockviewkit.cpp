#include "backoffice/stock/stockviewkit.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/p_settitle.h"
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace StockViewKit {

QHBoxLayout *toolRow(QWidget *owner, const QList<Command> &commands)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(2, 0, 2, 0);
    for (const Command &c : commands) {
        auto *b = new QToolButton(owner);
        b->setObjectName(QLatin1String(c.name));
        b->setText(QString::fromUtf8(c.text));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        QObject::connect(b, &QToolButton::clicked, owner, c.run);
        row->addWidget(b);
    }
    row->addStretch();
    return row;
}

QMenu *gridMenu(QWidget *owner, TKvGrid *grid, const QList<Command> &commands)
{
    auto *menu = new QMenu(owner);
    for (const Command &c : commands) {
        QAction *a = menu->addAction(QString::fromUtf8(c.text));
        a->setObjectName(QLatin1String(c.name));
        QObject::connect(a, &QAction::triggered, owner, c.run);
    }
    menu->addSeparator();
    QAction *columns = menu->addAction(QStringLiteral("设置显示列"));
    columns->setObjectName(QStringLiteral("N_Columns"));
    QObject::connect(columns, &QAction::triggered, owner, [grid, owner] { GridServices::SeTtitle(grid, owner); });
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid->view(), &QWidget::customContextMenuRequested, menu,
                     [grid, menu](const QPoint &p) { menu->popup(grid->view()->viewport()->mapToGlobal(p)); });
    return menu;
}
}
