#include "backoffice/masterdata/p_set_personnel.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/p_set_personneladd.h"
#include "backoffice/masterdata/p_ygtc.h"
#include "backoffice/masterdata/partnerforms.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

KORVEX_REGISTER_FORM(TF_Set_Personnel)

TF_Set_Personnel::TF_Set_Personnel(QWidget *parent) : TKvListForm(parent)
{
    setObjectName(QStringLiteral("F_Set_Personnel"));
    setCaption(QStringLiteral("员工设置"));
    setShowDisabledText(QStringLiteral("显示禁用员工"));
    setKeyField(QStringLiteral("Personnel_id"));
    PartnerForms::setUpPartnerList(this, QStringLiteral("员工"));
    SpeedButton6 = PartnerForms::addToolButton(this, "SpeedButton6", QStringLiteral("查询"));
    connect(SpeedButton6, &QPushButton::clicked, this, &TF_Set_Personnel::Refresh);
    SpeedButton9 = PartnerForms::addToolButton(this, "SpeedButton9", QStringLiteral("设置提成(F7)"));
    connect(SpeedButton9, &QPushButton::clicked, this, &TF_Set_Personnel::SetCommission);
    QAction *tc = popupMenu()->addAction(QStringLiteral("提成设置"));
    connect(tc, &QAction::triggered, this, &TF_Set_Personnel::SetCommission);
    N9 = popupMenu()->addAction(QStringLiteral("是否禁用"));
    N9->setObjectName(QStringLiteral("N9"));
    N9->setCheckable(true);
    connect(N9, &QAction::triggered, this, &TF_Set_Personnel::ToggleStop);
    connect(popupMenu(), &QMenu::aboutToShow, this,
            [this] { N9->setChecked(grid()->currentValue(QStringLiteral("Personnel_Stop")).toBool()); });
    grid()->setColumns({{QStringLiteral("Personnel_id"), QStringLiteral("员工编号"), KvGridColumn::Text, 90},
                        {QStringLiteral("Personnel_Name"), QStringLiteral("员工姓名"), KvGridColumn::Text, 120},
                        {QStringLiteral("Personnel_Section"), QStringLiteral("所在部门"), KvGridColumn::Text, 120},
                        {QStringLiteral("Personnel_Stop"), QStringLiteral("是否禁用"), KvGridColumn::Check, 60},
                        KvGridColumn(QStringLiteral("Chain_Name"), QStringLiteral("所属分店")).hidden(),
                        {QStringLiteral("Personnel_BZ"), QStringLiteral("备注"), KvGridColumn::Text, 160}});
    Refresh();
}

void TF_Set_Personnel::Refresh()
{
    FormGuard::run(this, [&] {
        PartnerForms::showStaff(grid(), Staff::Search(searchText(), showDisabled()));
    });
}

void TF_Set_Personnel::Add()
{
    TF_Set_PersonnelAdd d(this);
    PartnerForms::runEditor(this, d, [&d] { return d.savedCode(); });
}

void TF_Set_Personnel::Edit()
{
    const auto row = Staff::Find(grid()->currentValue(QStringLiteral("Personnel_id")).toString());
    if (!row) return;
    TF_Set_PersonnelAdd d(this);
    d.LoadRow(*row);
    PartnerForms::runEditor(this, d, [&d] { return d.savedCode(); });
}

void TF_Set_Personnel::Delete()
{
    const QString id = grid()->currentValue(QStringLiteral("Personnel_id")).toString();
    const QString name = grid()->currentValue(QStringLiteral("Personnel_Name")).toString();
    deleteCurrent(QStringLiteral("是否要删除该员工信息吗?"), [&] { Staff::CheckDeletable(name); }, [&] { Staff::Delete(id, name); });
}

void TF_Set_Personnel::ToggleStop()
{
    const QString id = grid()->currentValue(QStringLiteral("Personnel_id")).toString();
    if (grid()->currentRow() < 0) return;
    if (!FormGuard::run(this, [&] {
        Staff::ToggleStop(id);
    })) return;
    setSavedKey(id);
    Refresh();
}

void TF_Set_Personnel::SetCommission()
{
    const auto row = Staff::Find(grid()->currentValue(QStringLiteral("Personnel_id")).toString());
    if (!row) return;
    TF_ygtc d(this);
    d.LoadStaff(*row);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    setSavedKey(row->id);
    Refresh();
}

void TF_Set_Personnel::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F7 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        SetCommission();
        return;
    }
    TKvListForm::FormKeyDown(e);
}
