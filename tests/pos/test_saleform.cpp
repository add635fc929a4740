// The sale screen worked by keys: the rights each key needs, a sale from the first
// scan to the saved receipt, and the key characters that never reach the entry.
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "pos/engine/counterlogin.h"
#include "pos/ui/p_jz.h"
#include "pos/ui/p_xgdj.h"
#include "pos/ui/p_xgzk.h"
#include "pos/ui/p_xsms.h"
#include "pos/ui/unit1.h"
#include "tests/pos/posfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {
class SaleForm : public PosTest::CounterTest {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        pos->OpenServer(TestSupport::cluster(), dbName, QStringLiteral("测试帐套"));
        exec(QStringLiteral("insert into Users (id, U_Name, U_Pass, U_Ht, U_Qt, U_POS) values ('05', '收银五', '', 0, 1, '000000000')"));
        exec(QStringLiteral("update PartBasic set P_RetailPrice = 10, P_Member_Price = 9 where P_ID = 'A1'"));
        exec(QStringLiteral("insert into Stock (P_ID, W_Name, Part_SL, Part_CB) values ('A1', '主仓库', 100, 4)"));
        exec(QStringLiteral("insert into WareBasic (id, W_Name) values ('1', '主仓库')"));
        exec(QStringLiteral("update Sys_Setup set Fkc = 0, SelectMH = 0, POSws = 2, POSws_zt = 0"));
    }
    void logIn(const QString &name)
    {
        for (const auto &o : Pos::LoadCounterOperators())
            if (o.name == name) ASSERT_EQ(Pos::CounterLogIn(o, {}, Pos::LoginKind::Handover), Login::Outcome::LoggedIn);
    }
    void scan(Pos::TForm1 &f, const QString &code)
    {
        QTest::keyClicks(f.AdvEdit1, code);
        QTest::keyClick(f.AdvEdit1, Qt::Key_Return);
    }
};
} // namespace

TEST_F(SaleForm, RightsByKeyPresses)
{
    struct Case {
        const char *cashier;
        int key;
        Qt::KeyboardModifiers mods;
        const char *dialog;  // class of the dialog that opens, or ""
        bool refused;        // "您没有权限操作该功能！"
    };
    const Case cases[] = {
        {"收银三", Qt::Key_BracketLeft, Qt::NoModifier, "Pos::TF_xgdj", false},
        {"收银三", Qt::Key_Backslash, Qt::NoModifier, "Pos::TF_xgzk", false},
        {"收银三", Qt::Key_PageUp, Qt::NoModifier, "Pos::TF_xsms", false},
        {"收银三", Qt::Key_F3, Qt::NoModifier, "", true},
        {"收银三", Qt::Key_F5, Qt::ControlModifier, "", false}, // F-keys with Ctrl do nothing
        {"收银五", Qt::Key_BracketLeft, Qt::NoModifier, "", true},
        {"收银五", Qt::Key_Asterisk, Qt::KeypadModifier, "", true},
        {"收银五", Qt::Key_Plus, Qt::KeypadModifier, "", true},
        {"收银五", Qt::Key_PageUp, Qt::NoModifier, "", true},
        {"收银五", Qt::Key_F5, Qt::NoModifier, "", true},
        {"收银五", Qt::Key_F8, Qt::NoModifier, "", true},
        {"收银五", Qt::Key_BracketRight, Qt::NoModifier, "Pos::TF_xgsl", false}, // the quantity needs no right
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.cashier) + " " + std::to_string(c.key));
        TestSupport::resetScripts();
        logIn(QString::fromUtf8(c.cashier));
        Pos::TForm1 f;
        f.StartSale();
        f.AdvComboBox1->setCurrentIndex(0);
        f.show();
        scan(f, QStringLiteral("A1"));
        ASSERT_EQ(f.DBGridEh1->rowCount(), 1);
        QString opened;
        if (*c.dialog)
            TestSupport::answerNextDialog([&](QDialog *d) {
                opened = QString::fromLatin1(d->metaObject()->className());
                return int(QDialog::Rejected);
            });
        QTest::keyClick(f.AdvEdit1, Qt::Key(c.key), c.mods);
        EXPECT_EQ(opened, QString::fromLatin1(c.dialog));
        EXPECT_EQ(TestSupport::wasShown(QStringLiteral("您没有权限操作该功能！")), c.refused);
        f.sale().DeleteAll();
    }
}

TEST_F(SaleForm, ASaleByKeysOnly)
{
    logIn(QStringLiteral("收银三"));
    Pos::TForm1 f;
    f.StartSale();
    f.AdvComboBox1->setCurrentIndex(0);
    f.show();
    // the key characters never reach the entry
    QTest::keyClicks(f.AdvEdit1, QStringLiteral("A+-=*/[]\\1"));
    EXPECT_EQ(f.AdvEdit1->text(), QStringLiteral("A1"));
    QTest::keyClick(f.AdvEdit1, Qt::Key_Return);
    scan(f, QStringLiteral("A1"));
    ASSERT_EQ(f.DBGridEh1->rowCount(), 2);
    EXPECT_EQ(f.LabelTotalJe->text(), QStringLiteral("20.00"));
    // the quantity of the current line: 3
    TestSupport::answerNextDialogOf<Pos::LineDialog>([](Pos::LineDialog *d) {
        d->AdvEdit1->setFocus();
        d->AdvEdit1->selectAll();
        QTest::keyClicks(d->AdvEdit1, QStringLiteral("3"));
        QTest::keyClick(d->AdvEdit1, Qt::Key_Return);
        return d->result();
    });
    QTest::keyClick(f.AdvEdit1, Qt::Key_BracketRight);
    EXPECT_EQ(f.LabelTotalJe->text(), QStringLiteral("40.00"));
    // checkout: cash 50, F5
    TestSupport::answerNextDialogOf<Pos::TF_jz>([](Pos::TF_jz *d) {
        EXPECT_EQ(d->Label1->text(), QStringLiteral("40.00"));
        d->Edit1->setFocus();
        d->Edit1->selectAll();
        QTest::keyClicks(d->Edit1, QStringLiteral("50"));
        EXPECT_EQ(d->Label4->text(), QStringLiteral("10.00"));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    QTest::keyClick(f.AdvEdit1, Qt::Key_Equal);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where Dj_zt = 1")), Currency(1));
    EXPECT_EQ(scalar(QStringLiteral("select SS_je from PJ_CK")), Currency(40));
    EXPECT_EQ(f.DBGridEh1->rowCount(), 0);
    EXPECT_EQ(f.LabelPrev[4]->text(), QStringLiteral("10.00"));
    EXPECT_TRUE(f.LabelPrev[0]->text().endsWith(QStringLiteral("03-0001")));
    EXPECT_TRUE(f.AdvEdit6->text().endsWith(QStringLiteral("03-0002")));
}
