#include "core/reportdesign/designcanvas.h"
#include "core/report/reportlayout.h"
#include "core/report/reportpaint.h"
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

using namespace Report;

namespace {
// What a barcode shows while designing: its text when it holds no placeholder,
// else a sample value of its kind.
QString sampleValue(const Item &it)
{
    if (!it.text.contains(u'[')) return it.text;
    if (it.kind == ItemKind::QRCode) return it.text;
    return it.symbology.compare(QLatin1String("ean13"), Qt::CaseInsensitive) == 0 ? QStringLiteral("690123456789")
                                                                                   : QStringLiteral("SAMPLE01");
}
const char *bandCaption(BandKind k)
{
    switch (k) {
    case BandKind::Title: return "报表标题";
    case BandKind::PageHeader: return "页眉";
    case BandKind::ColumnHeader: return "栏目标题";
    case BandKind::Data: return "数据";
    case BandKind::Footer: return "数据合计";
    case BandKind::Summary: return "报表合计";
    case BandKind::PageFooter: return "页脚";
    }
    return "";
}
}

DesignCanvas::DesignCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DesignCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(true);
}

void DesignCanvas::setTemplate(const Template *t)
{
    m_t = t;
    m_sel = {};
    updateGeometry();
    update();
}

void DesignCanvas::setSelection(Selection s)
{
    if (s == m_sel) return;
    m_sel = s;
    update();
    emit selectionChanged();
}

void DesignCanvas::setPxPerMm(double k)
{
    m_k = k;
    updateGeometry();
    update();
}

double DesignCanvas::snapped(double mm) const { return m_snap ? std::round(mm / Grid) * Grid : std::round(mm * 10) / 10; }

double DesignCanvas::bandTop(int b) const
{
    double y = m_t ? m_t->marginTop : 0;
    for (int i = 0; m_t && i <= b && i < m_t->bands.size(); ++i) {
        y += CaptionMm;
        if (i < b) y += m_t->bands.at(i).height;
    }
    return y;
}

QSize DesignCanvas::sizeHint() const
{
    if (!m_t) return {400, 400};
    const double h = bandTop(int(m_t->bands.size())) + m_t->marginBottom;
    return QSize(int(m_t->pageWidth * m_k) + 2, int(h * m_k) + 2);
}

QRectF DesignCanvas::itemRectPx(int band, int item) const
{
    const Item &it = m_t->bands.at(band).items.at(item);
    const QRectF mm = it.rect.translated(m_t->marginLeft, bandTop(band));
    return QRectF(mm.x() * m_k, mm.y() * m_k, mm.width() * m_k, mm.height() * m_k);
}

QPoint DesignCanvas::itemPos(int band, int item) const { return itemRectPx(band, item).topLeft().toPoint(); }

void DesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xd0, 0xd0, 0xd0));
    if (!m_t) return;
    const QSize s = sizeHint();
    p.fillRect(QRect(0, 0, s.width() - 2, s.height() - 2), Qt::white);
    // grid dots every 5 mm
    p.setPen(QColor(0xe0, 0xe0, 0xe0));
    for (double x = 0; x < m_t->pageWidth; x += 5)
        p.drawLine(QPointF(x * m_k, 0), QPointF(x * m_k, s.height() - 2));
    // bands: caption strip and area
    Document doc;
    doc.pageWidth = m_t->pageWidth;
    doc.pageHeight = bandTop(int(m_t->bands.size())) + m_t->marginBottom;
    Page page;
    for (int b = 0; b < m_t->bands.size(); ++b) {
        const Band &band = m_t->bands.at(b);
        const double top = bandTop(b);
        const QRectF cap(0, (top - CaptionMm) * m_k, m_t->pageWidth * m_k, CaptionMm * m_k);
        const bool bandSelected = m_sel.band == b && m_sel.item < 0;
        p.fillRect(cap, bandSelected ? QColor(0x9c, 0xc3, 0xe6) : QColor(0xee, 0xee, 0xee));
        p.setPen(Qt::darkGray);
        QString caption = QString::fromUtf8(bandCaption(band.kind));
        if (!band.dataset.isEmpty()) caption += QStringLiteral("：") + band.dataset;
        p.drawText(cap.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
        p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DashLine));
        p.drawRect(QRectF(m_t->marginLeft * m_k, top * m_k,
                          (m_t->isLabelSheet() ? m_t->labelWidth() : m_t->contentWidth()) * m_k, band.height * m_k));
        for (const Item &it : band.items) {
            PlacedItem pi;
            pi.item = it;
            pi.item.rect.translate(m_t->marginLeft, top);
            if (it.kind == ItemKind::Text) pi.segments = {Segment{Segment::Text, it.text}};
            else if (it.kind == ItemKind::Money) pi.value = it.text;
            else if (it.kind == ItemKind::Barcode || it.kind == ItemKind::QRCode) pi.value = sampleValue(it);
            else if (it.kind == ItemKind::Picture && !it.file.isEmpty()) pi.image = QImage(m_t->folder + u'/' + it.file);
            page.items << pi;
        }
    }
    doc.pages << page;
    paintPage(p, doc, 0, m_k);
    // outlines of pictures (often empty while designing) and the selection
    for (int b = 0; b < m_t->bands.size(); ++b)
        for (int i = 0; i < m_t->bands.at(b).items.size(); ++i) {
            const QRectF r = itemRectPx(b, i);
            if (m_sel.band == b && m_sel.item == i) {
                p.setPen(QPen(QColor(0, 0x66, 0xcc), 1, Qt::DashLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
                p.fillRect(QRectF(r.right() - 3, r.bottom() - 3, 6, 6), QColor(0, 0x66, 0xcc));
            } else if (m_t->bands.at(b).items.at(i).kind == ItemKind::Picture) {
                p.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
                p.drawRect(r);
            }
        }
}

DesignCanvas::Selection DesignCanvas::hit(const QPointF &pos, bool *onHandle) const
{
    *onHandle = false;
    if (!m_t) return {};
    for (int b = int(m_t->bands.size()) - 1; b >= 0; --b) {
        const auto &items = m_t->bands.at(b).items;
        for (int i = int(items.size()) - 1; i >= 0; --i) {
            const QRectF r = itemRectPx(b, i);
            const QRectF handle(r.right() - 4, r.bottom() - 4, 8, 8);
            if (m_sel.band == b && m_sel.item == i && handle.contains(pos)) {
                *onHandle = true;
                return {b, i};
            }
            if (r.adjusted(-2, -2, 2, 2).contains(pos)) return {b, i};
        }
    }
    for (int b = 0; b < m_t->bands.size(); ++b) {
        const double top = bandTop(b);
        if (pos.y() >= (top - CaptionMm) * m_k && pos.y() < (top + m_t->bands.at(b).height) * m_k) return {b, -1};
    }
    return {};
}

void DesignCanvas::mousePressEvent(QMouseEvent *e)
{
    setFocus();
    bool onHandle = false;
    const Selection s = hit(e->position(), &onHandle);
    setSelection(s);
    m_drag = None;
    if (e->button() == Qt::LeftButton && s.item >= 0) {
        m_drag = onHandle ? Resize : Move;
        m_pressPx = e->position();
        m_startRect = m_t->bands.at(s.band).items.at(s.item).rect;
        m_dragChanged = false;
    }
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *e)
{
    if (m_drag == None || m_sel.item < 0) return;
    const QPointF d = (e->position() - m_pressPx) / m_k;
    QRectF r = m_startRect;
    if (m_drag == Move) r.moveTopLeft(QPointF(snapped(r.x() + d.x()), snapped(r.y() + d.y())));
    else {
        r.setWidth(std::max(0.0, snapped(r.width() + d.x())));
        r.setHeight(std::max(0.0, snapped(r.height() + d.y())));
    }
    if (r == m_t->bands.at(m_sel.band).items.at(m_sel.item).rect) return;
    if (!m_dragChanged) {
        // the owner records the state before the drag (the template is unchanged
        // until now); the item is looked up after that copy so the change detaches
        emit aboutToChange();
        m_dragChanged = true;
    }
    mutableTemplate()->bands[m_sel.band].items[m_sel.item].rect = r;
    update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *)
{
    if (m_drag != None && m_dragChanged) emit changed();
    m_drag = None;
}
