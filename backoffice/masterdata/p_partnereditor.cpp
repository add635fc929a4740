#include "backoffice/masterdata/p_partnereditor.h"
#include "core/db/dberror.h"
#include "core/formkit/adminformkit.h"
#include "core/formkit/moneyedit.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>

TPartnerEditor::TPartnerEditor(const PartnerStore &store, QWidget *parent) : TKvEditorDialog(parent), m_store(store)
{
    AdvEdit1 = lineEdit("AdvEdit1", 50);
    AdvEdit2 = lineEdit("AdvEdit2", 100);
    AdvEdit3 = lineEdit("AdvEdit3", 100);
    AdvEdit4 = lineEdit("AdvEdit4", 100);
    AdvEdit5 = lineEdit("AdvEdit5", 250);
    AdvEdit6 = new TMoneyEdit(body());
    AdvEdit6->setObjectName(QStringLiteral("AdvEdit6"));
    AdvEdit6->setText(QStringLiteral("0"));
    AdvEdit7 = lineEdit("AdvEdit7", 250);
    // each text takes at most what its column holds
    const DocumentSide &side = m_store.side();
    const QString prefix = side.isPurchase() ? QStringLiteral("Provide_") : QStringLiteral("C_");
    const std::pair<QLineEdit *, QString> columns[] = {
        {AdvEdit1, side.partnerTableId}, {AdvEdit2, side.partnerTableName}, {AdvEdit3, prefix + QStringLiteral("Linkman")},
        {AdvEdit4, prefix + QStringLiteral("Tel")}, {AdvEdit5, prefix + QStringLiteral("Address")}, {AdvEdit7, prefix + QStringLiteral("BZ")}};
    for (const auto &[edit, column] : columns) bindColumn(edit, side.partnerTable, column);
    CheckBox1 = new QCheckBox(QStringLiteral("禁用该") + m_store.word(), body());
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("默认") + m_store.word(), body());
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    addCheck(AdvEdit1, QStringLiteral("%1编号不能为空，请重新输入！").arg(m_store.word()),
             [this] { return !AdvEdit1->text().trimmed().isEmpty(); });
    addCheck(AdvEdit2, QStringLiteral("%1名称不能为空，请重新输入！").arg(m_store.word()),
             [this] { return !AdvEdit2->text().trimmed().isEmpty(); });
    try {
        AdvEdit1->setText(m_store.NextCode());
    } catch (const DbError &) {
        // no proposal: the operator types a code
    }
}

QLineEdit *TPartnerEditor::lineEdit(const char *name, int maxLength)
{
    auto *e = new QLineEdit(body());
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

void TPartnerEditor::addCheckRow()
{
    auto *boxes = new QWidget(body());
    auto *h = new QHBoxLayout(boxes);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(CheckBox1);
    h->addWidget(CheckBox2);
    h->addStretch();
    addField(QString(), boxes);
}

void TPartnerEditor::chainFocus(const QList<QWidget *> &widgets)
{
    for (int i = 1; i < widgets.size(); ++i) setTabOrder(widgets[i - 1], widgets[i]);
}

void TPartnerEditor::LoadRow(const PartnerRow &row)
{
    setEditing(true);
    setWindowTitle(QStringLiteral("修改") + m_store.word());
    AdvEdit1->setText(row.id);
    AdvEdit1->setEnabled(false);
    AdvEdit2->setText(row.name);
    AdvEdit3->setText(row.linkman);
    AdvEdit4->setText(row.tel);
    AdvEdit5->setText(row.address);
    AdvEdit6->setValue(row.opening);
    AdvEdit6->setEnabled(row.openingEditable());
    AdvEdit7->setText(row.remark);
    CheckBox1->setChecked(row.stopped);
    CheckBox2->setChecked(row.isDefault);
    OldName = row.name;
}

PartnerRecord TPartnerEditor::record() const
{
    PartnerRecord r;
    r.id = AdvEdit1->text();
    r.name = AdvEdit2->text();
    r.linkman = AdvEdit3->text();
    r.tel = AdvEdit4->text();
    r.address = AdvEdit5->text();
    r.remark = AdvEdit7->text();
    r.opening = AdvEdit6->value();
    r.stopped = CheckBox1->isChecked();
    r.isDefault = CheckBox2->isChecked();
    return r;
}

void TPartnerEditor::SaveData()
{
    if (AdvEdit6->text().trimmed().isEmpty()) AdvEdit6->setText(QStringLiteral("0"));
    m_saved = m_store.Save(record(), !isEditing(), OldName, AdvEdit6->isEnabled());
    AdvEdit1->setText(m_saved);
}

void TPartnerEditor::ClearForNext()
{
    try {
        AdvEdit1->setText(m_store.NextCode());
    } catch (const DbError &) {
        AdvEdit1->clear();
    }
    for (QLineEdit *e : {AdvEdit2, AdvEdit3, AdvEdit4, AdvEdit5, AdvEdit7}) e->clear();
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    AdvEdit6->setText(QStringLiteral("0"));
}
