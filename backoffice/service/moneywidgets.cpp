#include "backoffice/service/moneywidgets.h"
#include "backoffice/masterdata/engine/settlements.h"
#include "core/admin/rights.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvform.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/queryform.h"
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <memory>

namespace MoneyWidgets {

QComboBox *choiceBox(const char *name)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    c->setMinimumWidth(200);
    return c;
}

void fill(QComboBox *c, const QStringList &items, const QString &select)
{
    const QSignalBlocker block(c);
    c->clear();
    c->addItems(items);
    c->setCurrentIndex(select.isEmpty() ? -1 : c->findText(select));
}

void remember(QComboBox *c)
{
    c->setCurrentIndex(-1);
    FormSettings::restore(c);
    QObject::connect(c, &QComboBox::activated, c, [c] { FormSettings::save(c); });
}

QToolButton *addTool(TKvQueryForm *form, const char *name, const QString &text, std::function<void()> run)
{
    QWidget *row = form->SpeedButton10->parentWidget();
    auto *b = new QToolButton(row);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setIcon(form->style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    if (auto *l = qobject_cast<QBoxLayout *>(row->layout())) l->insertWidget(l->indexOf(form->SpeedButton10), b);
    QObject::connect(b, &QToolButton::clicked, form, std::move(run));
    return b;
}

QAction *menuItem(QMenu *m, const char *name, const QString &text, QObject *receiver, std::function<void()> run)
{
    QAction *a = m->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    QObject::connect(a, &QAction::triggered, receiver, std::move(run));
    return a;
}

void editAccounts(QComboBox *c, QWidget *parent)
{
    if (!Rights::Check(Rights::Setup, 21, parent)) return;
    std::unique_ptr<QWidget> w(FunctionRegistry::create(QStringLiteral("TF_Set_Settlement"), parent));
    if (auto *dlg = qobject_cast<QDialog *>(w.get())) {
        Modal::exec(dlg);
    } else if (auto *form = qobject_cast<TKvForm *>(w.get())) {
        w.release();
        TKvFormDialog frame(form, parent);
        Modal::exec(&frame);
    }
    try {
        fill(c, Settlements::Names(), c->currentText());
    } catch (const DbError &e) {
        Msg::error(e.message());
    }
}
}
