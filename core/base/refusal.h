#pragma once
// A refusal: the system declines a save, a posting or a delete for a reason the user
// can mend ("名称已经存在", "数量必须大于0！"). Nothing has been written when it is
// thrown (a write that throws it inside its transaction is rolled back by whoever
// holds the transaction). The one type the engines throw and the forms show:
//   message()  the text to show, as is;
//   field()    the Name of the widget it is about ("AdvEdit1"), or for a refusal of
//              the engine table the name of its field ("Quantity", "Warehouse", see
//              EngineError::fieldName), which a form maps to its widget; empty: none;
//   at()       where in that field's text the fault stands (the character to select),
//              -1: nowhere in particular;
//   code()     the code in the engine table (core/base/engineerror), None for a
//              refusal with its own text; argument() the variable part of that text.
#include <QString>
#include <stdexcept>

namespace EngineError {
enum class Code : int;
}

class Refusal : public std::runtime_error {
public:
    // A refusal with its own text.
    explicit Refusal(const QString &message, const QString &field = {}, int at = -1);
    // A refusal of the engine table: its text (with `argument` filled in) and field.
    explicit Refusal(EngineError::Code code, const QString &argument = {});

    QString message() const { return m_message; }
    QString field() const { return m_field; }
    int at() const { return m_at; }
    EngineError::Code code() const { return m_code; }
    QString argument() const { return m_argument; }

private:
    QString m_message;
    QString m_field;
    int m_at = -1;
    EngineError::Code m_code{};
    QString m_argument;
};
