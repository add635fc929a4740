#pragma once
// One signal for the short lists that open forms keep in their drop-down boxes
// (warehouses, handlers, payment methods). Whatever adds, renames, stops or deletes
// such a record calls notify(); a form that shows the list reloads it on changed().
// A change made inside a transaction is announced once the transaction commits and
// forgotten when it rolls back, so a listener always reads what was written.
//
//   connect(&ListChanges::instance(), &ListChanges::changed, this, [this](ListChanges::List l) { ... });
#include <QObject>

class ListChanges : public QObject {
    Q_OBJECT
public:
    enum class List { Warehouses, Handlers, PaymentMethods };
    Q_ENUM(List)

    static ListChanges &instance();
    // Announces a change of `list` now, or at the commit of the open transaction.
    static void notify(List list);
    // Called by the transaction facade.
    static void transactionCommitted();
    static void transactionRolledBack();

signals:
    void changed(ListChanges::List list);

private:
    ListChanges() = default;
    QList<List> m_pending;
};
