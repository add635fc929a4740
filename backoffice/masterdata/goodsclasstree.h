#pragma once
// The goods class tree (Part_Class) as the goods list and the goods editor show
// it, with the three class operations both offer: add a child class, rename in
// place, delete. The root class "所有类型" is neither renamed nor deleted.
#include <QObject>

class QTreeWidget;
class QTreeWidgetItem;
class QMenu;

class GoodsClassTree : public QObject {
    Q_OBJECT
public:
    // Fills `tree` from the table, first node expanded, and takes charge of its
    // in-place renaming.
    explicit GoodsClassTree(QTreeWidget *tree);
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
    bool m_loading = false;
};
