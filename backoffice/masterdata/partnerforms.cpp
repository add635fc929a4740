#include "backoffice/masterdata/partnerforms.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/kvgrid.h"
#include <QTreeWidget>

namespace PartnerForms {

void loadCustomerTypes(QTreeWidget *tree)
{
    tree->clear();
    try {
        LoadCategoryTree(QStringLiteral("0"), nullptr, CategoryTree::LoadRows(CategoryTree::Table::CustomerType), tree);
    } catch (const DbError &e) {
        Msg::error(e.message());
    }
    if (tree->topLevelItemCount() > 0) tree->expandItem(tree->topLevelItem(0));
}

QStringList typeCodesOf(const QTreeWidgetItem *node)
{
    const TTree_NodeDate d = nodeData(node);
    if (!node || d.Child_Num == QLatin1String("00000001")) return {};
    return QStringList{d.Child_Num} + DMx::ClassCodes(GetString(node));
}

QVariant partnerField(const PartnerRow &r, const QString &f)
{
    const QString k = f.toLower();
    if (k == u"c_id" || k == u"provide_id") return r.id;
    if (k == u"c_name" || k == u"provide_name") return r.name;
    if (k == u"c_nameshort" || k == u"provide_nameshort") return r.shortName;
    if (k == u"c_linkman" || k == u"provide_linkman") return r.linkman;
    if (k == u"c_tel" || k == u"provide_tel") return r.tel;
    if (k == u"c_address" || k == u"provide_address") return r.address;
    if (k == u"c_bz" || k == u"provide_bz") return r.remark;
    if (k == u"c_stop" || k == u"provide_stop") return r.stopped;
    if (k == u"mr") return r.isDefault;
    if (k == u"c_money" || k == u"provide_money") return r.balance.toVariant();
    if (k == u"customer_qcje" || k == u"provide_qcje") return r.opening.toVariant();
    if (k == u"notename") return r.typeName;
    if (k == u"c_type") return r.type;
    if (k == u"c_personnel_name") return r.salesman;
    if (k == u"mrsjbz") return r.priceLevelText;
    if (k == u"mrsj") return r.priceLevel;
    if (k == u"xszk") return r.discount.toVariant();
    if (k == u"carno") return r.carNo;
    return {};
}

QVariant staffField(const StaffRow &r, const QString &f)
{
    const QString k = f.toLower();
    if (k == u"personnel_id") return r.id;
    if (k == u"personnel_name") return r.name;
    if (k == u"personnel_nameshort") return r.shortName;
    if (k == u"personnel_section") return r.section;
    if (k == u"personnel_group") return r.group;
    if (k == u"personnel_bz") return r.remark;
    if (k == u"personnel_stop") return r.stopped;
    if (k == u"chain_name") return r.chainName;
    return {};
}

namespace {
template <typename Row, typename Field> void show(TKvGrid *grid, const QList<Row> &rows, Field field)
{
    const auto &cols = grid->model()->columns();
    QVector<QVector<QVariant>> data;
    data.reserve(rows.size());
    for (const Row &r : rows) {
        QVector<QVariant> line;
        line.reserve(cols.size());
        for (const KvGridColumn &c : cols) line << field(r, c.field);
        data << line;
    }
    grid->model()->setRows(data);
}
}

void showPartners(TKvGrid *grid, const QList<PartnerRow> &rows) { show(grid, rows, partnerField); }
void showStaff(TKvGrid *grid, const QList<StaffRow> &rows) { show(grid, rows, staffField); }
}
