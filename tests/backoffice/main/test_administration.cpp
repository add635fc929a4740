// The administration periphery of the main window, opened from the window behind
// its right and driven by key presses: backup and restore, system initialisation,
// the upgrade form, daily-closing settings, account-set administration, the
// reconnection and the account-set switch, and the timers on a test clock.
#include "backoffice/main/p_bf.h"
#include "backoffice/main/p_rj.h"
#include "backoffice/main/p_set_account.h"
#include "backoffice/main/p_set_initialization.h"
#include "backoffice/main/unit1.h"
#include "core/base/globals.h"
#include "core/base/inifile.h"
#include "core/db/myadoquery.h"
#include "core/forms/p_account.h"
#include "core/forms/p_login.h"
#include "core/platform/dbbackup.h"
#include "tests/support/testsupport_ui.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTimeEdit>
#include <QToolButton>

namespace {
using TestSupport::answerNextDialog;
using TestSupport::answerNextQuestion;
using TestSupport::wasShown;

int count(const QString &sql, const QString &conn = DbConnection::mainConnectionName())
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    q.OpenQuery();
    return q.Fields(0).AsInteger();
}
QString value(const QString &sql, const QString &conn = DbConnection::mainConnectionName())
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    q.OpenQuery();
    return q.Eof() ? QString() : q.Fields(0).AsString();
}
void exec(const QString &sql, const QString &conn = DbConnection::mainConnectionName())
{
    TMyADOQuery q(conn);
    q.SQL.Add(sql);
    q.ExecQuery();
}
// Presses a button as a user does: focus and space.
void press(QAbstractButton *b)
{
    ASSERT_TRUE(b);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
}
template <typename T> T *child(QWidget *w, const char *name) { return w->findChild<T *>(QLatin1String(name)); }

class Administration : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("admin");
        Globals::DatabaseName = dbName;
        Globals::AccountSetName = QStringLiteral("测试账套");
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
        // the catalogue lists this test's set
        exec(QStringLiteral("update DBSet set S_Name='%1', DB_Name='测试账套', DB_ZT=1").arg(dbName), DbConnection::catalogueConnectionName());
    }
    void TearDown() override
    {
        TForm1::setClock({});
        Globals::CurrentUserName.clear();
        Globals::SmsHysr = false;
        DbTest::TearDown();
    }
    QTemporaryDir dir;
};
}

TEST_F(Administration, BackupDialogRefusesAnEmptyFolderAndBacksUp)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    answerNextDialog([&](QDialog *d) {
        auto *f = qobject_cast<TF_Bf *>(d);
        EXPECT_TRUE(f);
        if (!f) return int(QDialog::Rejected);
        press(f->Button1); // no folder typed
        EXPECT_TRUE(wasShown(QStringLiteral("请选择备份的路径！")));
        f->AdvEdit1->setFocus();
        QTest::keyClicks(f->AdvEdit1, dir.path());
        press(f->Button1);
        return d->result();
    });
    w.OpenFunction(QStringLiteral("F_Bf"));
    EXPECT_TRUE(wasShown(QStringLiteral("备份完成！")));
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.Dat")});
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(DbBackup::LooksLikeBackup(dir.filePath(files.first())));
    EXPECT_TRUE(QDir::root().entryList({QStringLiteral("*.Dat")}).isEmpty());
}

