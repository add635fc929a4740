#include "core/forms/p_chain.h"
#include "core/admin/branches.h"
#include "core/db/dberror.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/formkit/adminformkit.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include <QCheckBox>
#include <QLineEdit>

KORVEX_REGISTER_FORM(TF_Chain)

TF_ChainAdd::TF_ChainAdd(QWidget *parent) : TKvEditorDialog(parent)
{
    setFormName(QStringLiteral("F_ChainAdd"));
    setWindowTitle(QStringLiteral("添加分店"));
    QLineEdit **edits[] = {&AdvEdit1, &AdvEdit2, &AdvEdit3, &AdvEdit4, &AdvEdit5};
    const char *captions[] = {"分店编号：", "分店名称：", "联系电话：", "联系地址：", "备注信息："};
    const char *columns[] = {"Chain_id", "Chain_Name", "Chain_Tel", "Chain_Address", "Chain_bz"};
    for (int i = 0; i < 5; ++i) {
        *edits[i] = new QLineEdit(body());
        (*edits[i])->setObjectName(QStringLiteral("AdvEdit%1").arg(i + 1));
        bindColumn(*edits[i], QStringLiteral("Chain"), QLatin1String(columns[i]));
        addField(QString::fromUtf8(captions[i]), *edits[i]);
    }
    CheckBox1 = new QCheckBox(QStringLiteral("是否停止使用"), body());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    addField(QString(), CheckBox1);
    setTabOrder(AdvEdit5, CheckBox1);
    setEnterSaves(AdvEdit5);
    addCheck(AdvEdit1, QStringLiteral("分店编号不能为空，请重新输入！"), [this] { return !AdvEdit1->text().trimmed().isEmpty(); });
    addCheck(AdvEdit2, QStringLiteral("分店名称不能为空，请重新输入！"), [this] { return !AdvEdit2->text().trimmed().isEmpty(); });
}

void TF_ChainAdd::LoadBranch(const QString &code)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select * from Chain where Chain_id=:v0"));
    q.setParam(0, code);
    q.OpenQuery();
    if (q.IsEmpty()) return;
    setEditing(true);
    setWindowTitle(QStringLiteral("修改分店"));
    AdvEdit1->setText(q.FieldByName(QStringLiteral("Chain_id")).AsString());
    AdvEdit1->setEnabled(false);
    OldName = q.FieldByName(QStringLiteral("Chain_Name")).AsString();
    AdvEdit2->setText(OldName);
    AdvEdit3->setText(q.FieldByName(QStringLiteral("Chain_Tel")).AsString());
    AdvEdit4->setText(q.FieldByName(QStringLiteral("Chain_Address")).AsString());
    AdvEdit5->setText(q.FieldByName(QStringLiteral("Chain_bz")).AsString());
    CheckBox1->setChecked(q.FieldByName(QStringLiteral("Chain_Stop")).AsBoolean());
}

void TF_ChainAdd::SaveData()
{
    Branches::BranchInput in;
    in.adding = !isEditing();
    in.code = AdvEdit1->text();
    in.name = AdvEdit2->text();
    in.tel = AdvEdit3->text();
    in.address = AdvEdit4->text();
    in.remark = AdvEdit5->text();
    in.stopped = CheckBox1->isChecked();
    in.oldName = OldName;
    Branches::Save(in);
}

void TF_ChainAdd::ClearForNext()
{
    for (QLineEdit *e : {AdvEdit1, AdvEdit2, AdvEdit3, AdvEdit4, AdvEdit5}) e->clear();
    CheckBox1->setChecked(false);
}

TF_Chain::TF_Chain(QWidget *parent) : TKvListForm(parent)
{
    setObjectName(QStringLiteral("F_Chain"));
    setCaption(QStringLiteral("分店设置"));
    AdminForms::hideSearch(this);
    AdminForms::nameCommand(this, CmdAdd, QStringLiteral("SpeedButton5"), QStringLiteral("添加分店(F2)"));
    AdminForms::nameCommand(this, CmdEdit, QStringLiteral("SpeedButton7"), QStringLiteral("修改分店(F3)"));
    AdminForms::nameCommand(this, CmdDelete, QStringLiteral("SpeedButton8"), QStringLiteral("删除分店(F4)"));
    AdminForms::nameCommand(this, CmdExport, QStringLiteral("SpeedButton10"), QStringLiteral("导出分店(F5)"));
    AdminForms::nameCommand(this, CmdPrint, QStringLiteral("SpeedButton12"), QStringLiteral("打印(F6)"));
    AdminForms::nameCommand(this, CmdClose, QStringLiteral("SpeedButton13"), QStringLiteral("退出(Esc)"));
    setShowDisabledText(QStringLiteral("显示禁用分店"));
    addPopupCommand(CmdAdd, QStringLiteral("N9"), QStringLiteral("添加"));
    addPopupCommand(CmdEdit, QStringLiteral("N10"), QStringLiteral("修改"));
    addPopupCommand(CmdDelete, QStringLiteral("N11"), QStringLiteral("删除"));
    addPopupCommand(CmdExport, QStringLiteral("N15"), QStringLiteral("导    出"));
    addPopupCommand(CmdPrint, QStringLiteral("N16"), QStringLiteral("打    印"));
    setKeyField(QStringLiteral("Chain_ID"));
    grid()->setColumns({{QStringLiteral("Chain_ID"), QStringLiteral("分店编号"), KvGridColumn::Text, 80},
                        {QStringLiteral("Chain_Name"), QStringLiteral("分店名称"), KvGridColumn::Text, 160},
                        {QStringLiteral("Chain_Tel"), QStringLiteral("联系电话"), KvGridColumn::Text, 110},
                        {QStringLiteral("Chain_Address"), QStringLiteral("联系地址"), KvGridColumn::Text, 200},
                        {QStringLiteral("Chain_Stop"), QStringLiteral("是否停用"), KvGridColumn::Check, 70},
                        {QStringLiteral("Chain_bz"), QStringLiteral("备注"), KvGridColumn::Text, 160}});
    Refresh();
}

void TF_Chain::Refresh()
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select * from Chain"));
    if (!showDisabled()) q.SQL.Add(QStringLiteral("where coalesce(Chain_Stop,0)=0"));
    q.SQL.Add(QStringLiteral("order by Chain_id"));
    q.OpenQuery();
    grid()->model()->load(q);
}

void TF_Chain::Add()
{
    TF_ChainAdd d(this);
    connect(&d, &TKvEditorDialog::savedForNext, this, &TF_Chain::Refresh);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    setSavedKey(d.AdvEdit1->text().trimmed());
    Refresh();
}

void TF_Chain::Edit()
{
    const QString code = grid()->currentValue(QStringLiteral("Chain_ID")).toString();
    if (code.isEmpty()) return;
    TF_ChainAdd d(this);
    d.LoadBranch(code);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    Refresh();
}

void TF_Chain::Delete()
{
    const QString code = grid()->currentValue(QStringLiteral("Chain_ID")).toString();
    if (code.isEmpty()) return;
    deleteCurrent(QStringLiteral("是否要删除该分店信息吗?"), [&] { Branches::CheckDeletable(code); },
                  [&] { Branches::Delete(code); });
}
