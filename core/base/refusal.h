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