TEST_F(Administration, BackupSettingsAreSaved)
{
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ini.WriteString(QStringLiteral("F_Bf"), QStringLiteral("AdvEdit8"), QStringLiteral("kept@example.com"));
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    answerNextDialog([&](QDialog *d) {
        auto *f = qobject_cast<TF_Bf *>(d);
        press(f->CheckBox1);
        f->AdvEdit2->setText(dir.path());
        f->AdvEdit3->setFocus();
        f->AdvEdit3->selectAll();
        QTest::keyClicks(f->AdvEdit3, QStringLiteral("700"));
        f->AdvEdit8->setText(QStringLiteral("other@example.com")); // not stored while mailing is off
        press(f->CheckBox2); // written at once
        EXPECT_TRUE(IniFile::inHome(QStringLiteral("SysSetup.ini")).ReadBool(QStringLiteral("F_Bf"), QStringLiteral("CheckBox2")));
        press(f->Button2);
        QTest::keyClick(f, Qt::Key_Escape);
        return d->result();
    });
    w.OpenFunction(QStringLiteral("F_Bf"));
    EXPECT_TRUE(wasShown(QStringLiteral("保存成功！")));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("F_Bf"), QStringLiteral("CheckBox1")));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("F_Bf"), QStringLiteral("AdvEdit3")), 700);
    EXPECT_EQ(ini.ReadString(QStringLiteral("F_Bf"), QStringLiteral("AdvEdit8")), QStringLiteral("kept@example.com"));

    // 700 hours do not fit a 32-bit interval in milliseconds: the timer ticks hourly
    // and the backup is due 700 hours after start
    const QDateTime start(QDate(2024, 3, 5), QTime(9, 7));
    TForm1::setClock([start] { return start; });
    TForm1 w2;
    ASSERT_TRUE(w2.AfterLogin());
    EXPECT_TRUE(w2.Timer1->isActive());
    EXPECT_EQ(w2.Timer1->interval(), 3600000);
    EXPECT_EQ(w2.nextBackup(), start.addSecs(700 * 3600));
}

TEST_F(Administration, TimedBackupRunsWhenDueAndKeepsTheWindowResponsive)
{
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ini.WriteBool(QStringLiteral("F_Bf"), QStringLiteral("CheckBox1"), true);
    ini.WriteInteger(QStringLiteral("F_Bf"), QStringLiteral("AdvEdit3"), 2);
    ini.WriteString(QStringLiteral("F_Bf"), QStringLiteral("AdvEdit2"), dir.path());
    QDateTime clock(QDate(2024, 3, 5), QTime(7, 7));
    TForm1::setClock([&clock] { return clock; });
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    EXPECT_EQ(w.Timer1->interval(), 7200000);
    w.Timer1Timer(); // not yet due
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.Dat")}).isEmpty());
    clock = clock.addSecs(2 * 3600);
    bool finished = false, ok = false;
    QObject::connect(&w, &TForm1::backupFinished, [&](bool r) { finished = true; ok = r; });
    w.Timer1Timer();
    EXPECT_FALSE(finished); // runs in the background
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 120000));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("2024_3_5_9_7.Dat"))));
    EXPECT_EQ(w.nextBackup(), clock.addSecs(2 * 3600));

    // an empty folder is logged, never a file in the root
    ini.WriteString(QStringLiteral("F_Bf"), QStringLiteral("AdvEdit2"), QString());
    clock = clock.addSecs(2 * 3600);
    w.Timer1Timer();
    EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog where Content like '自动备份数据库失败：%'")), 1);
}

