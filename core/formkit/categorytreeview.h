#pragma once
// Category trees (goods classes, customer types) in a QTreeWidget, kept in step
// with their table (core/categorytree.h). Each item carries its TTree_NodeDate in
// Qt::UserRole; its text is the trimmed name.
//
//   tree->clear();
//   LoadCategoryTree("0", nullptr, CategoryTree::LoadRows(CategoryTree::Table::PartClass), tree);
//   tree->expandItem(tree->topLevelItem(0));
#include "core/startup/categorytree.h"
#include <QStringList>
#include <QTreeWidget>

class QTreeWidget;
class QTreeWidgetItem;

TTree_NodeDate nodeData(const QTreeWidgetItem *item);

// Adds the subtree below `parentCode` under `parent` (top level when null), siblings
// in the order of the rows. Rows whose parent code names no node are not shown.
void LoadCategoryTree(const QString &parentCode, QTreeWidgetItem *parent, const QList<CategoryTree::Row> &rows,
                      QTreeWidget *tree);

// Add a top-level node / a node under `parent`, named "新类型", to the table and
// the view; the row is written first, so a failed insert leaves the view as it was.
// `newNode` receives the node. False when the table refused it.
bool AddCategoryRoot(const QString &table, QTreeWidget *tree, QTreeWidgetItem **newNode);
bool AddCategoryChild(const QString &table, const QString &parentCode, QTreeWidgetItem *parent, QTreeWidget *tree,
                      QTreeWidgetItem **newNode);
// Stores `newName` for the node's row (the view changes the text itself).
bool RenameCategoryNode(QTreeWidgetItem *node, QTreeWidget *tree, const QString &newName, const QString &table);
// Deletes the rows of every descendant of `node`, deepest first; the node's own row stays.
void DeleteCategorySubtree(const QString &table, QTreeWidgetItem *node);
void DeleteCategoryNode(const QString &table, int id);

// ",'code'" for every descendant of `node`, depth first, parent before children:
// with the node's own code in front it selects a class with all its sub-classes.
QString GetString(const QTreeWidgetItem *node);

// The class codes a report selects by for `node`: its descendants' codes, depth
// first, then its own; none for the top node ("所有类型", "所有客户") or no node.
// Reports bind the list as one array value (DMx::TextArray).
QStringList CategoryCodes(const QTreeWidgetItem *node);

// The class or customer-type tree panel of a report form: the whole tree of the
// table, the top node expanded and chosen; a click on a node emits nodeChosen.
class TKvClassTree : public QTreeWidget {
    Q_OBJECT
public:
    TKvClassTree(CategoryTree::Table table, QWidget *parent = nullptr);
    // CategoryCodes of the current node.
    QStringList chosenCodes() const;
    // The table's rows again (after the classes changed).
    void reload();
signals:
    void nodeChosen();
private:
    CategoryTree::Table m_table;
};
