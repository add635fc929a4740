#include "backoffice/masterdata/p_selectyg.h"
#include "backoffice/masterdata/p_set_personneladd.h"
#include "backoffice/masterdata/partnerforms.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include <QLineEdit>

KORVEX_REGISTER_FORM(TF_SelectYG)

TF_SelectYG::TF_SelectYG(QWidget *parent)
    : TKvPickerDialog({QStringLiteral("F_SelectYG"), QStringLiteral("选择员工"), QStringLiteral("员工编号或名称："),
                       QStringLiteral("可以输入员工编号、名称或名称简拼查询。快捷键是：F2"),
                       QStringLiteral("  F2-输入员工编号 F3-查询 F4-选中 F5-新增 F6-修改 Esc-退出"), QStringLiteral("Personnel_id"),
                       10},
                      parent)
{
    grid()->setColumns({{QStringLiteral("Personnel_id"), QStringLiteral("员工编号"), KvGridColumn::Text, 90},
                        {QStringLiteral("Personnel_Name"), QStringLiteral("员工姓名"), KvGridColumn::Text, 120},
                        {QStringLiteral("Personnel_Section"), QStringLiteral("所在部门"), KvGridColumn::Text, 120},
                        {QStringLiteral("Personnel_Group"), QStringLiteral("班组"), KvGridColumn::Text, 100},
                        {QStringLiteral("Personnel_BZ"), QStringLiteral("备注"), KvGridColumn::Text, 160}});
    resize(620, 420);
}

std::optional<StaffRow> TF_SelectYG::choose(QWidget *parent, const QString &preset)
{
    TF_SelectYG d(parent);
    d.AdvEdit1->setText(preset);
    d.SpeedButton6Click();
    if (Modal::exec(&d) != QDialog::Accepted) return std::nullopt;
    return d.current();
}

std::optional<StaffRow> TF_SelectYG::current() const
{
    if (grid()->currentRow() < 0) return std::nullopt;
    return Staff::Find(grid()->currentValue(QStringLiteral("Personnel_id")).toString());
}

int TF_SelectYG::search(const QString &text)
{
    const QString t = text.trimmed();
    grid()->model()->loadPaged([t](TMyADOQuery &q, const QVariant &after, int limit) { Staff::OpenPage(q, t, false, after, limit); },
                               QStringLiteral("Personnel_id"));
    if (grid()->rowCount() > 0) grid()->setCurrentRow(grid()->sourceRow(0));
    return grid()->rowCount();
}

QString TF_SelectYG::addRecord()
{
    TF_Set_PersonnelAdd d(this);
    d.setContinueBoxAvailable(false);
    return Modal::exec(&d) == QDialog::Accepted ? d.savedCode() : QString();
}

QString TF_SelectYG::editCurrent()
{
    const auto row = current();
    if (!row) return {};
    const auto fresh = Staff::Find(row->id);
    TF_Set_PersonnelAdd d(this);
    d.LoadRow(fresh.value_or(*row));
    return Modal::exec(&d) == QDialog::Accepted ? d.savedCode() : QString();
}
