#include "backoffice/masterdata/partnerforms.h"
#include "core/formkit/formguard.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/kvgrid.h"
#include <QTreeWidget>
#include "core/formkit/adminformkit.h"
#include "core/formkit/listform.h"
#include "core/formkit/editordialog.h"
#include "core/formkit/modal.h"
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>

namespace PartnerForms {

void loadCustomerTypes(QTreeWidget *tree)
{
    tree->clear();
    FormGuard::run(tree, [&] {
        LoadCategoryTree(QStringLiteral("0"), nullptr, CategoryTree::LoadRows(CategoryTree::Table::CustomerType), tree);
    });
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

namespace PartnerForms {
void setUpPartnerList(TKvListForm *form, const QString &word)
{
    const bool staff = word == QLatin1String("员工");
    AdminForms::nameCommand(form, TKvListForm::CmdAdd, QStringLiteral("SpeedButton1"), (staff ? QStringLiteral("添加员工") : QStringLiteral("添加")) + QStringLiteral("(F2)"));
    AdminForms::nameCommand(form, TKvListForm::CmdEdit, QStringLiteral("SpeedButton2"), (staff ? QStringLiteral("修改员工") : QStringLiteral("修改")) + QStringLiteral("(F3)"));
    AdminForms::nameCommand(form, TKvListForm::CmdDelete, QStringLiteral("SpeedButton3"), (staff ? QStringLiteral("删除员工") : QStringLiteral("删除")) + QStringLiteral("(F4)"));
    AdminForms::nameCommand(form, TKvListForm::CmdExport, QStringLiteral("SpeedButton4"), (staff ? QStringLiteral("导出员工") : QStringLiteral("导出")) + QStringLiteral("(F5)"));
    AdminForms::nameCommand(form, TKvListForm::CmdPrint, QStringLiteral("SpeedButton5"), QStringLiteral("打印(F6)"));
    AdminForms::nameCommand(form, TKvListForm::CmdClose, QStringLiteral("SpeedButton7"), QStringLiteral("退出(Esc)"));
    for (QLabel *l : form->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("查询：")) l->setText(word + QStringLiteral("编号或名称："));
    form->searchBox()->setPlaceholderText(QString());
    // the grid menu: the commands first, then the kit's items
    QMenu *menu = form->popupMenu();
    QAction *first = menu->actions().value(0);
    struct Item { QString text; void (TKvListForm::*slot)(); };
    const Item items[] = {{QStringLiteral("添加") + word, &TKvListForm::Add}, {QStringLiteral("修改") + word, &TKvListForm::Edit},
                          {QStringLiteral("删除") + word, &TKvListForm::Delete}, {QStringLiteral("导    出"), &TKvListForm::Export},
                          {QStringLiteral("打    印"), &TKvListForm::Print}};
    for (const Item &it : items) {
        auto *a = new QAction(it.text, menu);
        QObject::connect(a, &QAction::triggered, form, [form, it] {
            const bool needsRow = it.slot == &TKvListForm::Edit || it.slot == &TKvListForm::Delete;
            if (needsRow && form->grid()->rowCount() == 0) return;
            (form->*it.slot)();
        });
        menu->insertAction(first, a);
    }
    menu->insertSeparator(first);
}

QPushButton *addToolButton(TKvListForm *form, const char *name, const QString &text)
{
    QWidget *row = form->button(TKvListForm::CmdAdd)->parentWidget();
    auto *h = qobject_cast<QHBoxLayout *>(row->layout());
    auto *b = new QPushButton(text, row);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    // before the stretch that ends the row
    int at = h->count();
    for (int i = h->count() - 1; i >= 0; --i)
        if (h->itemAt(i)->spacerItem()) { at = i; break; }
    h->insertWidget(at, b);
    return b;
}

void runEditor(TKvListForm *list, TKvEditorDialog &editor, const std::function<QString()> &savedCode)
{
    // every save shows in the list at once, the saved record current, also while the
    // list was still empty and when the editor is left with Esc afterwards
    QObject::connect(&editor, &TKvEditorDialog::savedForNext, list, [list, savedCode] {
        const QString code = savedCode();
        list->Refresh();
        list->grid()->locate(list->keyField(), code);
    });
    if (Modal::exec(&editor) != QDialog::Accepted) return;
    list->setSavedKey(savedCode());
    list->Refresh();
}

void putBesideGrid(TKvListForm *form, QWidget *left)
{
    auto *v = qobject_cast<QBoxLayout *>(form->layout());
    TKvGrid *g = form->grid();
    const int at = v->indexOf(g);
    v->removeWidget(g);
    auto *split = new QSplitter(Qt::Horizontal, form);
    split->addWidget(left);
    split->addWidget(g);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 800});
    v->insertWidget(at, split, 1);
}
}
