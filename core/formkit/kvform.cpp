#include "core/formkit/kvform.h"
#include "core/formkit/formhost.h"
#include "core/formkit/formkeys.h"
#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

TKvForm::TKvForm(QWidget *parent) : QWidget(parent)
{
    setProperty("kvForm", true);
}

bool TKvForm::isDocked() const { return FormHost::tabSheetOf(this) != nullptr; }

void TKvForm::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && !FormKeys::closeInnermostPanel(this)) closeForm();
}

void TKvForm::closeForm()
{
    if (isDocked() || window() == this) close();
    else window()->close();
}

void TKvForm::keyPressEvent(QKeyEvent *e)
{
    // Docked: the main window has already handed the key to FormKeyDown.
    if (!isDocked()) {
        FormKeyDown(e);
        const int k = e->key();
        if (k == Qt::Key_Escape || (k >= Qt::Key_F1 && k <= Qt::Key_F12)) return;
    }
    QWidget::keyPressEvent(e);
}

void TKvForm::closeEvent(QCloseEvent *e)
{
    if (m_closed) { e->accept(); return; }
    if (!FormCloseQuery()) { e->ignore(); return; }
    m_closed = true;
    FormClose();
    e->accept();
    if (isDocked()) FormHost::CloseDockForm(this);
}

TKvFormDialog::TKvFormDialog(TKvForm *form, QWidget *parent) : QDialog(parent), m_form(form)
{
    setObjectName(form->objectName() + QStringLiteral("_Dialog"));
    setWindowTitle(form->windowTitle());
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    form->setParent(this, Qt::Widget);
    lay->addWidget(form);
    resize(form->sizeHint().expandedTo(QSize(820, 520)));
}

void TKvFormDialog::reject()
{
    if (!m_form->close()) return;
    QDialog::reject();
}
