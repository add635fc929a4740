// Account sets: the wizard's refusals and creation, a failed creation leaving the
// name free, and deletion guarded by the set's admin password or the right.
#include "tests/support/testsupport_ui.h"
#include "core/startup/accountsets.h"
#include "core/startup/dm.h"
#include "core/base/globals.h"
#include "core/admin/login.h"
#include "core/db/myadoquery.h"
#include "core/admin/passwords.h"
#include "core/forms/p_account.h"
#include "core/forms/p_accountaddsql.h"
#include "core/formkit/p_popedom.h"
#include "tests/core/login/loginfixture.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>

namespace {
int catalogueCount(const QString &where, const QVariant &v = {})
{
    TMyADOQuery q(DbConnection::catalogueConnectionName());
    q.SQL.Add(QStringLiteral("select count(*) from DBSet ") + where);
    if (v.isValid()) q.setParam(0, v);
    q.OpenQuery();
    return q.Fields(0).AsInteger();
}
QString uniqueDb(const char *stem) { return QStringLiteral("%1_%2").arg(QLatin1String(stem)).arg(QCoreApplication::applicationPid()); }
}

class AccountSetTest : public LoginTest {
protected:
    void TearDown() override
    {
        for (const QString &db : made) TestSupport::dropDatabase(db);
        LoginTest::TearDown();
    }
    QStringList made;
};

TEST_F(AccountSetTest, WizardRefusesBadNamesThenCreatesTheSetWithItsOptions)
{
    if (TDM::TemplateScript().isEmpty()) GTEST_SKIP() << "needs the account-set template";
    const QString db = uniqueDb("NewSet");
    made << db;
    struct Case { QString name, db, message; };
    const Case refusals[] = {
        {QStringLiteral("  "), QStringLiteral("abc"), QStringLiteral("账套名称不能为空！")},
        {QStringLiteral("二店"), QStringLiteral("  "), QStringLiteral("数据库名称不能为空！")},
        {QStringLiteral("二店"), QStringLiteral("1abc"), QStringLiteral("数据库名称必须以字母开头")},
        {QStringLiteral("二店"), QStringLiteral("ab-c"), QStringLiteral("数据库名称必须以字母开头")},
        {QStringLiteral("二店"), QStringLiteral("ab\"; drop"), QStringLiteral("数据库名称必须以字母开头")},
        {QStringLiteral("二店"), QStringLiteral("二店库"), QStringLiteral("数据库名称必须以字母开头")},
        {QStringLiteral("二店"), dbName.toUpper(), QStringLiteral("数据库已经存在，请重新输入！")}, // any case
    };
    TestSupport::answerNextDialogOf<TF_AccountAddSQL>([&](TF_AccountAddSQL *w) {
        for (const Case &c : refusals) {
            w->AdvEdit1->setText(c.name);
            w->AdvEdit2->setText(c.db);
            w->Button1->click();
            EXPECT_EQ(w->Notebook1->currentIndex(), 0) << c.db.toStdString();
            EXPECT_TRUE(TestSupport::shownTexts().last().contains(c.message)) << TestSupport::shownTexts().last().toStdString();
        }
        w->AdvEdit1->setText(QStringLiteral("二店"));
        w->AdvEdit2->setText(QStringLiteral("  ") + db + QStringLiteral(" ")); // blanks trimmed once, for both uses
        w->AdvEdit3->setText(QStringLiteral("分店账套"));
        w->CheckBox8->setChecked(true);
        w->Button1->click();
        EXPECT_EQ(w->Notebook1->currentIndex(), 1);
        w->AdvEdit5->setText(QStringLiteral("12.50"));
        w->CheckBox4->setChecked(true);
        w->CheckBox6->setChecked(true);
        w->AdvEdit4->setText(QStringLiteral("2"));
        w->Button3->click();
        EXPECT_EQ(w->Notebook1->currentIndex(), 2);
        w->Button6->click();
        return w->result();
    });
    TF_Account dlg;
    dlg.setRows(DM()->AccountSets());
    const int rows = dlg.rowCount();
    dlg.Button3->click();
    ASSERT_EQ(dlg.rowCount(), rows + 1);
    EXPECT_EQ(dlg.selectedDbName(), db);
    EXPECT_EQ(catalogueCount(QStringLiteral("where S_Name=:v0 and DB_ZT=1"), db), 1);
    EXPECT_EQ(catalogueCount(QStringLiteral("where DB_ZT=1")), 1); // the only default
    EXPECT_TRUE(AccountSets::DatabaseExists(db));

    DbConnection::open(QStringLiteral("newset"), TestSupport::cluster(), db);
    {
        TMyADOQuery q(QStringLiteral("newset"));
        q.SQL.Add(QStringLiteral("select PurchasePrice_TS, Fkc, SPid, POSws, CK_TS from Sys_Setup"));
        q.OpenQuery();
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.Fields(0).AsCurrency(), Currency::fromString(u"12.5"));
        EXPECT_EQ(q.Fields(1).AsInteger(), 1);
        EXPECT_EQ(q.Fields(2).AsInteger(), 1);
        EXPECT_EQ(q.Fields(3).AsInteger(), 2);
        EXPECT_EQ(q.Fields(4).AsInteger(), 0);
    }
    DbConnection::close(QStringLiteral("newset"));
    QSqlDatabase::removeDatabase(QStringLiteral("newset"));
}

