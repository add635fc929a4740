#pragma once
// Column header with two-level titles: columns whose KvGridColumn::band is set show
// the band above their own title, merged across adjacent columns of the same band.
#include <QHeaderView>

class TKvHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit TKvHeaderView(QWidget *parent = nullptr);
    // True when any column of the model has a band (the header is then two lines high).
    bool hasBands() const;
    // The sort markers: a triangle per sorted column (up ascending, down descending),
    // with the key's rank when several columns sort together.
    void setSortMarkers(const QList<QPair<int, Qt::SortOrder>> &keys);
    const QList<QPair<int, Qt::SortOrder>> &sortMarkers() const { return m_marks; }
protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
private:
    QString bandOf(int logical) const;
    void paintMarker(QPainter *painter, const QRect &rect, int logical) const;
    QList<QPair<int, Qt::SortOrder>> m_marks;
};
