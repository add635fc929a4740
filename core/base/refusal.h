#pragma once
// A save or delete of a master record refused for a reason the user can mend
// ("名称已经存在", "已经在使用"): the message to show and the Name of the field that
// should get the focus (empty when none). Nothing has been written when it is thrown
// (a save that throws it inside its transaction is rolled back by the caller).
#include <QString>
#include <stdexcept>

class AdminRefusal : public std::runtime_error {
public:
    explicit AdminRefusal(const QString &message, const QString &field = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_field(field) {}
    QString message() const { return m_message; }
    QString field() const { return m_field; }
private:
    QString m_message;
    QString m_field;
};

class TMyADOQuery;

namespace AdminSql {
// Text for a bound parameter: a null string would be stored as NULL, this stores "".
inline QString nn(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }
// Rewrites `column` from `oldValue` to `newValue` in each of `tables`, in order, on the
// main connection (inside the caller's transaction). Throws DbError.
void RenameIn(const QStringList &tables, const QString &column, const QString &oldValue, const QString &newValue);
// Serialises saves of one kind of master record until the transaction ends, so two
// programs cannot add the same name at once.
void LockKind(const QString &kind);
// Runs the writing statement `q`; when the database refuses it because its name or
// code is already taken (a unique index, e.g. another workstation saved the same name
// a moment earlier), throws AdminRefusal(message, field) instead. Other errors throw
// DbError.
void ExecUnique(TMyADOQuery &q, const QString &message, const QString &field = {});
}
