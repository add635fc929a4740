#pragma once
// An account set at the current schema with "admin" logged in, and small helpers
// to read and write it in tests.
#include "tests/support/testsupport.h"
#include <QString>
#include <QVariantList>

class AdminTest : public TestSupport::DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

namespace AdminFixture {
void exec(const QString &sql, const QVariantList &params = {});
QVariant value(const QString &sql, const QVariantList &params = {});
int count(const QString &sql, const QVariantList &params = {});
// Makes every insert, update or delete on `table` fail until the test ends.
void failOn(const QString &table);
// One row in `table` with `column` = `value` (the other columns left empty).
void putRow(const QString &table, const QString &column, const QString &value);
}
