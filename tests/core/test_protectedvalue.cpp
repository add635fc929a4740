#include "core/platform/protectedvalue.h"
#include "tests/support/testsupport.h"
#include <QFile>

using ProtectedValueTest = TestSupport::HomeTest;

TEST_F(ProtectedValueTest, SealsAndReadsBack)
{
    for (const QString &plain : {QStringLiteral("sa'pass\\word"), QStringLiteral("中文密码"), QString()}) {
        const QString stored = ProtectedValue::protect(plain);
        EXPECT_FALSE(!plain.isEmpty() && stored.contains(plain));
        EXPECT_TRUE(ProtectedValue::isProtected(stored));
        EXPECT_EQ(ProtectedValue::unprotect(stored), plain);
    }
    EXPECT_EQ(QFile::permissions(ProtectedValue::keyFilePath()) & 0x0077, 0) << "key readable by others";
}

TEST_F(ProtectedValueTest, PlainOrForeignValuesReadAsText)
{
    EXPECT_EQ(ProtectedValue::unprotect(QStringLiteral("oldplain")), QStringLiteral("oldplain"));
    const QString sealed = ProtectedValue::protect(QStringLiteral("secret"));
    QFile::remove(ProtectedValue::keyFilePath()); // another installation's key
    EXPECT_EQ(ProtectedValue::unprotect(sealed), sealed);
}