TEST_F(Administration, RestoreReplacesTheDataOnlyFromAGoodBackup)
{
    exec(QStringLiteral("insert into Often(Form,Sender,zt,Caption) values ('Sale','AdvShapeButton1',1,'商品销售')"));
    const QString file = dir.filePath(QStringLiteral("good.Dat"));
    DbBackup::Backup(TestSupport::cluster(), dbName, file);
    exec(QStringLiteral("delete from Often"));
    const QString bad = dir.filePath(QStringLiteral("bad.Dat.zipx"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x10\0\0\0garbage", 11);
    }
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    auto restore = [&](const QString &path) {
        answerNextDialog([&](QDialog *d) {
            auto *edit = child<QLineEdit>(d, "AdvEdit1");
            edit->setFocus();
            QTest::keyClicks(edit, path);
            press(child<QPushButton>(d, "Button1"));
            return d->result();
        });
        w.OpenFunction(QStringLiteral("F_Restore"));
    };
    restore(bad);
    EXPECT_TRUE(wasShown(QStringLiteral("恢复数据库失败：")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Often")), 0);
    restore(file);
    EXPECT_TRUE(wasShown(QStringLiteral("恢复完成，请重新启动软件，以免造成数据丢失！")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from Often")), 1); // the program works on the restored data
    EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog where Content like '恢复数据库。%good.Dat'")), 1);
}

TEST_F(Administration, InitialisationAsksFirstAndRunsInOneTransaction)
{
    exec(QStringLiteral("insert into StockChange(Date_Time) values ('2024-03-05 10:00:00'), ('2024-03-04 10:00:00')"));
    exec(QStringLiteral("insert into Stock(P_ID, W_Name, Part_SL) values ('00001', '主仓库', 5)"));
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    auto run = [&](const char *radio, int answer, QDate from = {}, QDate to = {}) {
        answerNextDialog([&](QDialog *d) {
            auto *f = qobject_cast<TF_Set_Initialization *>(d);
            press(child<QRadioButton>(d, radio));
            if (from.isValid()) {
                f->DateTimePicker1->setDate(from);
                f->DateTimePicker2->setDate(to);
            }
            press(f->Button1);
            if (d->result() != QDialog::Accepted) QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        });
        w.OpenFunction(QStringLiteral("F_Set_Initialization"));
    };
    answerNextQuestion(Msg::No, QStringLiteral("测试账套"));
    run("RadioButton3", Msg::No);
    EXPECT_EQ(count(QStringLiteral("select count(*) from StockChange")), 2);

    answerNextQuestion(Msg::Yes, QStringLiteral("库存数量和往来余额将保持不变"));
    run("RadioButton4", Msg::Yes, QDate(2024, 3, 5), QDate(2024, 3, 5));
    EXPECT_EQ(count(QStringLiteral("select count(*) from StockChange")), 1); // the day before stays
    EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog where Content='清除指定时间段的营业数据营业时间2024-03-05至2024-03-05'")), 1);

    answerNextQuestion(Msg::Yes, QStringLiteral("清除所有营业数据，保留库存数据"));
    run("RadioButton3", Msg::Yes);
    EXPECT_TRUE(wasShown(QStringLiteral("初始化数据库完成，请重新启动软件，以免数据出错！")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from StockChange")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Stock")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog")), 1); // its own entry only

    // a failing statement rolls everything back and names the server's error
    exec(QStringLiteral("insert into StockChange(Date_Time) values ('2024-03-05 10:00:00')"));
    exec(QStringLiteral("drop table khxsthje"));
    answerNextQuestion(Msg::Yes);
    run("RadioButton1", Msg::Yes);
    EXPECT_EQ(count(QStringLiteral("select count(*) from StockChange")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Stock")), 1);
    EXPECT_EQ(TestSupport::shownMessages().last().request.caption, QStringLiteral("保存失败"));
}

// The member-type discounts of goods go with the promotions (mode 1) and with the
// goods and types (mode 2), so goods or a type made again under the same code start
// without the old discount; mode 3 keeps the promotions and so the discounts.
TEST_F(Administration, InitialisationClearsMemberTypeDiscountsWithWhatTheyBelongTo)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    const struct {
        const char *radio;
        int kept;
    } cases[] = {{"RadioButton3", 1}, {"RadioButton1", 0}, {"RadioButton2", 0}};
    for (const auto &c : cases) {
        exec(QStringLiteral("delete from Member_dzl"));
        exec(QStringLiteral("insert into Member_dzl(hylx, P_ID, dzl) values ('金卡', '00001', 0.8)"));
        answerNextQuestion(Msg::Yes);
        answerNextDialog([&](QDialog *d) {
            auto *f = qobject_cast<TF_Set_Initialization *>(d);
            press(child<QRadioButton>(d, c.radio));
            press(f->Button1);
            if (d->result() != QDialog::Accepted) QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        });
        w.OpenFunction(QStringLiteral("F_Set_Initialization"));
        EXPECT_EQ(count(QStringLiteral("select count(*) from Member_dzl")), c.kept) << c.radio;
    }
}

TEST_F(Administration, UpgradeFormNeedsItsRightAndNamesFailedSteps)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    auto upgrade = [&] {
        answerNextDialog([&](QDialog *d) {
            press(child<QPushButton>(d, "Button1"));
            QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        });
        w.OpenFunction(QStringLiteral("F_SET_UpdateDB"));
    };
    upgrade();
    EXPECT_TRUE(wasShown(QStringLiteral("升级数据库完成！")));
    exec(QStringLiteral("drop table Often"));
    upgrade();
    EXPECT_TRUE(wasShown(QStringLiteral("升级数据库未全部完成，以下步骤出错：")));
    EXPECT_FALSE(TestSupport::shownTexts().last().contains(QStringLiteral("升级数据库完成！")));

    // without the right the form does not open (the no-right box instead)
    Globals::CurrentUserName = QStringLiteral("clerk");
    Globals::UserRights[1] = QString(65, u'0');
    bool opened = false;
    answerNextDialog([&](QDialog *d) {
        opened = QString::fromLatin1(d->metaObject()->className()) == QLatin1String("TF_SET_UpdateDB");
        return int(QDialog::Rejected);
    });
    w.OpenFunction(QStringLiteral("F_SET_UpdateDB"));
    EXPECT_FALSE(opened);
}

TEST_F(Administration, DailyClosingSettingsRoundTrip)
{
    TF_rj_set a;
    EXPECT_TRUE(a.RadioButton1->isChecked());
    EXPECT_FALSE(a.DateTimePicker2->isEnabled());
    EXPECT_EQ(a.DateTimePicker1->dateTime().date(), QDate::currentDate()); // no closing recorded yet
    press(a.RadioButton3);
    EXPECT_TRUE(a.DateTimePicker2->isEnabled());
    a.DateTimePicker2->setTime(QTime(23, 30));
    press(a.Button2);
    EXPECT_TRUE(wasShown(QStringLiteral("保存成功！")));
    TF_rj_set b;
    EXPECT_TRUE(b.RadioButton3->isChecked());
    EXPECT_EQ(b.DateTimePicker2->time(), QTime(23, 30));
    press(b.RadioButton2);
    press(b.Button2);
    TF_rj_set c;
    EXPECT_TRUE(c.RadioButton2->isChecked());
    EXPECT_EQ(c.DateTimePicker2->time(), QTime(2, 0));
    EXPECT_EQ(value(QStringLiteral("select rj_date from Sys_Setup")), QStringLiteral("23:30:00")); // written in every mode
}

TEST_F(Administration, AccountSetAdministration)
{
    const QString other = TestSupport::createDatabase();
    exec(QStringLiteral("insert into DBSet (DB_Name, rq, DB_Bz, S_Name, DB_ZT) values ('分店账套', '2024-01-01', '', '%1', 0)").arg(other),
         DbConnection::catalogueConnectionName());
    TF_Set_Account f;
    ASSERT_EQ(f.DBGridEh1->rowCount(), 2);
    EXPECT_EQ(f.currentDbName(), dbName);
    // the set in use is never dropped
    answerNextQuestion(Msg::Yes);
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_TRUE(wasShown(QStringLiteral("删除账套失败：")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from pg_database where datname='%1'").arg(dbName)), 1);

    // the other set becomes the default; a blank name is refused first
    f.DBGridEh1->setCurrentCell(1, 0);
    answerNextDialog([&](QDialog *d) {
        auto *m = qobject_cast<TF_Set_Account_M *>(d);
        m->AdvEdit1->setText(QStringLiteral("   "));
        press(m->Button1);
        EXPECT_TRUE(wasShown(QStringLiteral("账套名称不能为空！")));
        m->AdvEdit1->setText(QStringLiteral(" 新名称 "));
        press(m->CheckBox8);
        m->AdvEdit2->setFocus();
        QTest::keyClick(m->AdvEdit2, Qt::Key_Return); // Enter in the remark saves
        return d->result();
    });
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(value(QStringLiteral("select DB_Name from DBSet where DB_ZT=1"), DbConnection::catalogueConnectionName()), QStringLiteral(" 新名称 "));
    EXPECT_EQ(count(QStringLiteral("select count(*) from DBSet where DB_ZT=1"), DbConnection::catalogueConnectionName()), 1);

    // deleting the other set drops its database; then the last one is kept
    f.Reload(other);
    answerNextQuestion(Msg::Yes, QStringLiteral("确认要删除该账套吗?"));
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from pg_database where datname='%1'").arg(other)), 0);
    EXPECT_EQ(f.DBGridEh1->rowCount(), 1);
    QTest::keyClick(&f, Qt::Key_F4);
    EXPECT_TRUE(wasShown(QStringLiteral("剩余最后一部账套，不能被删除！")));
}

TEST_F(Administration, ReconnectionClaimsTheMarkerAgain)
{
    ASSERT_TRUE(DM()->GetUse(QStringLiteral("admin")));
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    auto connectOnce = [&] {
        answerNextDialog([&](QDialog *d) {
            press(child<QPushButton>(d, "Button1"));
            QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        });
        w.OpenFunction(QStringLiteral("F_LinkData"));
    };
    connectOnce();
    EXPECT_TRUE(wasShown(QStringLiteral("连接数据库成功！")));
    QSqlDatabase other = DbConnection::open(QStringLiteral("other-workstation"), TestSupport::cluster(), catalogueName);
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec(QStringLiteral("select LineData from p_LineData('kvcsadmin')")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 1); // still held by this program after reconnecting

    // another workstation takes the operator while this one is cut off
    DbConnection::close(DbConnection::catalogueConnectionName());
    // the server frees the marks of the ended session a moment later
    EXPECT_TRUE(QTest::qWaitFor([&] { return q.exec(QStringLiteral("select LineData from p_LineData('kvcsadmin')")) && q.next() && q.value(0).toInt() == 0; }, 10000));
    connectOnce();
    EXPECT_TRUE(wasShown(QStringLiteral("请选择其它用户，该用户已经登录！")));
    q.finish();
    other.close();
}

TEST_F(Administration, SwitchLogsIntoTheChosenSetOrKeepsThePrevious)
{
    const QString other = TestSupport::createDatabase();
    exec(QStringLiteral("insert into DBSet (DB_Name, rq, DB_Bz, S_Name, DB_ZT) values ('分店账套', '2024-01-01', '', '%1', 0)").arg(other),
         DbConnection::catalogueConnectionName());
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    auto choose = [&](int loginResult) {
        answerNextDialog([&](QDialog *d) {
            auto *a = qobject_cast<TF_Account *>(d);
            a->AdvStringGrid1->setCurrentCell(1, 0);
            return int(QDialog::Accepted);
        });
        answerNextDialog([&](QDialog *d) {
            auto *l = qobject_cast<TF_Login *>(d);
            EXPECT_EQ(l->AdvComboBox1->currentText(), QStringLiteral("admin"));
            if (loginResult != QDialog::Accepted) return loginResult;
            press(l->AdvShapeButton1);
            return d->result();
        });
        QTest::mouseClick(w.Label1, Qt::LeftButton);
    };
    choose(QDialog::Rejected);
    EXPECT_EQ(Globals::DatabaseName, dbName);
    EXPECT_EQ(value(QStringLiteral("select current_database()")), dbName);

    Globals::UserRights[1] = QString(65, u'0'); // the login loads the rights again
    choose(QDialog::Accepted);
    EXPECT_EQ(Globals::DatabaseName, other);
    EXPECT_EQ(Globals::AccountSetName, QStringLiteral("分店账套"));
    EXPECT_EQ(value(QStringLiteral("select current_database()")), other);
    EXPECT_EQ(w.RzStatusPane2->text(), QStringLiteral("当前账套：分店账套"));
    EXPECT_EQ(Globals::UserRights[1], QString(Globals::UserRights[1].size(), u'1'));
    EXPECT_EQ(count(QStringLiteral("select count(*) from UseLog where Content='登录程序'")), 1);
    DbConnection::open(DbConnection::mainConnectionName(), TestSupport::cluster(), dbName);
    TestSupport::dropDatabase(other);
}

TEST_F(Administration, BirthdayTimerIsArmedOnlyWhenSwitchedOn)
{
    for (bool on : {false, true}) {
        Globals::SmsHysr = on;
        TForm1 w;
        ASSERT_TRUE(w.AfterLogin());
        EXPECT_EQ(w.Timer5->isActive(), on);
        EXPECT_EQ(w.Timer5->interval(), 7000);
    }
}
