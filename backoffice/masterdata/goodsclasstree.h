#pragma once
// A category tree as the lists show it: the goods classes (Part_Class) of the goods
// list and editor, the customer types (Customer_Type) of the customer list; with
// the three operations both offer: add a child, rename in place, delete. The root
// is neither renamed nor deleted, nor is a node that records still name.
#include <QObject>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class QMenu;

class GoodsClassTree : public QObject {
    Q_OBJECT
public:
    // What differs between the trees.
    struct Kind {
        QString table;        // the tree's table
        QString usedSql;      // "select exists(...)" of records naming the node's code :v0
        QString usedText;     // the refusal when records name it
        QString mainTreeName; // the main window's copy of the tree
    };
    static Kind goodsClasses();
    static Kind customerTypes();
    // Fills `tree` from the table, first node expanded, and takes charge of its
    // in-place renaming.
    explicit GoodsClassTree(QTreeWidget *tree, Kind kind = goodsClasses());
    QTreeWidget *tree() const { return m_tree; }
    void reload();
    // The menu "增加子类型", "修改类型", "删除类型".
    QMenu *createMenu(QWidget *parent);
    // Copies the tree into the main window's goods class tree, so other forms see
    // the classes changed here.
    void copyToMainWindow() const;
    static bool isRoot(const QTreeWidgetItem *item);

public slots:
    void AddChild();
    void Rename();
    void Delete();

signals:
    void classDeleted();

private:
    void itemRenamed(QTreeWidgetItem *item, int column);
    QTreeWidget *m_tree;
    Kind m_kind;
    bool m_loading = false;
};
