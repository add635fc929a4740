#include "core/forms/p_set_useadd.h"
#include "core/db/listchanges.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/admin/operators.h"
#include "core/admin/rights.h"
#include "core/formkit/adminformkit.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>

namespace {
// Shown in both password boxes while changing an operator; never the password.
const QString Placeholder = QStringLiteral("********");
}

TF_Set_UseAdd::TF_Set_UseAdd(QWidget *parent) : TKvEditorDialog(parent)
{
    setFormName(QStringLiteral("F_Set_UseAdd"));
    setWindowTitle(QStringLiteral("添加操作员"));
    setContinueBoxAvailable(false);
    AdvEdit1 = new QLineEdit(body());
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    bindColumn(AdvEdit1, QStringLiteral("Users"), QStringLiteral("U_Name"));
    AdvEdit2 = new QLineEdit(body());
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit3 = new QLineEdit(body());
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    for (QLineEdit *e : {AdvEdit2, AdvEdit3}) {
        e->setEchoMode(QLineEdit::Password);
        connect(e, &QLineEdit::textEdited, this, [this] { m_passwordTouched = true; });
    }
    CheckBox1 = new QCheckBox(QStringLiteral("后台操作权限"), body());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("前台操作权限"), body());
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    auto *label1 = new QLabel(QStringLiteral("选择该操作员可操作的仓库"), body());
    label1->setObjectName(QStringLiteral("Label1"));
    CheckListBox1 = new QListWidget(body());
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    AdvComboBox1 = new QComboBox(body());
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));

    addField(QStringLiteral("操作员姓名："), AdvEdit1);
    addField(QStringLiteral("操作员密码："), AdvEdit2);
    addField(QStringLiteral("请确认密码："), AdvEdit3);
    addField(QString(), CheckBox1);
    addField(QString(), CheckBox2);
    addField(QString(), label1);
    addField(QString(), CheckListBox1);
    addField(QStringLiteral("所属分店："), AdvComboBox1);
    // Enter in the confirmation moves to the branch list; Enter there saves
    setTabOrder(AdvEdit3, AdvComboBox1);
    setTabOrder(AdvComboBox1, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, CheckListBox1);
    setEnterSaves(AdvComboBox1);

    addCheck(AdvEdit1, QStringLiteral("操作员名称不能为空！"), [this] { return !AdvEdit1->text().trimmed().isEmpty(); });
    addCheck(AdvEdit2, QStringLiteral("两次输入的密码不相同，请重新输入！"),
             [this] { return AdvEdit2->text().trimmed() == AdvEdit3->text().trimmed(); });
    addCheck(AdvEdit2, QStringLiteral("请选择操作权限！"), [this] { return CheckBox1->isChecked() || CheckBox2->isChecked(); });

    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select W_Name from WareBasic order by id"));
    q.OpenQuery();
    for (; !q.Eof(); q.Next()) {
        auto *item = new QListWidgetItem(q.Fields(0).AsString(), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select Chain_Name,Chain_ID from Chain order by Chain_ID"));
    q.OpenQuery();
    for (; !q.Eof(); q.Next()) AdvComboBox1->addItem(q.Fields(0).AsString(), q.Fields(1).AsString());
    AdvComboBox1->setCurrentIndex(AdvComboBox1->count() > 0 ? 0 : -1);
}

void TF_Set_UseAdd::LoadOperator(const QString &id)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select U_Name,U_Ht,U_Qt,Chain_Name from Users where id=:v0"));
    q.setParam(0, id);
    q.OpenQuery();
    if (q.IsEmpty()) return;
    UserId = id;
    OldName = q.Fields(0).AsString();
    setEditing(true);
    setWindowTitle(QStringLiteral("修改操作员"));
    AdvEdit1->setText(OldName);
    AdvEdit1->setEnabled(OldName != Rights::AdminName);
    CheckBox1->setChecked(q.Fields(1).AsBoolean());
    CheckBox2->setChecked(q.Fields(2).AsBoolean());
    AdvEdit2->setText(Placeholder);
    AdvEdit3->setText(Placeholder);
    m_passwordTouched = false;
    const int chain = AdvComboBox1->findText(q.Fields(3).AsString());
    AdvComboBox1->setCurrentIndex(chain >= 0 ? chain : (AdvComboBox1->count() > 0 ? 0 : -1));

    TMyADOQuery w;
    w.SQL.Add(QStringLiteral("select w_name from U_Ware where U_Name=:v0"));
    w.setParam(0, OldName);
    w.OpenQuery();
    QStringList wares;
    for (; !w.Eof(); w.Next()) wares << w.Fields(0).AsString();
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        QListWidgetItem *item = CheckListBox1->item(i);
        item->setCheckState(wares.isEmpty() || wares.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
}

QStringList TF_Set_UseAdd::checkedWares() const
{
    QStringList out;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked) out << CheckListBox1->item(i)->text();
    return out;
}

void TF_Set_UseAdd::SaveData()
{
    Operators::OperatorInput in;
    in.id = UserId;
    in.oldName = OldName;
    in.name = AdvEdit1->text();
    // a new operator always gets the typed password; a changed one only when a box was typed in
    in.setPassword = UserId.isEmpty() || m_passwordTouched;
    in.password = AdvEdit2->text();
    in.backOffice = CheckBox1->isChecked();
    in.counter = CheckBox2->isChecked();
    in.chainName = AdvComboBox1->currentText();
    in.chainId = AdvComboBox1->currentData().toString();
    in.wares = checkedWares();
    if (AdvComboBox1->currentIndex() < 0) throw DbError(QStringLiteral("没有可选的分店。"));
    SavedId = Operators::Save(in);
    m_savedName = in.name.trimmed();
}

void TF_Set_UseAdd::accept()
{
    // the logged-in operator changed: its name and warehouses take effect at once
    if (!OldName.isEmpty() && OldName == Globals::CurrentUserName) {
        QStringList wares = checkedWares();
        if (wares.isEmpty())
            for (int i = 0; i < CheckListBox1->count(); ++i) wares << CheckListBox1->item(i)->text();
        if (wares != Globals::UserWareList) {
            Globals::UserWareList = wares;
            ListChanges::notify(ListChanges::List::Warehouses);
        }
        Globals::CurrentUserName = m_savedName;
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("RzStatusPane1")) {
                if (auto *l = qobject_cast<QLabel *>(w)) l->setText(QStringLiteral("当前操作员：") + m_savedName);
            }
    }
    TKvEditorDialog::accept();
}
