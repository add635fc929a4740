#pragma once
// The designer's page: the bands of a template stacked under each other, each under
// a caption strip, with their objects painted by the report engine's own painter
// (what is shown is what prints). Selects, moves and resizes objects with the
// mouse; lengths snap to the millimetre grid when snapping is on.
#include "core/report/reportmodel.h"
#include <QWidget>

class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    struct Selection {
        int band = -1; // -1: the page itself
        int item = -1; // -1: the band itself
        bool operator==(const Selection &) const = default;
    };
    explicit DesignCanvas(QWidget *parent = nullptr);

    void setTemplate(const Report::Template *t); // not owned; repaint after changes
    void setSelection(Selection s);
    Selection selection() const { return m_sel; }
    void setSnap(bool on) { m_snap = on; }
    bool snap() const { return m_snap; }
    double pxPerMm() const { return m_k; }
    void setPxPerMm(double k);
    // Top of band `b`'s area in millimetres from the top of the canvas.
    double bandTop(int b) const;
    // Widget position of an object's top-left corner (tests, hints).
    QPoint itemPos(int band, int item) const;
    static constexpr double CaptionMm = 4.0;
    static constexpr double Grid = 1.0;
    double snapped(double mm) const;

    QSize sizeHint() const override;

signals:
    void selectionChanged();
    // Called before the first change of a drag, so the owner can keep an undo step.
    void aboutToChange();
    // The object was moved or resized by the mouse.
    void changed();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QRectF itemRectPx(int band, int item) const;
    Selection hit(const QPointF &p, bool *onHandle) const;
    const Report::Template *m_t = nullptr;
    Report::Template *mutableTemplate() const { return const_cast<Report::Template *>(m_t); }
    Selection m_sel;
    double m_k = 4.0;
    bool m_snap = true;
    enum Drag { None, Move, Resize } m_drag = None;
    QPointF m_pressPx;
    QRectF m_startRect;
    bool m_dragChanged = false;
};
