#include "core/base/inifile.h"
#include "tests/support/testsupport.h"
#include <QFile>
#include <QLockFile>
#include <QThread>
#include <QtConcurrent>

using IniFileTest = TestSupport::HomeTest;

TEST_F(IniFileTest, WindowsSemantics)
{
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ini.WriteString(QStringLiteral("Server"), QStringLiteral("S_Name"), QStringLiteral("127.0.0.1,5432"));
    ini.WriteBool(QStringLiteral("F_Main"), QStringLiteral("CheckBox3"), true);
    ini.WriteString(QStringLiteral("F_Main"), QStringLiteral("Num"), QStringLiteral("abc"));
    ini.WriteString(QStringLiteral("F_Main"), QStringLiteral("Two"), QStringLiteral("2"));
    IniFile again = IniFile::inHome(QStringLiteral("SysSetup.ini")); // write-through: a new reader sees it
    EXPECT_EQ(again.ReadString(QStringLiteral("SERVER"), QStringLiteral("s_name")), QStringLiteral("127.0.0.1,5432"));
    EXPECT_TRUE(again.ReadBool(QStringLiteral("f_main"), QStringLiteral("checkbox3")));
    EXPECT_TRUE(again.ReadBool(QStringLiteral("F_Main"), QStringLiteral("Two")));   // any non-zero is true
    EXPECT_EQ(again.ReadInteger(QStringLiteral("F_Main"), QStringLiteral("Num"), 7), 7); // bad number -> default
    EXPECT_EQ(again.ReadString(QStringLiteral("F_Main"), QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
    again.WriteString(QStringLiteral("server"), QStringLiteral("S_NAME"), QStringLiteral("中文值"));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Server")), QStringList{QStringLiteral("S_Name")}); // one key, not two
    EXPECT_EQ(ini.ReadString(QStringLiteral("Server"), QStringLiteral("S_Name")), QStringLiteral("中文值"));
    ini.EraseSection(QStringLiteral("f_main"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("F_Main")));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("Server")));
}

TEST_F(IniFileTest, ConcurrentWritersLoseNothing)
{
    const QString path = home->path() + QStringLiteral("/Grid.ini");
    QList<QFuture<void>> jobs;
    for (int t = 0; t < 4; ++t)
        jobs << QtConcurrent::run([=] {
            IniFile ini(path);
            for (int i = 0; i < 25; ++i) ini.WriteInteger(QStringLiteral("S%1").arg(t), QStringLiteral("K%1").arg(i), i);
        });
    for (auto &j : jobs) j.waitForFinished();
    IniFile ini(path);
    for (int t = 0; t < 4; ++t) EXPECT_EQ(ini.ReadSection(QStringLiteral("S%1").arg(t)).size(), 25) << t;
}

TEST_F(IniFileTest, AWriterWaitsForASlowNeighbourInsteadOfWritingUnlocked)
{
    // A neighbour holds the lock for longer than a busy machine's few seconds, then saves what
    // it read before: a writer that gave up waiting and saved meanwhile would be overwritten.
    const QString path = home->path() + QStringLiteral("/Slow.ini");
    IniFile(path).WriteInteger(QStringLiteral("A"), QStringLiteral("k"), 0);
    QLockFile held(path + QStringLiteral(".lock"));
    ASSERT_TRUE(held.tryLock(0));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray seen = before.readAll();
    before.close();
    QFuture<void> writer = QtConcurrent::run([=] { IniFile(path).WriteInteger(QStringLiteral("B"), QStringLiteral("k"), 1); });
    QThread::msleep(5500);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::WriteOnly | QIODevice::Truncate));
    after.write(QByteArray(seen).replace("k=0", "k=2"));
    after.close();
    held.unlock();
    writer.waitForFinished();
    IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("k")), 2);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("B"), QStringLiteral("k"), -1), 1);
}
