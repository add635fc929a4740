#pragma once
// The report centre "报表中心" (TF_ReportBB, the main window's page F_ReportBB1): four
// groups of links (采购, 销售, 库存, 经营) to the query and analysis functions. A link
// does exactly what its target does, a menu item or a button of the main window or
// a hub: clicking it clicks the target (rights test, recently-used entry, tab or
// dialog are the target's). A link whose target is disabled is disabled.
#include <QWidget>
#include <functional>

class QAbstractButton;
class QGridLayout;
class QPushButton;

class TF_ReportBB : public QWidget {
    Q_OBJECT
public:
    // The link's target: a QAction (menu item) or a QAbstractButton, looked up when
    // needed (it may be built after the page).
    using Target = std::function<QObject *()>;
    explicit TF_ReportBB(QWidget *parent = nullptr);
    // A group headed `title` in column `column` of the panel.
    void addGroup(const QString &title, int column);
    QPushButton *addLink(const QString &caption, Target target);
    QPushButton *link(const QString &caption) const;
    // Enables each link as its target is enabled.
    void refresh();
    QWidget *RzPanel1;

private:
    QGridLayout *m_grid;
    int m_column = 0;
    QList<int> m_rows;
    QList<QPair<QPushButton *, Target>> m_links;
};
