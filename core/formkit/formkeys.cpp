#include "core/formkit/formkeys.h"
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace FormKeys {
namespace {
void hook(QObject *filter, QWidget *w)
{
    w->removeEventFilter(filter);
    w->installEventFilter(filter);
}
} // namespace

void watch(QObject *filter, QWidget *root)
{
    hook(filter, root);
    for (QWidget *w : root->findChildren<QWidget *>()) hook(filter, w);
}

bool watchAdded(QObject *filter, QEvent *e)
{
    if (e->type() != QEvent::ChildAdded) return false;
    if (auto *w = qobject_cast<QWidget *>(static_cast<QChildEvent *>(e)->child())) watch(filter, w);
    return true;
}

bool isEnter(const QKeyEvent *k)
{
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier);
}

QWidget *fieldOf(QWidget *w)
{
    if (!w) return nullptr;
    if (qobject_cast<QLineEdit *>(w) && w->parentWidget() &&
        (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
        return w->parentWidget();
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
        qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
        return w;
    return nullptr;
}

bool popupOpen(const QWidget *field)
{
    auto *cb = qobject_cast<const QComboBox *>(field);
    return cb && cb->view() && cb->view()->isVisible();
}
} // namespace FormKeys
