#include "core/formkit/editordialog.h"
#include "core/formkit/columnlength.h"
#include "core/formkit/formguard.h"
#include "core/base/msg.h"
#include "core/db/rmohelper.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/saveexitrow.h"
#include "core/formkit/waitcursor.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TKvEditorDialog::TKvEditorDialog(QWidget *parent) : QDialog(parent)
{
    auto *v = new QVBoxLayout(this);
    // an editor has the size its fields need and is not resized
    v->setSizeConstraint(QLayout::SetFixedSize);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("Panel1"));
    m_fields = new QFormLayout(m_body);
    m_fields->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    v->addWidget(m_body, 1);
    const SaveExitRow row = SaveExitRow::add(this, v, [this] { Button1Click(); });
    Button1 = row.save;
    Button2 = row.exit;
    CheckBox3 = new QCheckBox(QStringLiteral("保存后继续添加"), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    CheckBox3->setChecked(true);
    row.layout->insertWidget(0, CheckBox3);
    disconnect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button2, &QPushButton::clicked, this, &TKvEditorDialog::Button2Click);
    m_enter = EnterMovesOn::install(this);
}

void TKvEditorDialog::setFormName(const QString &name)
{
    setObjectName(name);
    FormSettings::remember(CheckBox3, true);
}

void TKvEditorDialog::setEditing(bool editing)
{
    m_editing = editing;
    CheckBox3->setVisible(!editing && m_continueAvailable);
}

void TKvEditorDialog::setContinueBoxAvailable(bool on)
{
    m_continueAvailable = on;
    CheckBox3->setVisible(!m_editing && on);
}

void TKvEditorDialog::addField(const QString &caption, QWidget *field) { m_fields->addRow(caption, field); }

void TKvEditorDialog::bindColumn(QLineEdit *field, const QString &table, const QString &column)
{
    ColumnLength::limit(field, table, column);
}

void TKvEditorDialog::addCheck(QWidget *focus, const QString &message, std::function<bool()> ok)
{
    m_checks << Check{focus, message, std::move(ok)};
}

void TKvEditorDialog::setEnterSaves(QWidget *field)
{
    m_enter->setAction(field, [this] { Button1Click(); });
}

bool TKvEditorDialog::Button1Click()
{
    for (const Check &c : m_checks) {
        if (c.ok()) continue;
        if (!c.message.isEmpty()) Msg::information(c.message, QStringLiteral("系统信息"));
        if (c.focus) c.focus->setFocus();
        return false;
    }
    // The guard rolls the save back on any exception before its message is shown,
    // so no error leaves the connection's transaction open for the next save.
    try {
        if (!FormGuard::run(this, [&] {
                WaitCursor wait;
                TransactionGuard tx(RmoHelper());
                SaveData();
                tx.commit();
            }, {.errorCaption = QStringLiteral("保存失败"), .anyFailure = true}))
            return false;
    } catch (...) {
        Msg::error(QStringLiteral("保存时发生未知错误，本次保存已撤销。"), QStringLiteral("保存失败"));
        return false;
    }
    const bool keepOpen = !m_editing && m_continueAvailable && CheckBox3->isChecked();
    if (!keepOpen) {
        accept();
        return true;
    }
    ClearForNext();
    if (!m_checks.isEmpty() && m_checks.first().focus) m_checks.first().focus->setFocus();
    emit savedForNext();
    return true;
}

void TKvEditorDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // typing right after the dialog opens goes into the first field, never a button
    if (!m_focusPlaced) {
        m_focusPlaced = true;
        FormFocus::focusFirstField(m_body);
    }
}

void TKvEditorDialog::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5 && e->modifiers() == Qt::NoModifier) {
        Button1Click();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) return; // Enter never closes the dialog
    QDialog::keyPressEvent(e);
}
