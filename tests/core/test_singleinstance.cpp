#include "core/base/korvexhome.h"
#include "core/platform/singleinstance.h"
#include "tests/support/testsupport.h"
#include <QFile>

using SingleInstanceTest = TestSupport::HomeTest;

TEST_F(SingleInstanceTest, SecondCopyRefusedAndDeadHoldersLockTakenOver)
{
    {
        SingleInstance first(QStringLiteral("Korvex_CS"));
        ASSERT_TRUE(first.tryAcquire());
        SingleInstance second(QStringLiteral("Korvex_CS"));
        EXPECT_FALSE(second.tryAcquire());
        SingleInstance counter(QStringLiteral("KVCs_POS")); // the other program is independent
        EXPECT_TRUE(counter.tryAcquire());
    }
    // A lock file left by a copy that was killed (its process is gone).
    QFile f(KorvexHome::filePath(QStringLiteral("Korvex_CS.lock")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("999999") + "\nKorvex_CS\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    SingleInstance again(QStringLiteral("Korvex_CS"));
    EXPECT_TRUE(again.tryAcquire());
}
