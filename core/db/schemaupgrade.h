#pragma once
// Brings the account-set database on the given connection up to the current
// schema version, step by step.
//
// A step is a list of fixed statements (new tables, new columns and their first
// values) and at most one of the 27 procedure scripts. Each step runs in one
// transaction together with its Data_ver row; every statement runs under its own
// savepoint, so a failing statement (a column that already exists) is skipped and
// the step goes on.
#include "core/db/dbconnection.h"
#include <QString>
#include <QStringList>

namespace SchemaUpgrade {
inline constexpr int CurrentVersion = 52;
inline constexpr int ScriptCount = 27;
// The revision of the stored objects (the files under sql/objects and the last step's
// statements): raised with every change of them, so that an account set an earlier
// build left at the current version gets them once on its next login, and one a later
// build upgraded keeps its own. tests/core/schema/objects.mark holds the revision and
// the fingerprint it stands for (a test fails when they no longer match).
inline constexpr int ObjectsRevision = 7;

// Runs the missing upgrade steps (the login calls it), each step in a transaction
// of its own, so no other transaction may be open on the connection. Two programs
// upgrading one database at once take turns (an advisory lock). Never throws for
// a failing statement of a step; a lost connection raises DbError. A database
// without Data_ver (not an account set) is left as it is. An account set at the
// current version whose stored objects an earlier build installed (a lower revision
// in kv_ObjectsMark) runs the last step again, once.
void Upgrade(const QString &connectionName = DbConnection::mainConnectionName());
// Version of the database: max(D_VER) of Data_ver, 0 when it has no rows.
int Version(const QString &connectionName = DbConnection::mainConnectionName());

// Applies step n (0..52) without writing its Data_ver row; the upgrade form runs
// steps again with it. Failing statements are skipped; returns false when one
// failed for another reason than finding its table, column or object present.
bool RunUpgradeStep(int step, const QString &connectionName = DbConnection::mainConnectionName());

// Runs one procedure script (1..27) of the script holder: its batches, separated
// by lines holding only "GO", each under its own guard. A script runs at most once
// per program run and database: later calls do nothing and return true. Returns
// false when a batch failed. Runs in a transaction of its own, so it must not be
// called while another transaction is open on the connection.
bool RunProcScript(int script, const QString &connectionName = DbConnection::mainConnectionName());

// The stored objects (functions and triggers) a script installs, in order.
QStringList ScriptObjects(int script);
// The text of a script: the definitions of its objects from ":/sql/objects/<name>.sql",
// each followed by a "GO" line; objects without a file are left out.
QString ScriptText(int script);
// Every object name the scripts install, each once.
QStringList AllObjects();
// Object files that no script names: helper functions first, then the index
// files "ix_*.sql", in name order. The last step installs them on every pass.
QStringList ExtraObjects();
QString ExtraObjectsText();
// The fingerprint of the stored objects (ObjectsRevision above).
QString ObjectsMark();

// Forgets which scripts already ran, as a new program run would.
void ForgetScriptsRun();
}
