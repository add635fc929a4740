#include "core/formkit/basedebug.h"
#include "tests/support/testsupport.h"
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>

using DebugLogTest = TestSupport::HomeTest;

TEST_F(DebugLogTest, NoFileWithoutAutoSaveAndEveryLineWithIt)
{
    {
        TBaseDebug dbg(home->path());
        dbg.Log(QStringLiteral("一行"));
    }
    EXPECT_FALSE(QDir(home->path() + QStringLiteral("/DebugLog")).exists());
    QString saved;
    {
        TBaseDebug dbg(home->path());
        dbg.toggleAutoSave();
        dbg.Log(QStringLiteral("第二行"));
        dbg.finish();
        saved = dbg.lastSavedFile();
    }
    ASSERT_TRUE(saved.endsWith(QStringLiteral("LogFile.log")));
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    for (const char *part : {"程序启动...", "当前自动保存的状态改为： True", "第二行", "程序结束时间("})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
}

TEST(DebugLog, LineLimitClearsAndOtherContainersAreRefused)
{
    QPlainTextEdit memo;
    TDebuglog log(&memo);
    log.LineLimit = 5;
    log.Separator = false;
    for (int i = 0; i < 5; ++i) log.Add(QString::number(i));
    EXPECT_TRUE(memo.toPlainText().isEmpty()); // the 5th line reached the limit
    QListWidget list;
    TDebuglog l2(&list);
    l2.TimeStamp = false;
    l2.Separator = false;
    EXPECT_EQ(l2.Add(QStringLiteral("x")), 0);
    QWidget plain;
    TDebuglog bad(&plain);
    EXPECT_THROW(bad.Add(QStringLiteral("x")), std::runtime_error);
}
