#pragma once
// A failed statement that refuses rather than fails: a database function's own state
// (KVnnn), or a unique key taken or a text too long where the caller says what that
// means to the user. The mapping itself is the engine table's (EngineError::refusalFor).
#include "core/base/engineerror.h"
#include "core/db/dberror.h"

namespace ServerRefusal {
// Inside a catch of `e`: throws the Refusal its server state stands for, else `e` on
// as it is.
[[noreturn]] void rethrow(const DbError &e, const EngineError::KnownStates &known = {});
}
