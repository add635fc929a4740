#include "core/base/refusal.h"
#include "core/base/engineerror.h"

Refusal::Refusal(const QString &message, const QString &field, int at)
    : std::runtime_error(message.toStdString()), m_message(message), m_field(field), m_at(at),
      m_code(EngineError::Code::None)
{
}

Refusal::Refusal(EngineError::Code code, const QString &argument)
    : std::runtime_error(EngineError::text(code, argument).toStdString()), m_message(EngineError::text(code, argument)),
      m_field(EngineError::fieldName(EngineError::field(code))), m_code(code), m_argument(argument)
{
}
