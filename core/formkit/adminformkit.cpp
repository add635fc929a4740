#include "core/formkit/adminformkit.h"
#include "core/base/refusal.h"
#include "core/base/msg.h"
#include "core/formkit/editordialog.h"
#include "core/formkit/listform.h"
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace AdminForms {
void nameCommand(TKvListForm *f, int command, const QString &objectName, const QString &text)
{
    QToolButton *b = f->button(TKvListForm::Command(command));
    b->setObjectName(objectName);
    b->setText(text);
}

void hideSearch(TKvListForm *f)
{
    f->searchBox()->hide();
    for (QLabel *l : f->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("查询：")) l->hide();
}

void rethrowForEditor(const AdminRefusal &r, QWidget *form)
{
    QWidget *focus = r.field().isEmpty() ? nullptr : form->findChild<QWidget *>(r.field());
    throw EditorRefusal(r.message(), focus);
}

void showRefusal(const AdminRefusal &r, QWidget *form)
{
    Msg::information(r.message(), QStringLiteral("系统信息"));
    if (!r.field().isEmpty())
        if (QWidget *w = form->findChild<QWidget *>(r.field())) w->setFocus();
}
}
