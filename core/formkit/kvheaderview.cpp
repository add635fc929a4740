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

void TKvHeaderView::setSortMarkers(const QList<QPair<int, Qt::SortOrder>> &keys)
{
    m_marks = keys;
    viewport()->update();
}

void TKvHeaderView::paintMarker(QPainter *painter, const QRect &rect, int logical) const
{
    for (int k = 0; k < m_marks.size(); ++k) {
        if (m_marks[k].first != logical) continue;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const int s = qMax(4, fontMetrics().height() / 3);
        const QPoint c(rect.right() - s - 3, rect.center().y());
        QPolygon tri;
        if (m_marks[k].second == Qt::AscendingOrder) tri << QPoint(c.x() - s, c.y() + s / 2) << QPoint(c.x() + s, c.y() + s / 2) << QPoint(c.x(), c.y() - s / 2 - 1);
        else tri << QPoint(c.x() - s, c.y() - s / 2) << QPoint(c.x() + s, c.y() - s / 2) << QPoint(c.x(), c.y() + s / 2 + 1);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0x3A, 0x5F, 0x95));
        painter->drawPolygon(tri);
        if (m_marks.size() > 1) {
            QFont f = font();
            f.setPointSizeF(f.pointSizeF() * 0.75);
            painter->setFont(f);
            painter->setPen(QColor(0x3A, 0x5F, 0x95));
            painter->drawText(QRect(c.x() - 3 * s - 2, rect.top(), 2 * s, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                              QString::number(k + 1));
        }
        painter->restore();
        return;
    }
}

void TKvHeaderView::paintSection(QPainter *painter, const QRect &rect, int logical) const
{
    const QString band = bandOf(logical);
    if (!hasBands()) {
        QHeaderView::paintSection(painter, rect, logical);
        paintMarker(painter, rect, logical);
        return;
    }
    const int half = rect.height() / 2;
    QRect lower(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
    if (band.isEmpty()) {
        QHeaderView::paintSection(painter, rect, logical);
        paintMarker(painter, rect, logical);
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
    paintMarker(painter, lower, logical);
    painter->restore();
}
