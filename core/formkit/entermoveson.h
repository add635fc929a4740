#pragma once
// Enter moves to the next field: Return or Enter in an edit, combo box, spin box,
// date edit or check box of `form` moves the focus to the next enabled, visible
// control of the form in tab order, as Tab does. An action given for a control
// replaces the move for that control (e.g. Enter in the last box saves).
// Multi-line editors, buttons and grids keep their own Enter, and so does a tree
// node being named in place.
#include <QObject>
#include <QHash>
#include <functional>

class QWidget;

class EnterMovesOn : public QObject {
    Q_OBJECT
public:
    // Installs the rule on every control of `form` (now and added later); owned by the form.
    static EnterMovesOn *install(QWidget *form);
    void setAction(QWidget *control, std::function<void()> action);
protected:
    bool eventFilter(QObject *o, QEvent *e) override;
private:
    explicit EnterMovesOn(QWidget *form);
    QWidget *m_form;
    QHash<QWidget *, std::function<void()>> m_actions;
};
