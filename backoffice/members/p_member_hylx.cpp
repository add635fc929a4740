#include "backoffice/members/p_member_hylx.h"
#include "backoffice/members/p_m_typebasic.h"
#include "core/formkit/adminformkit.h"
#include "core/formkit/functionregistry.h"
#include <QKeyEvent>
#include <QToolButton>

KORVEX_REGISTER_FORM(TF_member_hylx)

TF_member_hylx::TF_member_hylx(QWidget *parent) : TKvListForm(parent)
{
    setObjectName(QStringLiteral("F_member_hylx"));
    setCaption(QStringLiteral("会员类型设置"));
    AdminForms::hideSearch(this);
    AdminForms::nameCommand(this, CmdAdd, QStringLiteral("Button1"), QStringLiteral("添加"));
    AdminForms::nameCommand(this, CmdEdit, QStringLiteral("Button2"), QStringLiteral("修改"));
    AdminForms::nameCommand(this, CmdDelete, QStringLiteral("Button3"), QStringLiteral("删除"));
    AdminForms::nameCommand(this, CmdClose, QStringLiteral("Button4"), QStringLiteral("退出"));
    // the commands have no function keys here: Tab reaches each button, Space presses it
    for (Command c : {CmdAdd, CmdEdit, CmdDelete, CmdClose}) button(c)->setFocusPolicy(Qt::StrongFocus);
    setCommandVisible(CmdExport, false);
    setCommandVisible(CmdPrint, false);
    setKeyField(QStringLiteral("M_T_Name"));
    MemberTypes::setColumns(grid());
    Refresh();
}

void TF_member_hylx::Refresh() { MemberTypes::load(grid()); }

void TF_member_hylx::Add()
{
    const QString name = MemberTypes::add(this);
    if (name.isEmpty()) return;
    setSavedKey(name);
    Refresh();
}

void TF_member_hylx::Edit()
{
    const QString name = MemberTypes::edit(this, grid());
    if (name.isEmpty()) return;
    setSavedKey(name);
    Refresh();
}

void TF_member_hylx::Delete()
{
    if (MemberTypes::remove(this, grid())) Refresh();
}

void TF_member_hylx::FormKeyDown(QKeyEvent *e)
{
    // the commands are buttons only: no function keys
    if (e->key() == Qt::Key_Escape) TKvForm::FormKeyDown(e);
}
