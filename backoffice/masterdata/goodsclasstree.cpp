#include "backoffice/masterdata/goodsclasstree.h"
#include "core/formkit/formguard.h"
#include "core/base/codes.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/categorytreeview.h"
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTreeWidget>

namespace {
const QString InfoTitle = QStringLiteral("信息提示");

void cloneInto(QTreeWidget *to, const QTreeWidget *from)
{
    to->clear();
    for (int i = 0; i < from->topLevelItemCount(); ++i) to->addTopLevelItem(from->topLevelItem(i)->clone());
    if (to->topLevelItemCount() > 0) to->expandItem(to->topLevelItem(0));
}
}

GoodsClassTree::Kind GoodsClassTree::goodsClasses()
{
    return {QStringLiteral("Part_Class"), QStringLiteral("select exists(select 1 from PartBasic where P_Specifications=:v0)"),
            QStringLiteral("该类型下有商品，不能删除！"), QStringLiteral("RzTreeView1")};
}

GoodsClassTree::Kind GoodsClassTree::customerTypes()
{
    return {QStringLiteral("Customer_Type"), QStringLiteral("select exists(select 1 from CustomerBasic where C_Type=:v0)"),
            QStringLiteral("该类型下有客户，不能删除！"), QStringLiteral("RzTreeView2")};
}

GoodsClassTree::GoodsClassTree(QTreeWidget *tree, Kind kind) : QObject(tree), m_tree(tree), m_kind(std::move(kind))
{
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_tree, &QTreeWidget::itemChanged, this, &GoodsClassTree::itemRenamed);
    reload();
}

void GoodsClassTree::reload()
{
    m_loading = true;
    m_tree->clear();
    FormGuard::run(m_tree, [&] {
        LoadCategoryTree(QStringLiteral("0"), nullptr, CategoryTree::LoadRows(CategoryTree::tableFromName(m_kind.table).value_or(CategoryTree::Table::PartClass)), m_tree);
    });
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) (*it)->setFlags((*it)->flags() | Qt::ItemIsEditable);
    if (m_tree->topLevelItemCount() > 0) m_tree->expandItem(m_tree->topLevelItem(0));
    m_loading = false;
}

QMenu *GoodsClassTree::createMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->addAction(QStringLiteral("增加子类型"), this, &GoodsClassTree::AddChild);
    menu->addAction(QStringLiteral("修改类型"), this, &GoodsClassTree::Rename);
    menu->addAction(QStringLiteral("删除类型"), this, &GoodsClassTree::Delete);
    return menu;
}

bool GoodsClassTree::isRoot(const QTreeWidgetItem *item)
{
    return item && nodeData(item).Child_Num == Codes::Fixed::TreeRoot;
}

void GoodsClassTree::AddChild()
{
    if (m_tree->topLevelItemCount() == 0) {
        Msg::information(QStringLiteral("请先添加根类型!"), InfoTitle);
        return;
    }
    QTreeWidgetItem *parent = m_tree->currentItem() ? m_tree->currentItem() : m_tree->topLevelItem(0);
    QTreeWidgetItem *node = nullptr;
    m_loading = true;
    const bool ok = AddCategoryChild(m_kind.table, nodeData(parent).Child_Num, parent, m_tree, &node);
    m_loading = false;
    if (!ok || !node) {
        Msg::error(QStringLiteral("添加类型失败!"), InfoTitle);
        return;
    }
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    m_tree->expandItem(parent);
    m_tree->setCurrentItem(node);
    m_tree->editItem(node, 0);
}

void GoodsClassTree::Rename()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node || isRoot(node)) return;
    m_tree->editItem(node, 0);
}

void GoodsClassTree::itemRenamed(QTreeWidgetItem *item, int)
{
    if (m_loading) return;
    const TTree_NodeDate d = nodeData(item);
    const QString name = item->text(0).trimmed();
    if (name == d.NoteName) return;
    m_loading = true;
    if (isRoot(item)) {
        item->setText(0, d.NoteName);
    } else if (RenameCategoryNode(item, m_tree, name, m_kind.table)) {
        TTree_NodeDate nd = d;
        nd.NoteName = name;
        item->setData(0, Qt::UserRole, QVariant::fromValue(nd));
        item->setText(0, name);
    } else {
        item->setText(0, d.NoteName);
        Msg::error(QStringLiteral("修改类型失败!"), InfoTitle);
    }
    m_loading = false;
}

void GoodsClassTree::Delete()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node) return;
    if (!Msg::question(QStringLiteral("是否要删除该类型?"))) return;
    if (node->childCount() > 0) {
        Msg::information(QStringLiteral("该类型下有子类型不能删除!"), InfoTitle);
        return;
    }
    if (isRoot(node)) {
        Msg::information(QStringLiteral("该类型不能删除!"), InfoTitle);
        return;
    }
    try {
        TMyADOQuery q;
        q.SQL.Add(m_kind.usedSql);
        q.setParam(0, nodeData(node).Child_Num);
        q.OpenQuery();
        if (q.Fields(0).AsBoolean()) {
            Msg::information(m_kind.usedText);
            return;
        }
        DeleteCategorySubtree(m_kind.table, node);
        DeleteCategoryNode(m_kind.table, nodeData(node).ID);
    } catch (const DbError &e) {
        Msg::error(e.message());
        return;
    }
    delete node;
    emit classDeleted();
}

void GoodsClassTree::copyToMainWindow() const
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *main = qobject_cast<QMainWindow *>(w);
        if (!main) continue;
        if (auto *t = main->findChild<QTreeWidget *>(m_kind.mainTreeName, Qt::FindDirectChildrenOnly)) cloneInto(t, m_tree);
    }
}
