#pragma once
// An account set with the tables the login reads, its operators and the login
// state reset around each test.
#include "tests/support/testsupport.h"
#include <QString>

namespace LoginFixture {
// Creates what the login needs when the database lacks it (a database at the
// current version already has all of it) and marks the schema current.
void ensureLoginTables(const QString &connectionName);
// Replaces the operators by "admin" (empty password) and the given ones.
void addOperator(const QString &connectionName, const QString &id, const QString &name, const QString &passRecord,
                 const QString &setup = {}, const QString &kc = {});
void resetLoginState();
}

class LoginTest : public TestSupport::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
};
