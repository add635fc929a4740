#include "core/formkit/categorytreeview.h"
#include "core/db/dberror.h"
#include <QTreeWidget>
#include <stdexcept>

namespace {
CategoryTree::Table tableOrThrow(const QString &name)
{
    auto t = CategoryTree::tableFromName(name);
    if (!t) throw DbError(QStringLiteral("不是类别表：") + name);
    return *t;
}

QTreeWidgetItem *makeItem(const TTree_NodeDate &d)
{
    auto *item = new QTreeWidgetItem(QStringList{d.NoteName});
    item->setData(0, Qt::UserRole, QVariant::fromValue(d));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

bool addNode(const QString &table, const QString &fatherNum, QTreeWidgetItem *parent, QTreeWidget *tree,
             QTreeWidgetItem **newNode)
{
    if (newNode) *newNode = nullptr;
    auto t = CategoryTree::tableFromName(table);
    if (!t) return false;
    try {
        const TTree_NodeDate d = CategoryTree::AddCategory(*t, fatherNum);
        QTreeWidgetItem *item = makeItem(d);
        if (parent) parent->addChild(item);
        else tree->addTopLevelItem(item);
        if (newNode) *newNode = item;
        return true;
    } catch (const DbError &) {
        return false;
    }
}
}

TTree_NodeDate nodeData(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).value<TTree_NodeDate>() : TTree_NodeDate{};
}

void LoadCategoryTree(const QString &parentCode, QTreeWidgetItem *parent, const QList<CategoryTree::Row> &rows,
                      QTreeWidget *tree)
{
    const bool repaint = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    // Children by parent code, built once; the recursion then walks the map.
    QMultiHash<QString, int> byParent;
    for (int i = int(rows.size()) - 1; i >= 0; --i) byParent.insert(rows[i].Father_Num, i);
    std::function<void(const QString &, QTreeWidgetItem *, int)> load = [&](const QString &code, QTreeWidgetItem *under, int depth) {
        if (depth > 64) return; // a cycle in the table's codes
        for (int i : byParent.values(code)) {
            QTreeWidgetItem *item = makeItem(rows[i].node);
            if (under) under->addChild(item);
            else tree->addTopLevelItem(item);
            load(rows[i].node.Child_Num, item, depth + 1);
        }
    };
    load(parentCode.trimmed(), parent, 0);
    tree->setUpdatesEnabled(repaint);
}

bool AddCategoryRoot(const QString &table, QTreeWidget *tree, QTreeWidgetItem **newNode)
{
    return addNode(table, QStringLiteral("0"), nullptr, tree, newNode);
}

bool AddCategoryChild(const QString &table, const QString &parentCode, QTreeWidgetItem *parent, QTreeWidget *tree,
                      QTreeWidgetItem **newNode)
{
    return addNode(table, parentCode, parent, tree, newNode);
}

bool RenameCategoryNode(QTreeWidgetItem *node, QTreeWidget *, const QString &newName, const QString &table)
{
    auto t = CategoryTree::tableFromName(table);
    if (!t || !node) return false;
    return CategoryTree::RenameCategory(*t, nodeData(node).ID, newName);
}

void DeleteCategorySubtree(const QString &table, QTreeWidgetItem *node)
{
    if (!node) return;
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem *child = node->child(i);
        DeleteCategorySubtree(table, child);
        DeleteCategoryNode(table, nodeData(child).ID);
    }
}

void DeleteCategoryNode(const QString &table, int id) { CategoryTree::DeleteCategoryNode(tableOrThrow(table), id); }

QString GetString(const QTreeWidgetItem *node)
{
    QString s;
    if (!node) return s;
    for (int i = 0; i < node->childCount(); ++i) {
        const QTreeWidgetItem *child = node->child(i);
        s += QStringLiteral(",'") + nodeData(child).Child_Num + u'\'';
        s += GetString(child);
    }
    return s;
}

namespace {
void collectCodes(const QTreeWidgetItem *node, QStringList &out)
{
    for (int i = 0; i < node->childCount(); ++i) {
        out << nodeData(node->child(i)).Child_Num;
        collectCodes(node->child(i), out);
    }
}
}

QStringList CategoryCodes(const QTreeWidgetItem *node)
{
    QStringList out;
    if (!node || !node->parent()) return out;
    collectCodes(node, out);
    out << nodeData(node).Child_Num;
    return out;
}

TKvClassTree::TKvClassTree(CategoryTree::Table table, QWidget *parent) : QTreeWidget(parent), m_table(table)
{
    setObjectName(QStringLiteral("RzTreeView1"));
    setHeaderHidden(true);
    connect(this, &QTreeWidget::itemClicked, this, [this] { emit nodeChosen(); });
    reload();
}

void TKvClassTree::reload()
{
    clear();
    LoadCategoryTree(QStringLiteral("0"), nullptr, CategoryTree::LoadRows(m_table), this);
    if (topLevelItemCount() > 0) {
        expandItem(topLevelItem(0));
        setCurrentItem(topLevelItem(0));
    }
}

QStringList TKvClassTree::chosenCodes() const { return CategoryCodes(currentItem()); }
