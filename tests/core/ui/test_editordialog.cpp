#include "core/base/refusal.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/base/settingsfiles.h"
#include "core/formkit/editordialog.h"
#include "tests/support/testsupport.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// A branch editor built on the kit, as the administration forms build theirs.
class TF_ChainProbe : public TKvEditorDialog {
public:
    TF_ChainProbe()
    {
        setFormName(QStringLiteral("F_ChainAdd"));
        AdvEdit1 = new QLineEdit(body());
        AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
        AdvEdit2 = new QLineEdit(body());
        AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
        addField(QStringLiteral("分店编号："), AdvEdit1);
        addField(QStringLiteral("分店名称："), AdvEdit2);
        addCheck(AdvEdit1, QStringLiteral("分店编号不能为空，请重新输入！"), [this] { return !AdvEdit1->text().trimmed().isEmpty(); });
        addCheck(AdvEdit2, QStringLiteral("分店名称不能为空，请重新输入！"), [this] { return !AdvEdit2->text().trimmed().isEmpty(); });
        setEnterSaves(AdvEdit2);
    }
    QLineEdit *AdvEdit1, *AdvEdit2;
    bool failAfterInsert = false;
    bool throwAfterInsert = false;
protected:
    void SaveData() override
    {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select count(*) from Chain where Chain_id=:v0"));
        q.setParam(0, AdvEdit1->text().trimmed());
        q.OpenQuery();
        if (q.Fields(0).AsInteger() > 0) throw Refusal(QStringLiteral("分店编号已经存在，请重新输入！"), QStringLiteral("AdvEdit1"));
        q.CloseQuery();
        q.SQL.Clear();
        q.SQL.Add(QStringLiteral("insert into Chain(Chain_id,Chain_Name,Chain_Stop) values(:v0,:v1,0)"));
        q.setParams(AdvEdit1->text().trimmed(), AdvEdit2->text().trimmed());
        q.ExecQuery();
        if (failAfterInsert) {
            q.SQL.Clear();
            q.SQL.Add(QStringLiteral("insert into NoSuchTable values(1)"));
            q.ExecQuery();
        }
        if (throwAfterInsert) throw std::invalid_argument("'x' is not a valid number");
    }
    void ClearForNext() override { AdvEdit1->clear(); AdvEdit2->clear(); }
};

int chains(const QString &code)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select count(*) from Chain where Chain_id=:v0"));
    q.setParam(0, code);
    q.OpenQuery();
    return q.Fields(0).AsInteger();
}
}

using EditorDialogTest = TestSupport::DbTest;

TEST_F(EditorDialogTest, ChecksInOrderThenOneTransactionAndContinueAdding)
{
    TF_ChainProbe d;
    d.show();
    QApplication::setActiveWindow(&d);
    EXPECT_TRUE(d.CheckBox3->isChecked()); // ticked on a fresh installation
    EXPECT_EQ(d.Button1->text(), QStringLiteral("保存(F5)"));
    EXPECT_EQ(d.Button2->text(), QStringLiteral("退出(Esc)"));

    // both empty: only the first check speaks
    QTest::keyClick(&d, Qt::Key_F5);
    ASSERT_EQ(TestSupport::shownMessages().size(), 1);
    EXPECT_EQ(TestSupport::shownMessages().last().request.text, QStringLiteral("分店编号不能为空，请重新输入！"));
    EXPECT_EQ(TestSupport::shownMessages().last().request.caption, QStringLiteral("系统信息"));

    // Enter moves from the code to the name; Enter in the name saves; the dialog stays for the next one
    d.AdvEdit1->setFocus();
    QTest::keyClicks(d.AdvEdit1, QStringLiteral("02"));
    QTest::keyClick(d.AdvEdit1, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), d.AdvEdit2);
    d.AdvEdit2->insert(QStringLiteral("二店"));
    EXPECT_EQ(d.AdvEdit2->text(), QStringLiteral("二店"));
    QTest::keyClick(d.AdvEdit2, Qt::Key_Return);
    EXPECT_EQ(chains(QStringLiteral("02")), 1);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.AdvEdit1->text().isEmpty());

    // a refusal inside the transaction shows its text and writes nothing
    d.AdvEdit1->setText(QStringLiteral("02"));
    d.AdvEdit2->setText(QStringLiteral("又一个"));
    EXPECT_FALSE(d.Button1Click());
    EXPECT_EQ(TestSupport::shownMessages().last().request.text, QStringLiteral("分店编号已经存在，请重新输入！"));

    // a database error after the first statement rolls everything back: "保存失败" with the server text
    d.failAfterInsert = true;
    d.AdvEdit1->setText(QStringLiteral("03"));
    EXPECT_FALSE(d.Button1Click());
    EXPECT_EQ(TestSupport::shownMessages().last().request.caption, QStringLiteral("保存失败"));
    EXPECT_TRUE(TestSupport::shownMessages().last().request.text.contains(QStringLiteral("nosuchtable")));
    EXPECT_EQ(chains(QStringLiteral("03")), 0);

    // an error that is not the server's rolls back too, and the next save works
    d.failAfterInsert = false;
    d.throwAfterInsert = true;
    EXPECT_FALSE(d.Button1Click());
    EXPECT_EQ(TestSupport::shownMessages().last().request.caption, QStringLiteral("保存失败"));
    EXPECT_EQ(TestSupport::shownMessages().last().request.text, QStringLiteral("'x' is not a valid number"));
    EXPECT_FALSE(RmoHelper().InTransaction());
    EXPECT_EQ(chains(QStringLiteral("03")), 0);
    d.throwAfterInsert = false;

    // unticking is remembered under the dialog's Name; then a save closes with OK
    d.failAfterInsert = false;
    d.CheckBox3->click();
    EXPECT_FALSE(SettingsFiles::continueAdding(QStringLiteral("F_ChainAdd")));
    EXPECT_TRUE(d.Button1Click());
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(chains(QStringLiteral("03")), 1);

    TF_ChainProbe again;
    EXPECT_FALSE(again.CheckBox3->isChecked());
    again.setEditing(true);
    EXPECT_FALSE(again.CheckBox3->isVisibleTo(&again));
}
