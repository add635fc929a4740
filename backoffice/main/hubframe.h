#pragma once
// A hub page of the main window's first page (purchasing, sales, stock, members,
// money, settings ...): a panel of large picture buttons (RzPanel1) and a column
// of links (RzPanel2). The main window connects the buttons to its functions.
#include <QWidget>

class QToolButton;
class QGridLayout;
class QVBoxLayout;

class THubFrame : public QWidget {
    Q_OBJECT
public:
    THubFrame(const QString &name, const QString &title, const QString &subtitle, QWidget *parent = nullptr);
    // A large picture button with a caption; `glyph` is drawn on the tile.
    QToolButton *addButton(const QString &name, const QString &caption, const QString &glyph, const QColor &color);
    // A link in the link panel.
    QToolButton *addLink(const QString &name, const QString &caption);
    // The next button starts a new row of the panel.
    void newRow();
    QToolButton *button(const QString &name) const;
    QWidget *RzPanel1;
    QWidget *RzPanel2;
    // A square tile icon: rounded gradient in `color` with `glyph` in white.
    static QIcon tileIcon(const QString &glyph, const QColor &color, int size = 64);
private:
    QGridLayout *m_grid;
    QVBoxLayout *m_links;
    int m_count = 0;
};
