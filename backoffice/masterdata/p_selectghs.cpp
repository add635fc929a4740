#include "backoffice/masterdata/p_selectghs.h"
#include "backoffice/masterdata/p_set_provideadd.h"
#include "backoffice/masterdata/partnerforms.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include <QLineEdit>

KORVEX_REGISTER_FORM(TF_SelectGhs)

TF_SelectGhs::TF_SelectGhs(QWidget *parent)
    : TKvPickerDialog({QStringLiteral("F_SelectGhs"), QStringLiteral("选择供货商"), QStringLiteral("供货商编号或名称："),
                       QStringLiteral("可以输入供货商编号、名称或名称简拼查询。快捷键是：F2"),
                       QStringLiteral("  F2-输入供货商编号 F3-查询 F4-选中 F5-新增 F6-修改 Esc-退出"), QStringLiteral("Provide_id"),
                       7},
                      parent)
{
    grid()->setColumns({{QStringLiteral("Provide_id"), QStringLiteral("供货商编号"), KvGridColumn::Text, 90},
                        {QStringLiteral("Provide_Name"), QStringLiteral("供货商名称"), KvGridColumn::Text, 180},
                        {QStringLiteral("Provide_Linkman"), QStringLiteral("联系人"), KvGridColumn::Text, 80},
                        {QStringLiteral("Provide_Tel"), QStringLiteral("联系电话"), KvGridColumn::Text, 110},
                        {QStringLiteral("Provide_Address"), QStringLiteral("联系地址"), KvGridColumn::Text, 160},
                        {QStringLiteral("Provide_BZ"), QStringLiteral("备注"), KvGridColumn::Text, 100}});
}

std::optional<PartnerRow> TF_SelectGhs::choose(QWidget *parent, const QString &preset)
{
    TF_SelectGhs d(parent);
    d.AdvEdit1->setText(preset);
    d.SpeedButton6Click();
    if (Modal::exec(&d) != QDialog::Accepted) return std::nullopt;
    return d.current();
}

std::optional<PartnerRow> TF_SelectGhs::current() const
{
    if (grid()->currentRow() < 0) return std::nullopt;
    return PartnerStore::suppliers().Find(grid()->currentValue(QStringLiteral("Provide_id")).toString());
}

int TF_SelectGhs::search(const QString &text)
{
    const PartnerStore store = PartnerStore::suppliers();
    const QString t = text.trimmed().isEmpty() ? QString() : text;
    grid()->model()->loadPaged([store, t](TMyADOQuery &q, const QVariant &after, int limit) {
        store.OpenPage(q, t, false, {}, after, limit);
    }, QStringLiteral("Provide_id"));
    if (grid()->rowCount() > 0) grid()->setCurrentRow(grid()->sourceRow(0));
    return grid()->rowCount();
}

QString TF_SelectGhs::addRecord()
{
    TF_Set_ProvideAdd d(this);
    d.setContinueBoxAvailable(false);
    return Modal::exec(&d) == QDialog::Accepted ? d.savedCode() : QString();
}

QString TF_SelectGhs::editCurrent()
{
    const auto row = current();
    if (!row) return {};
    const auto fresh = PartnerStore::suppliers().Find(row->id);
    TF_Set_ProvideAdd d(this);
    d.LoadRow(fresh.value_or(*row));
    return Modal::exec(&d) == QDialog::Accepted ? d.savedCode() : QString();
}
