#include "core/forms/p_set_use.h"
#include <QLineEdit>
#include "core/db/dberror.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/admin/operators.h"
#include "core/admin/rights.h"
#include "core/formkit/adminformkit.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/forms/p_set_use_qx.h"
#include "core/forms/p_set_useadd.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

KORVEX_REGISTER_FORM(TF_Set_Use)

TF_Set_Use::TF_Set_Use(QWidget *parent) : TKvListForm(parent)
{
    setObjectName(QStringLiteral("F_Set_Use"));
    setCaption(QStringLiteral("操作员设置"));
    AdminForms::hideSearch(this);
    AdminForms::nameCommand(this, CmdAdd, QStringLiteral("SpeedButton5"), QStringLiteral("添加(F2)"));
    AdminForms::nameCommand(this, CmdEdit, QStringLiteral("SpeedButton7"), QStringLiteral("修改(F3)"));
    AdminForms::nameCommand(this, CmdDelete, QStringLiteral("SpeedButton8"), QStringLiteral("删除(F4)"));
    AdminForms::nameCommand(this, CmdClose, QStringLiteral("SpeedButton1"), QStringLiteral("退出(Esc)"));
    setCommandVisible(CmdExport, false);
    setCommandVisible(CmdPrint, false);
    SpeedButton13 = new QToolButton(toolRow());
    SpeedButton13->setObjectName(QStringLiteral("SpeedButton13"));
    SpeedButton13->setText(QStringLiteral("授权(F5)"));
    SpeedButton13->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    SpeedButton13->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SpeedButton13->setAutoRaise(true);
    SpeedButton13->setFocusPolicy(Qt::NoFocus);
    static_cast<QHBoxLayout *>(toolRow()->layout())->insertWidget(3, SpeedButton13);
    connect(SpeedButton13, &QToolButton::clicked, this, &TF_Set_Use::Grant);
    // the list never loads the password column
    setKeyField(QStringLiteral("U_Name"));
    grid()->setColumns({KvGridColumn(QStringLiteral("id"), QStringLiteral("编号")).hidden(),
                        {QStringLiteral("U_Name"), QStringLiteral("操作员名称"), KvGridColumn::Text, 160},
                        {QStringLiteral("U_Ht"), QStringLiteral("后台权限"), KvGridColumn::Check, 80},
                        {QStringLiteral("U_Qt"), QStringLiteral("前台权限"), KvGridColumn::Check, 80}});
    Refresh();
}

QString TF_Set_Use::currentId() const { return grid()->currentValue(QStringLiteral("id")).toString(); }

void TF_Set_Use::Refresh()
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select id,U_Name,U_Ht,U_Qt from Users order by id"));
    q.OpenQuery();
    grid()->model()->load(q);
}

void TF_Set_Use::Add()
{
    TF_Set_UseAdd d(this);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    setSavedKey(d.AdvEdit1->text().trimmed());
    Refresh();
}

void TF_Set_Use::Edit()
{
    const QString id = currentId();
    if (id.isEmpty()) return;
    TF_Set_UseAdd d(this);
    d.LoadOperator(id);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    setSavedKey(d.AdvEdit1->text().trimmed());
    Refresh();
}

void TF_Set_Use::Delete()
{
    const QString id = currentId();
    if (id.isEmpty()) return;
    deleteCurrent(QStringLiteral("是否要删除该操作员?"),
                  [&] {
                      if (grid()->currentValue(QStringLiteral("U_Name")).toString() == Rights::AdminName)
                          throw Refusal(QStringLiteral("admin为系统管理员不能删除！"));
                  },
                  [&] { Operators::Delete(id); });
}

void TF_Set_Use::Grant()
{
    const QString id = currentId();
    if (id.isEmpty()) return;
    if (grid()->currentValue(QStringLiteral("U_Name")).toString() == Rights::AdminName) {
        Msg::information(QStringLiteral("admin为系统管理员，已有所有权限，不能授权了！"));
        return;
    }
    TF_Set_Use_qx d(this);
    d.LoadOperator(id);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    Refresh();
    grid()->locate(QStringLiteral("id"), id);
}

void TF_Set_Use::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        Grant();
        return;
    }
    TKvListForm::FormKeyDown(e);
}
