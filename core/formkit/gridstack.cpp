#include "core/formkit/gridstack.h"
#include "core/formkit/kvgrid.h"
#include <QApplication>
#include <QScrollArea>
#include <QSplitter>

namespace GridStack {
QScrollArea *stack(const QList<QWidget *> &parts, const QList<int> &stretch, int rows)
{
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("GridStack"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto *split = new QSplitter(Qt::Vertical);
    split->setChildrenCollapsible(false);
    for (int i = 0; i < parts.size(); ++i) {
        QWidget *p = parts[i];
        if (auto *g = qobject_cast<TKvGrid *>(p)) g->setMinimumVisibleRows(rows);
        for (TKvGrid *g : p->findChildren<TKvGrid *>()) g->setMinimumVisibleRows(rows);
        split->addWidget(p);
        split->setStretchFactor(i, stretch.value(i, 1));
    }
    area->setWidget(split);
    // a control that gets the focus (F3 into the lower list's barcode box) is scrolled into
    // view with its part where the part fits, so the list under the box shows too
    QObject::connect(qApp, &QApplication::focusChanged, area, [area, split](QWidget *, QWidget *now) {
        if (!now || !area->widget() || !area->widget()->isAncestorOf(now)) return;
        for (int i = 0; i < split->count(); ++i)
            if (split->widget(i)->isAncestorOf(now)) {
                area->ensureWidgetVisible(split->widget(i), 0, 0);
                break;
            }
        area->ensureWidgetVisible(now, 0, 0);
    });
    return area;
}

QSplitter *splitterOf(QScrollArea *stack) { return qobject_cast<QSplitter *>(stack->widget()); }
}
