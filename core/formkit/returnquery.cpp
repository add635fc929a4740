#include "core/formkit/returnquery.h"
#include "core/formkit/formkeys.h"
#include <QKeyEvent>
#include <QWidget>

ReturnRunsQuery::ReturnRunsQuery(QWidget *form, std::function<void()> query, QList<QWidget *> queryButtons)
    : QObject(form), m_form(form), m_query(std::move(query))
{
    for (QWidget *b : queryButtons) m_buttons << b;
    FormKeys::watch(this, form);
}

ReturnRunsQuery *ReturnRunsQuery::install(QWidget *form, std::function<void()> query, QList<QWidget *> queryButtons)
{
    return new ReturnRunsQuery(form, std::move(query), std::move(queryButtons));
}

bool ReturnRunsQuery::isCondition(QWidget *w) const
{
    for (const QPointer<QWidget> &b : m_buttons)
        if (b == w) return true;
    QWidget *field = FormKeys::fieldOf(w);
    if (!field || FormKeys::popupOpen(field)) return false;
    // the cells, cell editors and filter rows of grids and lists are not conditions
    return !FormKeys::inGrid(field, m_form);
}

bool ReturnRunsQuery::eventFilter(QObject *o, QEvent *e)
{
    if (FormKeys::watchAdded(this, e)) return false;
    // a key's release ends it: the next press is a new key, wherever it goes first
    if (e->type() == QEvent::KeyRelease) m_event = nullptr;
    if (e->type() != QEvent::KeyPress || !FormKeys::isEnter(static_cast<QKeyEvent *>(e))) return false;
    auto *w = qobject_cast<QWidget *>(o);
    if (!w) return false;
    QWidget *focus = m_form->window()->focusWidget();
    if (w != m_form) {
        // the key on its way up from the control it went to first: remember that one
        if (e != m_event) {
            m_event = e;
            m_origin = w;
            m_focusAtOrigin = focus;
            m_runsAtOrigin = m_runs;
        }
        return false;
    }
    // The key has come up to the form unused by the controls under it.
    const bool fromControl = e == m_event && m_origin;
    QWidget *origin = m_origin;
    m_event = nullptr;
    m_origin = nullptr;
    if (!fromControl || !isCondition(origin)) return false;
    // the control's own Return ran the query or moved on to a choice: that was all
    if (m_runs == m_runsAtOrigin && focus == m_focusAtOrigin) m_query();
    e->accept();
    return true;
}
