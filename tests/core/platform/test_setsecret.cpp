// Secrets of an account set sealed under its catalogue's key: what a select on the set
// shows, what the login's upgrade pass seals, and what reads back where.
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/platform/protectedvalue.h"
#include "core/platform/setsecret.h"
#include "tests/support/testsupport.h"

namespace {
class SetSecretTest : public TestSupport::DbTest {
protected:
    QString storedPass()
    {
        TMyADOQuery q;
        DMx::OpenSQL(q, QStringLiteral("select SMS_Pass from SMS_SYS"));
        return q.Fields(0).AsString();
    }
};
}

TEST_F(SetSecretTest, SealedUnderTheCatalogueKeyAndReadBackOnlyThere)
{
    const QString plain = QStringLiteral("pw密码");
    const QString a = SetSecret::seal(plain), b = SetSecret::seal(plain);
    EXPECT_TRUE(SetSecret::isSealed(a));
    EXPECT_FALSE(a.contains(QStringLiteral("pw密码")));
    EXPECT_NE(a, b); // a fresh nonce each time
    EXPECT_EQ(SetSecret::unseal(a), plain);
    EXPECT_EQ(SetSecret::seal(QString()), QString());
    // the key lives in the catalogue, not in the account set
    TMyADOQuery k(DbConnection::catalogueConnectionName());
    DMx::OpenSQL(k, QStringLiteral("select count(*) from KvSetKey"));
    EXPECT_EQ(k.Fields(0).AsInteger(), 1);
    TMyADOQuery inSet;
    DMx::OpenSQL(inSet, QStringLiteral("select count(*) from information_schema.tables where lower(table_name) = 'kvsetkey'"));
    EXPECT_EQ(inSet.Fields(0).AsInteger(), 0);

    // the set's data read under another catalogue (a backup restored elsewhere): empty,
    // never the sealed text taken as the password
    const QString other = TestSupport::copyDatabase(QStringLiteral("kv_catalogue"));
    DbConnection::open(QStringLiteral("other-catalogue"), TestSupport::cluster(), other);
    EXPECT_EQ(SetSecret::unseal(a, QStringLiteral("other-catalogue")), QString());
    DbConnection::close(QStringLiteral("other-catalogue"));
    QSqlDatabase::removeDatabase(QStringLiteral("other-catalogue"));
    TestSupport::dropDatabase(other);

    // stored forms: this machine's sealed copy, another machine's, a value from before
    EXPECT_EQ(SetSecret::unseal(ProtectedValue::protect(plain)), plain);
    EXPECT_EQ(SetSecret::unseal(QStringLiteral("enc:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")), QString());
    EXPECT_EQ(SetSecret::unseal(plain), plain);
}

TEST_F(SetSecretTest, AClearPasswordStoredBeforeIsSealedByTheUpgradePass)
{
    DMx::ExeSQL(QStringLiteral("update SMS_SYS set SMS_Pass = 'old-clear'"));
    SetSecret::sealStoredSmsPassword();
    const QString sealed = storedPass();
    EXPECT_TRUE(SetSecret::isSealed(sealed)) << sealed.toStdString();
    EXPECT_FALSE(sealed.contains(QStringLiteral("old-clear")));
    EXPECT_EQ(SetSecret::unseal(sealed), QStringLiteral("old-clear"));
    // a second pass leaves the sealed value alone; an empty one stays empty
    SetSecret::sealStoredSmsPassword();
    EXPECT_EQ(storedPass(), sealed);
    DMx::ExeSQL(QStringLiteral("update SMS_SYS set SMS_Pass = ''"));
    SetSecret::sealStoredSmsPassword();
    EXPECT_EQ(storedPass(), QString());
}
