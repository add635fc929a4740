#pragma once
// The operation log (UseLog) and the recently-used list (Often) that every form writes.
#include <QString>

namespace DmServices {
// One UseLog row (now, the operator, the content). Never fails: errors are swallowed
// (inside a transaction the row is written under a savepoint).
void WriteUseLog(const QString &content);
// One recently-used row in Often (zt 2). Throws DbError.
void AddOften(const QString &formName, const QString &buttonName, const QString &caption);
}
