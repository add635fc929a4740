#include "backoffice/masterdata/p_selectkh.h"
#include "backoffice/masterdata/p_set_customeradd.h"
#include "backoffice/masterdata/partnerforms.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTreeWidget>

KORVEX_REGISTER_FORM(TF_SelectKh)

TF_SelectKh::TF_SelectKh(QWidget *parent)
    : TKvPickerDialog({QStringLiteral("F_SelectKh"), QStringLiteral("选择客户"), QStringLiteral("客户编号或名称："),
                       QStringLiteral("可以输入客户编号、名称或名称简拼查询。快捷键是：F2"),
                       QStringLiteral("  F2-输入客户编号 F3-查询 F4-选中 F5-新增 F6-修改 Esc-退出"), QStringLiteral("C_ID"), 8},
                      parent)
{
    RzTreeView1 = new QTreeWidget(this);
    RzTreeView1->setObjectName(QStringLiteral("RzTreeView1"));
    RzTreeView1->setHeaderHidden(true);
    RzTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RzTreeView1->setMaximumWidth(180);
    RzTreeView1->installEventFilter(this);
    body()->insertWidget(0, RzTreeView1);
    connect(RzTreeView1, &QTreeWidget::itemClicked, this, [this] { RzTreeView1Click(); });
    PartnerForms::loadCustomerTypes(RzTreeView1);
    grid()->setColumns({{QStringLiteral("C_ID"), QStringLiteral("客户编号"), KvGridColumn::Text, 80},
                        {QStringLiteral("C_Name"), QStringLiteral("客户名称"), KvGridColumn::Text, 150},
                        {QStringLiteral("NoteName"), QStringLiteral("客户类型"), KvGridColumn::Text, 80},
                        {QStringLiteral("C_Linkman"), QStringLiteral("联系人"), KvGridColumn::Text, 70},
                        {QStringLiteral("C_Tel"), QStringLiteral("联系电话"), KvGridColumn::Text, 100},
                        {QStringLiteral("C_Personnel_Name"), QStringLiteral("业务员"), KvGridColumn::Text, 70},
                        {QStringLiteral("C_Address"), QStringLiteral("联系地址"), KvGridColumn::Text, 150},
                        {QStringLiteral("mrsjbz"), QStringLiteral("默认售价"), KvGridColumn::Text, 80},
                        {QStringLiteral("C_BZ"), QStringLiteral("备注"), KvGridColumn::Text, 100}});
}

std::optional<PartnerRow> TF_SelectKh::choose(QWidget *parent, const QString &preset, bool withCarNumber)
{
    TF_SelectKh d(parent);
    if (withCarNumber) d.addCarNumberColumn();
    d.AdvEdit1->setText(preset);
    d.SpeedButton6Click();
    if (Modal::exec(&d) != QDialog::Accepted) return std::nullopt;
    return d.current();
}

void TF_SelectKh::addCarNumberColumn()
{
    QList<KvGridColumn> cols = grid()->model()->columns();
    if (grid()->model()->columnOf(QStringLiteral("CarNO")) >= 0) return;
    cols.insert(std::min<qsizetype>(6, cols.size()), KvGridColumn(QStringLiteral("CarNO"), QStringLiteral("车牌号码"), KvGridColumn::Text, 105));
    grid()->setColumns(cols);
}

std::optional<PartnerRow> TF_SelectKh::current() const
{
    if (grid()->currentRow() < 0) return std::nullopt;
    return PartnerStore::customers().Find(grid()->currentValue(QStringLiteral("C_ID")).toString());
}

int TF_SelectKh::showPage(const QString &text, const QStringList &types)
{
    const PartnerStore store = PartnerStore::customers();
    const bool cars = grid()->model()->columnOf(QStringLiteral("CarNO")) >= 0;
    grid()->model()->loadPaged([store, text, types, cars](TMyADOQuery &q, const QVariant &after, int limit) {
        store.OpenPage(q, text, false, types, after, limit, cars);
    }, QStringLiteral("C_ID"));
    if (grid()->rowCount() > 0) grid()->setCurrentRow(grid()->sourceRow(0));
    return grid()->rowCount();
}

int TF_SelectKh::search(const QString &text) { return showPage(text.trimmed().isEmpty() ? QString() : text, {}); }

void TF_SelectKh::RzTreeView1Click()
{
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    if (!node) return;
    const QStringList codes = PartnerForms::typeCodesOf(node);
    runQuery([this, codes] { return showPage(QString(), codes); });
}

QString TF_SelectKh::addRecord()
{
    TF_Set_CustomerAdd d(this);
    d.setContinueBoxAvailable(false);
    return Modal::exec(&d) == QDialog::Accepted ? d.savedCode() : QString();
}

QString TF_SelectKh::editCurrent()
{
    const auto row = current();
    if (!row) return {};
    // the row as it stands now, not as it was listed
    const auto fresh = PartnerStore::customers().Find(row->id);
    TF_Set_CustomerAdd d(this);
    d.LoadRow(fresh.value_or(*row));
    return Modal::exec(&d) == QDialog::Accepted ? d.savedCode() : QString();
}
