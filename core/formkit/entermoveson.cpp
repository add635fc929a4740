#include "core/formkit/entermoveson.h"
#include "core/formkit/formkeys.h"
#include <QPushButton>
#include <QToolButton>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QWidget>

EnterMovesOn::EnterMovesOn(QWidget *form) : QObject(form), m_form(form) { FormKeys::watch(this, form); }

EnterMovesOn *EnterMovesOn::install(QWidget *form) { return new EnterMovesOn(form); }

void EnterMovesOn::setAction(QWidget *control, std::function<void()> action) { m_actions[control] = std::move(action); }

bool EnterMovesOn::eventFilter(QObject *o, QEvent *e)
{
    // every widget is watched: containers for controls added later, fields for Enter
    if (FormKeys::watchAdded(this, e)) return false;
    if (e->type() != QEvent::KeyPress || !FormKeys::isEnter(static_cast<QKeyEvent *>(e))) return false;
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || w == m_form) return false;
    // a line edit inside a combo or spin box: act for its owner
    QWidget *owner = FormKeys::fieldOf(w);
    if (!owner) return false;
    // a dialog opened with this form as parent has its own rule
    if (w->window() != m_form->window()) return false;
    if (FormKeys::popupOpen(owner)) return false;
    // a node of a tree being named in place, a grid cell being typed: Enter ends the
    // typing and the cell's editor takes the value
    for (QWidget *p = w->parentWidget(); p && p != m_form; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p)) return false;
    if (auto it = m_actions.find(owner); it != m_actions.end()) {
        it.value()();
        return true;
    }
    // next control in tab order that takes focus
    QWidget *next = owner->nextInFocusChain();
    while (next && next != owner) {
        if (m_form->isAncestorOf(next) && next->isEnabled() && next->isVisibleTo(m_form) &&
            (next->focusPolicy() & Qt::TabFocus) && !qobject_cast<QPushButton *>(next) && !qobject_cast<QToolButton *>(next) &&
            !(FormKeys::fieldOf(next) && FormKeys::fieldOf(next) != next)) // not the line edit of a combo or spin box
            break;
        next = next->nextInFocusChain();
    }
    if (next && next != owner) next->setFocus(Qt::TabFocusReason);
    return true;
}
