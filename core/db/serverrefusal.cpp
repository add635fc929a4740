#include "core/db/serverrefusal.h"

namespace ServerRefusal {
void rethrow(const DbError &e, const EngineError::KnownStates &known)
{
    if (std::optional<Refusal> r = EngineError::refusalFor(e.sqlState(), e.message(), known)) throw *r;
    throw;
}
}
