#include "backoffice/masterdata/p_set_settlement.h"
#include "core/db/dberror.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "backoffice/masterdata/engine/settlements.h"
#include "core/formkit/adminformkit.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/waitcursor.h"
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

KORVEX_REGISTER_FORM(TF_Set_Settlement)

TF_Set_SettlementAdd::TF_Set_SettlementAdd(QWidget *parent) : TKvEditorDialog(parent)
{
    setFormName(QStringLiteral("F_Set_SettlementAdd"));
    setWindowTitle(QStringLiteral("付款方式"));
    setContinueBoxAvailable(false);
    Button1->setText(QStringLiteral("保存"));
    Button2->setText(QStringLiteral("退出"));
    AdvEdit1 = new QLineEdit(body());
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    bindColumn(AdvEdit1, QStringLiteral("Settlement"), QStringLiteral("Settlement"));
    AdvEdit2 = new TMoneyEdit(body());
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setText(QStringLiteral("0.00"));
    addField(QStringLiteral("付款方式："), AdvEdit1);
    addField(QStringLiteral("期初金额："), AdvEdit2);
    setEnterSaves(AdvEdit2);
    addCheck(AdvEdit1, QStringLiteral("付款方式不能为空！"), [this] { return !AdvEdit1->text().trimmed().isEmpty(); });
}

void TF_Set_SettlementAdd::SaveData()
{
    m_saved = FormMode == 2 ? Settlements::Change(OldName, AdvEdit1->text(), AdvEdit2->value())
                            : Settlements::Add(AdvEdit1->text(), AdvEdit2->value());
}

TF_Set_Settlement::TF_Set_Settlement(QWidget *parent) : TKvListForm(parent)
{
    setObjectName(QStringLiteral("F_Set_Settlement"));
    setCaption(QStringLiteral("付款方式(现金银行)设置"));
    AdminForms::hideSearch(this);
    AdminForms::nameCommand(this, CmdAdd, QStringLiteral("SpeedButton5"), QStringLiteral("添加"));
    AdminForms::nameCommand(this, CmdEdit, QStringLiteral("SpeedButton7"), QStringLiteral("修改"));
    AdminForms::nameCommand(this, CmdDelete, QStringLiteral("SpeedButton8"), QStringLiteral("删除"));
    AdminForms::nameCommand(this, CmdClose, QStringLiteral("SpeedButton13"), QStringLiteral("退出"));
    button(CmdAdd)->setToolTip(QStringLiteral("快捷键是：F2"));
    button(CmdEdit)->setToolTip(QStringLiteral("快捷键是：F3"));
    button(CmdDelete)->setToolTip(QStringLiteral("快捷键是：F4"));
    button(CmdClose)->setToolTip(QStringLiteral("快捷键是：Esc"));
    setCommandVisible(CmdExport, false);
    setCommandVisible(CmdPrint, false);
    setKeyField(QStringLiteral("Settlement"));
    grid()->setColumns({{QStringLiteral("Settlement"), QStringLiteral("付款方式"), KvGridColumn::Text, 180},
                        KvGridColumn(QStringLiteral("S_Money"), QStringLiteral("期初金额"), KvGridColumn::Money, 120).withSum()});
    auto *status = new QLabel(QStringLiteral("  F2-添加 F3-修改 F4-删除 Esc-退出"), this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    layout()->addWidget(status);
    Refresh();
}

void TF_Set_Settlement::Refresh()
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select * from Settlement"));
    q.OpenQuery();
    grid()->model()->load(q);
}

void TF_Set_Settlement::Add()
{
    TF_Set_SettlementAdd d(this);
    d.FormMode = 1;
    if (Modal::exec(&d) != QDialog::Accepted) return;
    setSavedKey(d.AdvEdit1->text().trimmed());
    Refresh();
}

void TF_Set_Settlement::Edit()
{
    if (grid()->currentRow() < 0) return;
    const QString name = grid()->currentValue(QStringLiteral("Settlement")).toString();
    TF_Set_SettlementAdd d(this);
    {
        WaitCursor wait;
        d.FormMode = 2;
        d.setEditing(true);
        d.OldName = name;
        d.AdvEdit1->setText(name);
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select S_Money from Settlement where Settlement=:v0"));
        q.setParam(0, name);
        q.OpenQuery();
        d.AdvEdit2->setValue(q.IsEmpty() ? Currency() : q.Fields(0).AsCurrency());
        // the opening amount changes only while no stock document uses the account
        d.AdvEdit2->setEnabled(Settlements::UsageCount(name) == 0);
    }
    if (Modal::exec(&d) != QDialog::Accepted) return;
    setSavedKey(d.AdvEdit1->text().trimmed());
    Refresh();
}

void TF_Set_Settlement::Delete()
{
    const QString name = grid()->currentValue(QStringLiteral("Settlement")).toString();
    deleteCurrent(QStringLiteral("是否要删除该付款方式吗?"), [&] { Settlements::CheckDeletable(name); },
                  [&] { Settlements::Delete(name); });
}
