#include "backoffice/service/moneywidgets.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/engine/settlements.h"
#include "core/admin/rights.h"
#include "core/base/engineerror.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvform.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/queryform.h"
#include "core/formkit/columnlength.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/saveexitrow.h"
#include <QLineEdit>
#include <QDateEdit>
#include "core/base/datetext.h"
#include <QPushButton>
#include <QVBoxLayout>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <memory>

namespace MoneyWidgets {

bool attempt(const std::function<void()> &call, const QString &failTitle)
{
    FormGuard::Options o;
    if (!failTitle.isEmpty()) {
        // a titled failure reads as information under that title, refusal or server error alike
        o.errorCaption = failTitle;
        o.errorIcon = Msg::Icon::Information;
        o.refusalCaption = failTitle;
    }
    return FormGuard::run(nullptr, call, o);
}

TMoneyEdit *amountEdit()
{
    auto *e = new TMoneyEdit;
    e->setObjectName(QStringLiteral("AdvEdit1"));
    e->setText(QStringLiteral("0.00"));
    return e;
}

namespace {
template <class Edit> Edit *datePicker(Edit *e, const QString &format)
{
    e->setObjectName(QStringLiteral("DateTimePicker1"));
    e->setDisplayFormat(format);
    e->setCalendarPopup(true);
    return e;
}
}

QDateEdit *dayPicker()
{
    return datePicker(new QDateEdit(DateText::currentDateTime().date()), QStringLiteral("yyyy-MM-dd"));
}

QDateTimeEdit *timePicker()
{
    return datePicker(new QDateTimeEdit(DateText::currentDateTime()), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QLineEdit *remarkEdit(const QString &table)
{
    auto *e = new QLineEdit;
    e->setObjectName(QStringLiteral("AdvEdit2"));
    ColumnLength::limit(e, table, QStringLiteral("bz"));
    return e;
}

std::pair<QPushButton *, QPushButton *> saveExitRow(QDialog *d, QVBoxLayout *layout, std::function<void()> save)
{
    const SaveExitRow row = SaveExitRow::add(d, layout, std::move(save), QStringLiteral("保存"), QStringLiteral("退出"));
    row.save->setAutoDefault(true);
    return {row.save, row.exit};
}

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
    FormGuard::run(parent, [&] {
        fill(c, Settlements::Names(), c->currentText());
    });
}
}
