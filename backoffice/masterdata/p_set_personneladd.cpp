#include "backoffice/masterdata/p_set_personneladd.h"
#include "core/base/globals.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/formkit/adminformkit.h"
#include "core/formkit/functionregistry.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

KORVEX_REGISTER_FORM(TF_Set_PersonnelAdd)

TF_Set_PersonnelAdd::TF_Set_PersonnelAdd(QWidget *parent) : TKvEditorDialog(parent)
{
    setFormName(QStringLiteral("F_Set_PersonnelAdd"));
    setWindowTitle(QStringLiteral("添加员工"));
    auto edit = [this](const char *name, const char *column) {
        auto *e = new QLineEdit(body());
        e->setObjectName(QLatin1String(name));
        bindColumn(e, QStringLiteral("PersonnelBasic"), QLatin1String(column));
        return e;
    };
    AdvEdit1 = edit("AdvEdit1", "Personnel_id");
    AdvEdit2 = edit("AdvEdit2", "Personnel_Name");
    AdvEdit3 = edit("AdvEdit3", "Personnel_Section");
    AdvComboBox1 = new QComboBox(body());
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvEdit5 = edit("AdvEdit5", "Personnel_BZ");
    CheckBox1 = new QCheckBox(QStringLiteral("是否禁用该员工"), body());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    addField(QStringLiteral("员工编号："), AdvEdit1);
    addField(QStringLiteral("员工姓名："), AdvEdit2);
    addField(QStringLiteral("所在部门："), AdvEdit3);
    m_branchLabel = new QLabel(QStringLiteral("所属分店："), body());
    fields()->addRow(m_branchLabel, AdvComboBox1);
    addField(QStringLiteral("备    注："), AdvEdit5);
    addField(QString(), CheckBox1);
    setEnterSaves(AdvEdit5);
    setBranchListVisible(false);
    try {
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral("select Chain_Name from Chain where coalesce(Chain_Stop,0)=0 order by Chain_id"));
        for (q.First(); !q.Eof(); q.Next()) AdvComboBox1->addItem(q.Fields(0).AsString());
        AdvEdit1->setText(Staff::NextCode());
    } catch (const DbError &) {
        // no proposal: the operator types a code
    }
    addCheck(AdvEdit1, QStringLiteral("员工编号不能为空，请重新输入！"), [this] { return !AdvEdit1->text().trimmed().isEmpty(); });
    addCheck(AdvEdit2, QStringLiteral("员工姓名不能为空，请重新输入！"), [this] { return !AdvEdit2->text().trimmed().isEmpty(); });
    addCheck(AdvComboBox1, QStringLiteral("所属分店不能为空，请重新输入！"),
             [this] { return AdvComboBox1->isHidden() || !AdvComboBox1->currentText().trimmed().isEmpty(); });
    resize(380, 260);
}

void TF_Set_PersonnelAdd::setBranchListVisible(bool on)
{
    AdvComboBox1->setVisible(on);
    m_branchLabel->setVisible(on);
}

void TF_Set_PersonnelAdd::LoadRow(const StaffRow &row)
{
    setEditing(true);
    setWindowTitle(QStringLiteral("修改员工"));
    AdvEdit1->setText(row.id);
    AdvEdit1->setEnabled(false);
    AdvEdit2->setText(row.name);
    AdvEdit3->setText(row.section);
    AdvEdit5->setText(row.remark);
    CheckBox1->setChecked(row.stopped);
    AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(row.chainName));
    m_storedChain = row.chainName;
    OldName = row.name;
}

void TF_Set_PersonnelAdd::SaveData()
{
    StaffRecord r;
    r.id = AdvEdit1->text();
    r.name = AdvEdit2->text();
    r.section = AdvEdit3->text();
    r.remark = AdvEdit5->text();
    r.stopped = CheckBox1->isChecked();
    // without the branch list a new employee joins the operator's branch, a changed
    // one keeps the branch it has
    r.chainName = !AdvComboBox1->isHidden()  ? AdvComboBox1->currentText()
                  : isEditing()              ? m_storedChain
                                             : Globals::CurrentChainName;
    m_saved = Staff::Save(r, !isEditing(), OldName);
    AdvEdit1->setText(m_saved);
}

void TF_Set_PersonnelAdd::ClearForNext()
{
    try {
        AdvEdit1->setText(Staff::NextCode());
    } catch (const DbError &) {
        AdvEdit1->clear();
    }
    AdvEdit2->clear();
    AdvEdit5->clear();
    CheckBox1->setChecked(false);
}
