#include "core/formkit/kvheaderview.h"
#include "core/formkit/gridmodel.h"
#include <QAbstractProxyModel>
#include <QPainter>
#include <QStyleOptionHeader>

TKvHeaderView::TKvHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(true);
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

QString TKvHeaderView::bandOf(int logical) const
{
    auto *m = qobject_cast<const TKvGridModel *>(model());
    if (!m) {
        // behind a proxy: the proxy passes columns through unchanged
        if (auto *p = qobject_cast<const QAbstractProxyModel *>(model())) m = qobject_cast<const TKvGridModel *>(p->sourceModel());
    }
    if (!m || logical < 0 || logical >= m->columns().size()) return {};
    return m->column(logical).band;
}

bool TKvHeaderView::hasBands() const
{
    for (int i = 0; i < count(); ++i)
        if (!bandOf(i).isEmpty()) return true;
    return false;
}

QSize TKvHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize s = QHeaderView::sectionSizeFromContents(logicalIndex);
    const int line = fontMetrics().height() + 8;
    s.setHeight(hasBands() ? 2 * line : line);
    return s;
}

void TKvHeaderView::paintSection(QPainter *painter, const QRect &rect, int logical) const
{
    const QString band = bandOf(logical);
    if (!hasBands()) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    const int half = rect.height() / 2;
    QRect lower(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    if (band.isEmpty()) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    // Upper half: the band, painted over the span of adjacent sections of the same band.
    int vis = visualIndex(logical), first = vis, last = vis;
    while (first > 0 && !isSectionHidden(logicalIndex(first - 1)) && bandOf(logicalIndex(first - 1)) == band) --first;
    while (last < count() - 1 && !isSectionHidden(logicalIndex(last + 1)) && bandOf(logicalIndex(last + 1)) == band) ++last;
    const int x0 = sectionViewportPosition(logicalIndex(first));
    const int x1 = sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
    QRect upper(x0, rect.top(), x1 - x0, half);

    painter->save();
    painter->setClipRect(rect);
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = upper;
    opt.section = logical;
    opt.text = band;
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();

    painter->save();
    painter->setClipRect(lower);
    QHeaderView::paintSection(painter, lower, logical);
    painter->restore();
}