TEST_F(AccountSetTest, FailedCreationDropsTheHalfMadeDatabaseSoTheNameCanBeUsedAgain)
{
    if (TDM::TemplateScript().isEmpty()) GTEST_SKIP() << "needs the account-set template";
    const QString db = uniqueDb("Broken");
    made << db;
    AccountSets::NewSet s;
    s.name = QStringLiteral("坏账套");
    s.dbName = db;
    {
        TMyADOQuery q(DbConnection::catalogueConnectionName());
        q.SQL.Add(QStringLiteral("alter table DBSet rename to DBSet_away"));
        q.ExecQuery();
    }
    EXPECT_THROW(AccountSets::Create(s), DbError);
    EXPECT_FALSE(AccountSets::DatabaseExists(db));
    {
        TMyADOQuery q(DbConnection::catalogueConnectionName());
        q.SQL.Add(QStringLiteral("alter table DBSet_away rename to DBSet"));
        q.ExecQuery();
    }
    AccountSets::Create(s);
    EXPECT_TRUE(AccountSets::DatabaseExists(db));
    EXPECT_EQ(catalogueCount(QStringLiteral("where S_Name=:v0 and DB_ZT=0"), db), 1);
}

TEST_F(AccountSetTest, DeletingAtStartupNeedsThatSetsAdminPassword)
{
    // A second set whose admin has a password.
    const QString other = TestSupport::createDatabase();
    made << other;
    DbConnection::open(QStringLiteral("otherset"), TestSupport::cluster(), other);
    LoginFixture::ensureLoginTables(QStringLiteral("otherset"));
    {
        TMyADOQuery q(QStringLiteral("otherset"));
        q.SQL.Add(QStringLiteral("delete from Users"));
        q.ExecQuery();
    }
    LoginFixture::addOperator(QStringLiteral("otherset"), QStringLiteral("01"), QStringLiteral("admin"), Passwords::MakeRecord(QStringLiteral("boss")));
    DbConnection::close(QStringLiteral("otherset"));
    QSqlDatabase::removeDatabase(QStringLiteral("otherset"));
    {
        TMyADOQuery q(DbConnection::catalogueConnectionName());
        q.SQL.Add(QStringLiteral("insert into DBSet (DB_Name, rq, DB_Bz, S_Name, DB_ZT) values ('甲', '2026-01-01', '', :v0, 0), ('乙', '2026-01-01', '', :v1, 0)"));
        q.setParams(dbName, other);
        q.ExecQuery();
    }
    TF_Account dlg;
    dlg.Tag = 0;
    dlg.setRows(DM()->AccountSets());
    const int rows = dlg.rowCount();
    ASSERT_GE(rows, 2);
    int otherRow = -1;
    for (int r = 0; r < rows; ++r)
        if (dlg.AdvStringGrid1->item(r, 1)->text() == other) otherRow = r;
    dlg.AdvStringGrid1->selectRow(otherRow);

    TestSupport::answerNextDialogOf<TF_AccountPass>([](TF_AccountPass *p) {
        p->AdvEdit1->setText(QStringLiteral("guess"));
        p->Button1->click();
        return p->result();
    });
    dlg.Button4->click();
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("admin密码不正确，不能删除该账套！")));
    EXPECT_TRUE(AccountSets::DatabaseExists(other));
    EXPECT_EQ(dlg.rowCount(), rows);

    TestSupport::answerNextDialogOf<TF_AccountPass>([](TF_AccountPass *p) {
        p->AdvEdit1->setText(QStringLiteral("boss"));
        p->Button1->click();
        return p->result();
    });
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("确认要删除该账套吗?"));
    dlg.Button4->click();
    EXPECT_FALSE(AccountSets::DatabaseExists(other));
    EXPECT_EQ(catalogueCount(QStringLiteral("where S_Name=:v0"), other), 0);
    EXPECT_EQ(dlg.rowCount(), rows - 1);
}

TEST_F(AccountSetTest, InTheRunningProgramCreatingAndDeletingNeedTheRight)
{
    LoginFixture::addOperator(DbConnection::mainConnectionName(), QStringLiteral("02"), QStringLiteral("张三"), QString());
    ASSERT_EQ(Login::LogIn({QStringLiteral("02"), QStringLiteral("张三")}, QString()), Login::Outcome::LoggedIn);
    TF_Account dlg;
    dlg.Tag = 1;
    dlg.appendRow(QStringLiteral("甲"), QStringLiteral("not_there_a"), QString());
    dlg.appendRow(QStringLiteral("乙"), QStringLiteral("not_there_b"), QString());
    int boxes = 0;
    for (int i = 0; i < 2; ++i)
        TestSupport::answerNextDialogOf<TF_Popedom>([&](TF_Popedom *d) {
            ++boxes;
            return int(QDialog::Accepted);
        });
    dlg.Button3->click(); // no wizard opens
    dlg.Button4->click(); // no password box, no question
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(dlg.rowCount(), 2);

    // The last set is never deleted; an empty list has nothing to delete or choose.
    dlg.AdvStringGrid1->removeRow(0);
    dlg.Button4->click();
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("剩余最后一部账套，不能被删除！")));
    dlg.AdvStringGrid1->removeRow(0);
    dlg.Button4->click();
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("没有账套可以删除！")));
    dlg.Button1->click();
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("没有可供选择的账套！")));
}
