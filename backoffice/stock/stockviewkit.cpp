#include "backoffice/stock/stockviewkit.h"
#include "core/db/myadoquery.h"
#include "core/formkit/gridmodel.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/p_settitle.h"
#include <QAction>
#include <QHBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QPushButton>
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

QHBoxLayout *buttonRow(QWidget *owner, const QList<Button> &buttons, QList<QPushButton *> &made)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const Button &b : buttons) {
        auto *p = new QPushButton(QString::fromUtf8(b.text), owner);
        p->setObjectName(QLatin1String(b.name));
        p->setAutoDefault(false);
        row->addWidget(p);
        made << p;
    }
    return row;
}

FilterRow filterRow(QWidget *owner, const char *listCaption, const char *textCaption, const std::function<void()> &query)
{
    FilterRow r;
    r.layout = new QHBoxLayout;
    r.list = new QComboBox(owner);
    r.list->setObjectName(QStringLiteral("AdvComboBox1"));
    r.list->setMinimumWidth(120);
    r.text = new QLineEdit(owner);
    r.text->setObjectName(QStringLiteral("AdvEdit1"));
    r.text->setMinimumWidth(160);
    r.query = new QPushButton(QStringLiteral("查询"), owner);
    r.query->setObjectName(QStringLiteral("BitBtn1"));
    r.query->setAutoDefault(false);
    r.layout->addWidget(new QLabel(QString::fromUtf8(listCaption), owner));
    r.layout->addWidget(r.list);
    r.layout->addWidget(new QLabel(QString::fromUtf8(textCaption), owner));
    r.layout->addWidget(r.text);
    r.layout->addWidget(r.query);
    r.layout->addStretch();
    QObject::connect(r.query, &QPushButton::clicked, owner, query);
    QObject::connect(r.list, &QComboBox::currentIndexChanged, owner, query);
    QObject::connect(r.text, &QLineEdit::returnPressed, owner, query);
    return r;
}

QStatusBar *keyBar(QWidget *owner, const char *keys)
{
    auto *bar = new QStatusBar(owner);
    bar->setSizeGripEnabled(false);
    bar->showMessage(QString::fromUtf8(keys));
    return bar;
}

void loadDistribution(TKvGrid *grid, const QList<StockViews::Warehouse> &shown, const QString &text, int pageSize)
{
    grid->model()->loadPaged([shown, text](TMyADOQuery &q, const QVariant &after, int limit) {
        StockViews::Distribution(q, shown, text, after, limit);
    }, QStringLiteral("P_ID"), pageSize);
    const StockViews::DistributionSums t = StockViews::DistributionTotals(shown, text);
    grid->setFooterTotals(t.count, {{QStringLiteral("sl"), t.quantity}, {QStringLiteral("cbzj"), t.cost},
                                    {QStringLiteral("xszj"), t.retail}});
}
}
