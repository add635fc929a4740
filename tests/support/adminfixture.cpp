#include "tests/support/adminfixture.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"

void AdminTest::SetUp()
{
    DbTest::SetUp();
    Globals::CurrentUserName = QStringLiteral("admin");
    Globals::CurrentUserId = QStringLiteral("01");
    Globals::UserWareList.clear();
}

void AdminTest::TearDown()
{
    Globals::CurrentUserName.clear();
    Globals::CurrentUserId.clear();
    Globals::UserWareList.clear();
    DbTest::TearDown();
}

namespace AdminFixture {
namespace {
void bind(TMyADOQuery &q, const QString &sql, const QVariantList &params)
{
    q.SQL.Add(sql);
    for (int i = 0; i < params.size(); ++i) q.setParam(i, params.at(i));
}
}

void exec(const QString &sql, const QVariantList &params)
{
    TMyADOQuery q;
    bind(q, sql, params);
    q.ExecQuery();
}

QVariant value(const QString &sql, const QVariantList &params)
{
    TMyADOQuery q;
    bind(q, sql, params);
    q.OpenQuery();
    return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
}

int count(const QString &sql, const QVariantList &params) { return value(sql, params).toInt(); }

void failOn(const QString &table)
{
    exec(QStringLiteral("create or replace function kv_test_fail() returns trigger language plpgsql as "
                        "$$ begin raise exception 'forced failure on %1'; end $$").arg(table));
    exec(QStringLiteral("create trigger kv_test_fail before insert or update or delete on %1 "
                        "for each row execute function kv_test_fail()").arg(table));
}

void putRow(const QString &table, const QString &column, const QString &value)
{
    exec(QStringLiteral("insert into %1(%2) values(:v0)").arg(table, column), {value});
}
}
