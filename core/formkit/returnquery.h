#pragma once
// Return runs the query: Return or Enter in a condition field of `form` (an edit, a
// closed combo box, a date or number box, a check or radio box) or on one of its
// query buttons runs `query`, once. The key first does what the field itself does
// with it; when that already ran the query (a connection of the form's own) or moved
// the focus on (a list or panel opened for choosing), it is left at that. Fields
// inside grids and lists keep their Return, and an open pop-up list keeps it for
// choosing. A Return used here stops at the form: the default button of a dialog the
// form runs in does not act on it as well.
//
//   auto *keys = ReturnRunsQuery::install(this, [this] { BitBtn1Click(); }, {BitBtn1});
//   void BitBtn1Click() { keys->queryRan(); ... }   // every way the query runs
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class ReturnRunsQuery : public QObject {
    Q_OBJECT
public:
    // Owned by the form.
    static ReturnRunsQuery *install(QWidget *form, std::function<void()> query, QList<QWidget *> queryButtons = {});
    // Notes a run of the query by any way (button, pick, a field's own Return).
    void queryRan() { ++m_runs; }
protected:
    bool eventFilter(QObject *o, QEvent *e) override;
private:
    ReturnRunsQuery(QWidget *form, std::function<void()> query, QList<QWidget *> queryButtons);
    bool isCondition(QWidget *w) const;
    QWidget *m_form;
    std::function<void()> m_query;
    QList<QPointer<QWidget>> m_buttons;
    quint64 m_runs = 0;
    // the Return under way: the control it went to first, the focus and the runs of
    // the query by then
    const QEvent *m_event = nullptr;
    QPointer<QWidget> m_origin;
    QPointer<QWidget> m_focusAtOrigin;
    quint64 m_runsAtOrigin = 0;
};
