#pragma once
// Brings the account-set database on the given connection up to the current
// schema version, step by step.
#include "core/dbconnection.h"
#include <QString>

namespace SchemaUpgrade {
inline constexpr int CurrentVersion = 52;
// Runs the missing upgrade steps (the login calls it). Never throws for a failing
// statement of a step.
void Upgrade(const QString &connectionName = DbConnection::mainConnectionName());
// Version of the database: max(D_VER) of Data_ver, 0 when it has no rows.
int Version(const QString &connectionName = DbConnection::mainConnectionName());
}
