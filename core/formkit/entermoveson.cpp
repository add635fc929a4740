#include "core/formkit/entermoveson.h"
#include <QPushButton>
#include <QToolButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>

EnterMovesOn::EnterMovesOn(QWidget *form) : QObject(form), m_form(form)
{
    form->installEventFilter(this);
    for (QWidget *w : form->findChildren<QWidget *>()) hook(w);
}

EnterMovesOn *EnterMovesOn::install(QWidget *form) { return new EnterMovesOn(form); }

void EnterMovesOn::setAction(QWidget *control, std::function<void()> action) { m_actions[control] = std::move(action); }

void EnterMovesOn::hook(QWidget *w)
{
    // every widget is watched: containers for controls added later, fields for Enter
    w->removeEventFilter(this);
    w->installEventFilter(this);
}

static bool isField(QObject *o)
{
    return qobject_cast<QLineEdit *>(o) || qobject_cast<QComboBox *>(o) || qobject_cast<QAbstractSpinBox *>(o) ||
           qobject_cast<QCheckBox *>(o) || qobject_cast<QRadioButton *>(o);
}

bool EnterMovesOn::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::ChildAdded) {
        if (auto *w = qobject_cast<QWidget *>(static_cast<QChildEvent *>(e)->child())) {
            hook(w);
            for (QWidget *c : w->findChildren<QWidget *>()) hook(c);
        }
        return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto *k = static_cast<QKeyEvent *>(e);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
    if (k->modifiers() & ~(Qt::KeypadModifier)) return false;
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || w == m_form || !isField(o)) return false;
    // a dialog opened with this form as parent has its own rule
    if (w->window() != m_form->window()) return false;
    if (auto *cb = qobject_cast<QComboBox *>(w); cb && cb->view() && cb->view()->isVisible()) return false;
    // a node of a tree being named in place: Enter ends the naming
    for (QWidget *p = w->parentWidget(); p && p != m_form; p = p->parentWidget())
        if (qobject_cast<QTreeView *>(p)) return false;
    // a line edit inside a combo or spin box: act for its owner
    QWidget *owner = w;
    if (qobject_cast<QLineEdit *>(w) && w->parentWidget() &&
        (qobject_cast<QComboBox *>(w->parentWidget()) || qobject_cast<QAbstractSpinBox *>(w->parentWidget())))
        owner = w->parentWidget();
    if (auto it = m_actions.find(owner); it != m_actions.end()) {
        it.value()();
        return true;
    }
    // next control in tab order that takes focus
    QWidget *next = owner->nextInFocusChain();
    while (next && next != owner) {
        if (m_form->isAncestorOf(next) && next->isEnabled() && next->isVisibleTo(m_form) &&
            (next->focusPolicy() & Qt::TabFocus) && !qobject_cast<QPushButton *>(next) && !qobject_cast<QToolButton *>(next) &&
            !(next->parentWidget() && (qobject_cast<QComboBox *>(next->parentWidget()) || qobject_cast<QAbstractSpinBox *>(next->parentWidget()))))
            break;
        next = next->nextInFocusChain();
    }
    if (next && next != owner) next->setFocus(Qt::TabFocusReason);
    return true;
}
