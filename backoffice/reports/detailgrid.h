#pragma once
// A lower grid that follows the current row of an upper grid (the lines of the chosen
// document, goods item or cashier): whenever the upper grid's current row changes, the
// caption shows the row's key and the loader reads the lower grid for it; no current
// row empties both. A key already shown is not read again until reset().
#include <QObject>
#include <QString>
#include <functional>

class QLabel;
class QWidget;
class TKvGrid;

class DetailGrid : public QObject {
    Q_OBJECT
public:
    using Loader = std::function<void(TKvGrid *lower, const QString &key)>;
    DetailGrid(TKvGrid *upper, const QString &keyField, TKvGrid *lower, QLabel *caption, Loader load, QObject *parent);
    // Shows the lines of the upper grid's current row (database errors are shown).
    void refresh();
    // The upper grid was read anew: its current row's lines are read again.
    void reset() { m_shown.clear(); }
    // The page holding both grids: the upper one, then "<caption><key>   <title>" and
    // the lower one, split so the user can move the border.
    QWidget *page(const QString &keyCaption, const QString &title) const;

private:
    TKvGrid *m_upper, *m_lower;
    QString m_field;
    QLabel *m_caption;
    Loader m_load;
    QString m_shown;
};
