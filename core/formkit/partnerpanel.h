#pragma once
// The partner list panel of a query form's "往来单位：" edit: a list of suppliers,
// customers and members (PartnerList) with "选中" and "取消", lying over the result
// area while it shows.
//   - the edit's button lists every active partner and shows the panel;
//   - Up and Down in the edit move the list's current row while the panel shows;
//   - Enter in the edit while the panel shows searches the list: no row gives the
//     focus back to the edit, one row is chosen, several put the focus on the list;
//   - Enter while the panel is hidden runs the query when the edit is empty, else
//     searches: one row is chosen, otherwise the panel shows (also when empty);
//   - Esc closes the panel only (the focus back in the edit);
//   - choosing ("选中", double click or Enter on the list) puts the row's name into the
//     edit, hides the panel, runs the query and gives the focus back to the edit.
#include "core/db/partnerlist.h"
#include "core/formkit/kvgrid.h"
#include <QWidget>

class QLineEdit;
class QPushButton;

class TKvPartnerPanel : public QWidget {
    Q_OBJECT
public:
    TKvPartnerPanel(const PartnerList::Config &config, QLineEdit *edit, QWidget *area);
    // The list's columns: the five-column union by default, a kind's own when a form
    // lists one kind (fields bh, mc, lx, dh, dz, jc, lxr).
    void setColumns(const QList<KvGridColumn> &columns);
    TKvGrid *list() const { return DBGridEh9; }
    QLineEdit *edit() const { return m_edit; }
    // Lists the partners matching `text` (all for an empty text); the number of rows.
    int search(const QString &text);
    void showPanel();
    void hidePanel();
    void choose();

    TKvGrid *DBGridEh9;
    QPushButton *BitBtn5; // 选中
    QPushButton *BitBtn6; // 取消

signals:
    // The edit holds a chosen partner, or Enter on an empty edit: run the query.
    void queryRequested();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    PartnerList::Config m_config;
    QLineEdit *m_edit;
    QWidget *m_area;
};
