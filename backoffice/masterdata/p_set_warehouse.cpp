#include "backoffice/masterdata/p_set_warehouse.h"
#include "core/formkit/formguard.h"
#include "core/db/dberror.h"
#include "core/admin/dmservices.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "backoffice/masterdata/engine/warehouses.h"
#include "core/formkit/adminformkit.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include <QLineEdit>
#include <QPushButton>

KORVEX_REGISTER_FORM(TF_Set_WareHouse)

TF_Set_Ware_Add::TF_Set_Ware_Add(QWidget *parent) : TKvEditorDialog(parent)
{
    setFormName(QStringLiteral("F_Set_Ware_Add"));
    setWindowTitle(QStringLiteral("仓库设置"));
    setContinueBoxAvailable(false);
    Button1->setText(QStringLiteral("保存"));
    Button2->setText(QStringLiteral("退出"));
    AdvEdit1 = new QLineEdit(body());
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    bindColumn(AdvEdit1, QStringLiteral("WareBasic"), QStringLiteral("W_Name"));
    addField(QStringLiteral("仓库名称："), AdvEdit1);
    setEnterSaves(AdvEdit1);
    addCheck(AdvEdit1, QStringLiteral("仓库名称不能为空！"), [this] { return !AdvEdit1->text().trimmed().isEmpty(); });
}

void TF_Set_Ware_Add::SaveData()
{
    m_saved = Mode == 2 ? Warehouses::Rename(OldName, AdvEdit1->text()) : Warehouses::Add(AdvEdit1->text());
}

void TF_Set_Ware_Add::accept()
{
    Warehouses::ApplyToUserWares(Mode == 2 ? OldName : QString(), m_saved);
    TKvEditorDialog::accept();
}

TF_Set_WareHouse::TF_Set_WareHouse(QWidget *parent) : TKvListForm(parent)
{
    setObjectName(QStringLiteral("F_Set_WareHouse"));
    setCaption(QStringLiteral("仓库设置"));
    AdminForms::hideSearch(this);
    AdminForms::nameCommand(this, CmdAdd, QStringLiteral("SpeedButton5"), QStringLiteral("添加仓库(F2)"));
    AdminForms::nameCommand(this, CmdEdit, QStringLiteral("SpeedButton7"), QStringLiteral("修改仓库(F3)"));
    AdminForms::nameCommand(this, CmdDelete, QStringLiteral("SpeedButton8"), QStringLiteral("删除仓库(F4)"));
    AdminForms::nameCommand(this, CmdClose, QStringLiteral("SpeedButton13"), QStringLiteral("退出(Esc)"));
    setCommandVisible(CmdExport, false);
    setCommandVisible(CmdPrint, false);
    setKeyField(QStringLiteral("W_Name"));
    grid()->setColumns({KvGridColumn(QStringLiteral("id"), QStringLiteral("编号")).hidden(),
                        {QStringLiteral("W_Name"), QStringLiteral("仓库名称"), KvGridColumn::Text, 200}});
    Refresh();
}

void TF_Set_WareHouse::Refresh()
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select * from WareBasic order by id"));
    q.OpenQuery();
    grid()->model()->load(q);
}

void TF_Set_WareHouse::Add()
{
    TF_Set_Ware_Add d(this);
    d.Mode = 1;
    if (Modal::exec(&d) != QDialog::Accepted) return;
    setSavedKey(d.AdvEdit1->text().trimmed());
    Refresh();
}

void TF_Set_WareHouse::Edit()
{
    const QString name = grid()->currentValue(QStringLiteral("W_Name")).toString();
    if (grid()->currentRow() < 0) return;
    TF_Set_Ware_Add d(this);
    d.Mode = 2;
    d.setEditing(true);
    d.OldName = name;
    d.AdvEdit1->setText(name);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    setSavedKey(d.AdvEdit1->text().trimmed());
    Refresh();
}

void TF_Set_WareHouse::Delete()
{
    const QString id = grid()->currentValue(QStringLiteral("id")).toString();
    const QString name = grid()->currentValue(QStringLiteral("W_Name")).toString();
    if (deleteCurrent(QStringLiteral("是否要删除该仓库吗?"), [&] { Warehouses::CheckDeletable(name); },
                      [&] { Warehouses::Delete(id, name); }))
        Warehouses::ApplyToUserWares(name, QString());
}

void TF_Set_WareHouse::FormClose()
{
    FormGuard::run(this, [&] {
        DmServices::LoadUserWares();
    });
    TKvListForm::FormClose();
}
