#pragma once
// The goods class or customer type choice of a report's filter band: an edit showing
// the chosen node's name ("所有类型" / "所有客户" at first) whose button opens a panel
// with the whole tree and "确定" / "取消" over the report's result area. "确定" or a
// double click on a node takes the node: its name goes into the edit, its codes (its
// descendants' then its own; none for the top node) into codes(), the panel hides and
// chosen() is emitted. The codes reach the statements as one bound array.
#include "core/formkit/categorytreeview.h"
#include <QFrame>

class QLineEdit;
class QPushButton;

class TTreeChoice : public QFrame {
    Q_OBJECT
public:
    // `edit` gets the panel's button; the panel lies over `area` while it shows.
    TTreeChoice(CategoryTree::Table table, QLineEdit *edit, QWidget *area);
    QStringList codes() const { return m_codes; }
    TKvClassTree *tree() const { return m_tree; }
    QLineEdit *edit() const { return m_edit; }
    void showPanel();
    // Takes the tree's current node (nothing when none is current).
    void choose();

    QPushButton *BitBtn1; // 确定
    QPushButton *BitBtn2; // 取消

signals:
    void chosen();

private:
    TKvClassTree *m_tree;
    QLineEdit *m_edit;
    QWidget *m_area;
    QStringList m_codes;
};
