#include "core/formkit/adminformkit.h"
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
}
