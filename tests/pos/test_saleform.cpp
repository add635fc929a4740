// The sale screen worked by keys: the rights each key needs, a sale from the first
// scan to the saved receipt, and the key characters that never reach the entry.
#include "core/db/dbconnection.h"
#include "core/formkit/guardedapplication.h"
#include "core/formkit/kvgrid.h"
#include "core/startup/dm.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "pos/engine/counterlogin.h"
#include "pos/ui/p_jz.h"
#include "pos/ui/p_pos_th.h"
#include "pos/ui/p_selectmember.h"
#include "pos/ui/p_xgdj.h"
#include "pos/ui/p_xgzk.h"
#include "pos/ui/p_xsms.h"
#include "pos/ui/unit1.h"
#include "core/base/inifile.h"
#include "pos/engine/possql.h"
#include "pos/ui/p_linedialog.h"
#include "tests/pos/posfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QSqlQuery>
#include <QStyle>
#include <QTest>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>
#include <cerrno>
#include <functional>
#include <utility>

namespace {
// How a test opens the sale screen.
struct Sale {
    QString cashier = QStringLiteral("收银三"); // logged in first
    bool handler = true;                       // the first 营业员 chosen
    QSize size;                                // laid out at it before the test looks
};

class SaleForm : public PosTest::CounterTest {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        pos->OpenServer(TestSupport::cluster(), dbName, QStringLiteral("测试帐套"));
        exec(QStringLiteral("insert into Users (id, U_Name, U_Pass, U_Ht, U_Qt, U_POS) values ('05', '收银五', '', 0, 1, '000000000')"));
        exec(QStringLiteral("update PartBasic set P_RetailPrice = 10, P_Member_Price = 9 where P_ID = 'A1'"));
        stockUp({{QStringLiteral("A1"), 100, 4}});
        exec(QStringLiteral("insert into WareBasic (id, W_Name) values ('1', '主仓库')"));
        exec(QStringLiteral("update Sys_Setup set Fkc = 0, SelectMH = 0, POSws = 2, POSws_zt = 0"));
    }
    void logIn(const QString &name)
    {
        for (const auto &o : Pos::LoadCounterOperators())
            if (o.name == name) ASSERT_EQ(Pos::CounterLogIn(o, {}, Pos::LoginKind::Handover), Login::Outcome::LoggedIn);
    }
    // The sale screen as the counter shows it after the cashier's login: a sale
    // started and the screen shown.
    void openSale(Pos::TForm1 &f, const Sale &sale = {})
    {
        logIn(sale.cashier);
        f.StartSale();
        if (sale.handler) f.AdvComboBox1->setCurrentIndex(0);
        if (sale.size.isValid()) f.resize(sale.size);
        f.show();
        if (sale.size.isValid()) QApplication::processEvents();
    }
    void scan(Pos::TForm1 &f, const QString &code)
    {
        QTest::keyClicks(f.AdvEdit1, code);
        QTest::keyClick(f.AdvEdit1, Qt::Key_Return);
    }
    // The sale screen active with one line of A1, and the connection that ends the
    // counter's session when the server goes away (serverMovesTo).
    void openSaleWithALine(Pos::TForm1 &f)
    {
        openSecondConnection(QStringLiteral("server-side"));
        openSale(f);
        QApplication::setActiveWindow(&f);
        scan(f, QStringLiteral("A1"));
        ASSERT_EQ(f.DBGridEh1->rowCount(), 1);
    }
    // The server goes away under the sale: its session ends and from now on the
    // counter's server is the listener at `port` on this machine. Returns the server
    // as it was.
    ServerSettings serverMovesTo(int port)
    {
        const ServerSettings server = pos->core().server();
        ServerSettings away = server;
        away.host = QStringLiteral("127.0.0.1");
        away.port = port;
        TestSupport::endServerSession(DbConnection::mainConnectionName(), QStringLiteral("server-side"));
        pos->core().setServer(away);
        return server;
    }
    // The value the next line dialog (quantity, price, discount) takes, typed and confirmed.
    static void typeValue(const char *v)
    {
        TestSupport::answerNextDialogOf<Pos::LineDialog>([v](Pos::LineDialog *d) {
            d->AdvEdit1->setFocus();
            d->AdvEdit1->selectAll();
            QTest::keyClicks(d->AdvEdit1, QString::fromLatin1(v));
            QTest::keyClick(d->AdvEdit1, Qt::Key_Return);
            return d->result();
        });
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
        Pos::TForm1 f;
        openSale(f, {.cashier = QString::fromUtf8(c.cashier)});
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
    Pos::TForm1 f;
    openSale(f);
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
    // checkout: the cashier types the 50 handed over straight away, then F5
    TestSupport::answerNextDialogOf<Pos::TF_jz>([](Pos::TF_jz *d) {
        EXPECT_EQ(d->Label1->text(), QStringLiteral("40.00"));
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(QApplication::focusWidget(), d->Edit1);
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : d, QStringLiteral("50"));
        EXPECT_EQ(d->Edit1->text(), QStringLiteral("50"));
        EXPECT_EQ(d->Label4->text(), QStringLiteral("10.00"));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    QTest::keyClick(f.AdvEdit1, Qt::Key_Equal);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where Dj_zt = 1")), Currency(1));
    EXPECT_EQ(scalar(QStringLiteral("select SS_je from PJ_CK")), Currency(40));
    EXPECT_EQ(f.DBGridEh1->rowCount(), 0);
    // the previous sale: total, receivable and the change given
    EXPECT_EQ(f.LabelPrev[1]->text(), QStringLiteral("40.00"));
    EXPECT_EQ(f.LabelPrev[3]->text(), QStringLiteral("40.00"));
    EXPECT_EQ(f.LabelPrev[4]->text(), QStringLiteral("10.00"));
    EXPECT_TRUE(f.LabelPrev[0]->text().endsWith(QStringLiteral("03-0001")));
    EXPECT_TRUE(f.AdvEdit6->text().endsWith(QStringLiteral("03-0002")));
}

TEST_F(SaleForm, CheckoutPresetsAndRefusals)
{
    struct Case {
        const char *name;
        const char *total, *due, *balance;
        bool member;
        int points;
        const char *jfxf;
        const char *cash, *card, *credit, *points_, *discount; // typed; "" keeps the preset
        const char *presetCash, *presetCard;
        const char *refusal; // "" accepted
    };
    const Case cases[] = {
        {"balance below due", "80", "80", "50", true, 0, "0", "", "", "", "", "", "30.00", "50.00", ""},
        {"balance covers due", "80", "80", "100", true, 0, "0", "", "", "", "", "", "0.00", "80.00", ""},
        {"stored value above balance", "80", "80", "50", true, 0, "0", "", "60", "", "", "", "30.00", "50.00",
         "储值卡内余额不足，请选择其它付款方式！"},
        {"points within", "63.5", "63.5", "0", true, 2500, "100", "38.5", "", "", "25", "", "63.50", "0.00", ""},
        {"points beyond", "63.5", "63.5", "0", true, 2500, "100", "38.49", "", "", "25.01", "", "63.50", "0.00",
         "会员积分不足，请选择其它付款方式！"},
        {"cash short", "63.5", "63.5", "0", false, 0, "0", "60", "", "", "", "", "63.50", "0.00", "付款金额小于应收金额！"},
        {"card above due", "63.5", "63.5", "0", false, 0, "0", "", "", "70", "", "", "63.50", "0.00", "付款金额大于应收金额！"},
        {"discount above limit", "63.5", "63.5", "0", false, 0, "0", "", "", "", "", "60", "63.50", "0.00",
         "优惠金额大于该操作员的最高优惠金额！最高优惠金额为：50.00元"},
        // a return shows what is paid out as positive amounts
        {"a return sale", "-20", "-20", "0", false, 0, "0", "", "", "", "", "", "20.00", "0.00", ""},
        {"a return to the stored value", "-20", "-20", "50", true, 0, "0", "", "", "", "", "", "0.00", "20.00", ""},
        {"a return paid out short", "-20", "-20", "0", false, 0, "0", "15", "", "", "", "", "20.00", "0.00", "退款金额小于应退金额！"},
        {"a return paid out beyond", "-20", "-20", "0", false, 0, "0", "25", "", "", "", "", "20.00", "0.00", "退款金额大于应退金额！"},
        {"a sale paid by negative cash", "63.5", "63.5", "0", false, 0, "0", "-100", "", "", "", "", "63.50", "0.00",
         "付款金额小于应收金额！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::resetScripts();
        Pos::CheckoutInput in;
        in.total = Currency::fromString(QString::fromLatin1(c.total));
        in.due = Currency::fromString(QString::fromLatin1(c.due));
        in.balance = Currency::fromString(QString::fromLatin1(c.balance));
        in.memberSet = c.member;
        in.points = c.points;
        in.jfxf = Currency::fromString(QString::fromLatin1(c.jfxf));
        in.discountLimit = Currency(50);
        Pos::TF_jz d(in);
        EXPECT_EQ(d.Edit1->text(), QString::fromLatin1(c.presetCash));
        EXPECT_EQ(d.Edit2->text(), QString::fromLatin1(c.presetCard));
        EXPECT_EQ(d.Edit5->isEnabled(), c.member && c.jfxf != std::string("0"));
        auto type = [](TMoneyEdit *e, const char *v) {
            if (!*v) return;
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QString::fromLatin1(v));
        };
        type(d.Edit2, c.card);
        type(d.Edit3, c.credit);
        type(d.Edit5, c.points_);
        type(d.Edit6, c.discount);
        type(d.Edit1, c.cash);
        EXPECT_EQ(d.Button1Click(), !*c.refusal);
        if (*c.refusal) EXPECT_TRUE(TestSupport::wasShown(QString::fromUtf8(c.refusal)));
    }
}

// A return by goods paid out in cash: the checkout says what goes back to the customer
// (no change as a negative number), the cash typed is what is handed out, and the
// previous-sale panel tells the same figures as the checkout did.
TEST_F(SaleForm, AReturnPaysOutWhatIsOwedAndThePreviousSaleSaysSo)
{
    Pos::TForm1 f;
    openSale(f);
    TestSupport::answerNextDialogOf<Pos::TF_POS_th>([](Pos::TF_POS_th *d) {
        QTest::keyClicks(d->Edit1, QStringLiteral("A1"));
        QTest::keyClick(d->Edit1, Qt::Key_Return);
        QTest::keyClick(d->Edit1, Qt::Key_F5);
        return d->result();
    });
    QTest::keyClick(f.AdvEdit1, Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(f.LabelTotalJe->text(), QStringLiteral("-10.00"));
    TestSupport::answerNextDialogOf<Pos::TF_jz>([](Pos::TF_jz *d) {
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        EXPECT_EQ(d->Label1->text(), QStringLiteral("10.00"));
        EXPECT_EQ(d->Edit1->text(), QStringLiteral("10.00"));
        EXPECT_EQ(d->Label4->text(), QStringLiteral("0.00"));
        // the cashier types the 10 handed out over the amount owed
        QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : d, QStringLiteral("10"));
        EXPECT_EQ(d->Label2->text(), QStringLiteral("10.00"));
        EXPECT_EQ(d->Label4->text(), QStringLiteral("0.00"));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    QTest::keyClick(f.AdvEdit1, Qt::Key_Equal);
    EXPECT_EQ(scalar(QStringLiteral("select SS_je from PJ_CK")), Currency(-10));
    EXPECT_EQ(scalar(QStringLiteral("select FK_xj from PJ_CK")), Currency(-10));
    EXPECT_EQ(scalar(QStringLiteral("select Part_SL from Stock where P_ID = 'A1'")), Currency(101));
    EXPECT_EQ(f.LabelPrev[1]->text(), QStringLiteral("-10.00"));
    EXPECT_EQ(f.LabelPrevCaption[3]->text(), QStringLiteral("实退："));
    EXPECT_EQ(f.LabelPrev[3]->text(), QStringLiteral("10.00"));
    EXPECT_EQ(f.LabelPrev[4]->text(), QStringLiteral("0.00"));
    // the next sale is told as a sale again
    scan(f, QStringLiteral("A1"));
    TestSupport::answerNextDialogOf<Pos::TF_jz>([](Pos::TF_jz *d) {
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    QTest::keyClick(f.AdvEdit1, Qt::Key_Equal);
    EXPECT_EQ(f.LabelPrevCaption[3]->text(), QStringLiteral("实收："));
    EXPECT_EQ(f.LabelPrev[3]->text(), QStringLiteral("10.00"));
}

// After a sale the previous-sale panel keeps a character's gap between each figure
// and the caption after it, the sheet number included, on both screen sizes.
TEST_F(SaleForm, ThePreviousSaleKeepsItsFiguresApart)
{
    for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
        SCOPED_TRACE(size.width());
        TestSupport::resetScripts();
        Pos::TForm1 f;
        openSale(f, {.size = size});
        scan(f, QStringLiteral("A1"));
        TestSupport::answerNextDialogOf<Pos::TF_jz>([](Pos::TF_jz *d) {
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        QTest::keyClick(f.AdvEdit1, Qt::Key_Equal);
        QApplication::processEvents();
        ASSERT_FALSE(f.LabelPrev[0]->text().isEmpty());
        // figure, then the caption that follows it in its row
        const std::pair<QLabel *, QLabel *> neighbours[] = {
            {f.LabelPrev[0], f.LabelPrevCaption[1]}, {f.LabelPrev[1], f.LabelPrevCaption[2]}, {f.LabelPrev[3], f.LabelPrevCaption[4]}};
        for (const auto &[figure, caption] : neighbours) {
            const int textEnd = figure->x() + figure->fontMetrics().horizontalAdvance(figure->text());
            EXPECT_GE(caption->x() - textEnd, figure->fontMetrics().horizontalAdvance(u'汉'))
                << figure->text().toStdString() << " " << caption->text().toStdString();
        }
        f.sale().DeleteAll();
    }
}

TEST_F(SaleForm, MemberSearchByPartOfThePhone)
{
    exec(QStringLiteral("update Member set M_Tel = '13912345678' where M_ID = 'M1'"));
    exec(QStringLiteral("insert into Member (M_ID, M_Name, M_Type, M_Integral, M_Money, M_Consume, M_State, M_Tel)"
                        " values ('M2', '停用会员', '普通', 0, 0, 0, 1, '13912345678')"));
    Pos::TForm1 f;
    openSale(f);
    TestSupport::answerNextDialogOf<Pos::TF_SelectMember>([](Pos::TF_SelectMember *d) {
        EXPECT_EQ(d->DBGridEh1->rowCount(), 1); // the blocked member is never listed
        QTest::keyClicks(d->Edit1, QStringLiteral("2345"));
        QTest::keyClick(d->Edit1, Qt::Key_Return);
        EXPECT_EQ(d->DBGridEh1->rowCount(), 1);
        QTest::keyClick(d->DBGridEh1, Qt::Key_Return);
        return d->result();
    });
    f.SpeedButton1Click();
    EXPECT_EQ(f.sale().member.id, QStringLiteral("M1"));
    EXPECT_EQ(f.LabelMember[0]->text(), QStringLiteral("会员一"));
}

// The member panel shows the member type's discount rate; a rate of 1 gives no
// discount and says so.
TEST_F(SaleForm, TheMemberPanelShowsTheTypeDiscount)
{
    Pos::TForm1 f;
    openSale(f, {.handler = false});
    struct Case { const char *dzl, *shown; };
    for (const Case c : {Case{"1", "无折扣"}, Case{"0.9", "0.9折"}, Case{"0.85", "0.85折"}}) {
        exec(QStringLiteral("update Member_Type set Dzl = %1").arg(QString::fromLatin1(c.dzl)));
        QTest::keyClicks(f.AdvEdit2, QStringLiteral("M1"));
        QTest::keyClick(f.AdvEdit2, Qt::Key_Return);
        EXPECT_EQ(f.LabelMember[2]->text(), QString::fromUtf8(c.shown)) << c.dzl;
    }
}

// The member number box is emptied once the member is loaded, and the number of the
// member loaded stays in sight in it; cancelling the member (F9) takes it away.
TEST_F(SaleForm, TheLoadedMemberNumberStaysInSight)
{
    Pos::TForm1 f;
    openSale(f);
    QApplication::setActiveWindow(&f);
    f.AdvEdit1->setFocus();
    QTest::keyClick(f.AdvEdit1, Qt::Key_Home);
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(f.AdvEdit2));
    QTest::keyClicks(f.AdvEdit2, QStringLiteral("M1"));
    QTest::keyClick(f.AdvEdit2, Qt::Key_Return);
    EXPECT_EQ(f.sale().member.id, QStringLiteral("M1"));
    EXPECT_TRUE(f.AdvEdit2->text().isEmpty());
    EXPECT_EQ(f.AdvEdit2->placeholderText(), QStringLiteral("M1"));
    QTest::keyClick(f.AdvEdit1, Qt::Key_F9);
    EXPECT_FALSE(f.sale().member.isSet());
    EXPECT_TRUE(f.AdvEdit2->placeholderText().isEmpty());
}

// On a 1024-pixel screen the other columns narrow so the goods name keeps its room.
TEST_F(SaleForm, TheGoodsNameKeepsRoomOnA1024PixelScreen)
{
    logIn(QStringLiteral("收银三"));
    Pos::TForm1 f;
    f.StartSale();
    for (const int width : {1024, 1366}) {
        f.resize(width, 768);
        f.show();
        QApplication::processEvents();
        EXPECT_GE(f.DBGridEh1->view()->columnWidth(3), width == 1024 ? 100 : 300) << width;
        EXPECT_EQ(f.DBGridEh1->view()->columnWidth(5), width == 1024 ? 54 : 64) << width;
    }
}

// After the quantity, price, discount and sales-mode dialogs the cursor stays on the
// line that changed, so the next key works on that line again (never on the last).
TEST_F(SaleForm, TheLineDialogsLeaveTheCursorOnTheChangedLine)
{
    Pos::TForm1 f;
    openSale(f);
    for (int i = 0; i < 3; ++i) scan(f, QStringLiteral("A1"));
    ASSERT_EQ(f.DBGridEh1->currentRow(), 2);
    QTest::keyClick(f.AdvEdit1, Qt::Key_Up);
    ASSERT_EQ(f.DBGridEh1->currentRow(), 1);
    struct Case {
        const char *name;
        int key;
        const char *typed;   // the value typed; "" for the sales mode (F2: return)
        const char *sl, *dj, *dzl; // the middle line afterwards
    };
    const Case cases[] = {
        {"quantity", Qt::Key_BracketRight, "3", "3", "10", "1"},
        {"price", Qt::Key_BracketLeft, "8", "3", "8", "1"},
        {"discount", Qt::Key_Backslash, "0.5", "3", "8", "0.5"},
        {"sales mode", Qt::Key_PageUp, "", "-3", "8", "0.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.typed) typeValue(c.typed);
        else
            TestSupport::answerNextDialogOf<Pos::TF_xsms>([](Pos::TF_xsms *d) {
                QTest::keyClick(d, Qt::Key_F2);
                return d->result();
            });
        QTest::keyClick(f.AdvEdit1, Qt::Key(c.key));
        EXPECT_EQ(f.DBGridEh1->currentRow(), 1);
        const auto ls = f.sale().lines();
        ASSERT_EQ(ls.size(), 3);
        EXPECT_EQ(ls[1].sl, Currency::fromString(QString::fromLatin1(c.sl)));
        EXPECT_EQ(ls[1].dj, Currency::fromString(QString::fromLatin1(c.dj)));
        EXPECT_EQ(ls[1].dzl, Currency::fromString(QString::fromLatin1(c.dzl)));
        // the lines around it stay as scanned
        for (int i : {0, 2}) {
            EXPECT_EQ(ls[i].sl, Currency(1));
            EXPECT_EQ(ls[i].dj, Currency(10));
        }
    }
    // a dialog left with Esc changes nothing and leaves the cursor where it was
    TestSupport::answerNextDialogOf<Pos::LineDialog>([](Pos::LineDialog *) { return int(QDialog::Rejected); });
    QTest::keyClick(f.AdvEdit1, Qt::Key_BracketRight);
    EXPECT_EQ(f.DBGridEh1->currentRow(), 1);
}

// The lines grid shows each line as the till rounds it: the price after the discount
// and the amount to two decimals (7.50 at 0.95 sells at 7.13), the quantities without
// trailing zeros, the stock when the line was scanned, and a special-price line in red.
TEST_F(SaleForm, TheLinesShowAsTheTillRoundsThem)
{
    Pos::TForm1 f;
    openSale(f);
    scan(f, QStringLiteral("A1"));
    scan(f, QStringLiteral("A1"));
    typeValue("7.5");
    QTest::keyClick(f.AdvEdit1, Qt::Key_BracketLeft);
    typeValue("0.95");
    QTest::keyClick(f.AdvEdit1, Qt::Key_Backslash);
    exec(QStringLiteral("update T_Table set sptj = 1 where Auto_ID = (select min(Auto_ID) from T_Table)"));
    f.OpenLines();
    const QAbstractItemModel *shown = f.DBGridEh1->view()->model();
    ASSERT_EQ(shown->rowCount(), 2);
    ASSERT_EQ(shown->columnCount(), 11);
    const QStringList rows[] = {
        {"1", "销售", "A1", "平均商品", "个", "10.00", "1.00", "10.00", "1", "10.00", "100"},
        {"2", "销售", "A1", "平均商品", "个", "7.50", "0.95", "7.13", "1", "7.13", "100"},
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 11; ++c)
            EXPECT_EQ(shown->index(r, c).data().toString(), rows[r][c]) << r << " " << c;
    EXPECT_EQ(shown->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(shown->index(1, 3).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(f.LabelTotalJe->text(), QStringLiteral("17.13"));
    EXPECT_EQ(f.DBGridEh1->currentRow(), 1);
}

// The dark scheme paints the shortcut list black with white text like the rest; F1
// hides the list and the member panel takes its width, the lines keeping theirs.
TEST_F(SaleForm, DarkSchemeAndTheShortcutListKey)
{
    IniFile::inHome(QStringLiteral("SysSetup.ini")).WriteInteger(QStringLiteral("POS"), QStringLiteral("ys"), 1);
    Pos::TForm1 f;
    openSale(f, {.handler = false, .size = {1366, 768}});
    ASSERT_TRUE(f.Panel2->isVisible());
    // count the dark and the light pixels of the list as it is painted
    const QImage list = f.Panel2->grab().toImage();
    int dark = 0, light = 0;
    for (int y = 0; y < list.height(); ++y)
        for (int x = 0; x < list.width(); ++x) {
            const int v = qGray(list.pixel(x, y));
            if (v < 40) ++dark;
            else if (v > 200) ++light;
        }
    const int all = list.width() * list.height();
    EXPECT_GT(dark, all * 8 / 10) << dark << " of " << all;
    EXPECT_GT(light, all / 100) << "no white text";

    const int grid = f.DBGridEh1->width(), member = f.PanelMember->width(), keys = f.Panel2->width();
    QTest::keyClick(f.AdvEdit1, Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_FALSE(f.Panel2->isVisible());
    EXPECT_NEAR(f.DBGridEh1->width(), grid, 8);
    EXPECT_NEAR(f.PanelMember->width(), member + keys, 8);
    QTest::keyClick(f.AdvEdit1, Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_TRUE(f.Panel2->isVisible());
    EXPECT_NEAR(f.DBGridEh1->width(), grid, 8);
    EXPECT_NEAR(f.PanelMember->width(), member, 8);
    // the dialogs it opens keep their own readable look: no white text on a light ground
    f.AdvComboBox1->setCurrentIndex(0);
    scan(f, QStringLiteral("A1"));
    TestSupport::answerNextDialogOf<Pos::LineDialog>([](Pos::LineDialog *d) {
        d->show();
        QApplication::processEvents();
        const QImage shot = d->grab().toImage();
        const int ground = qGray(shot.pixel(2, shot.height() / 2));
        const int text = qGray(d->Label6->palette().color(d->Label6->foregroundRole()).rgb());
        EXPECT_GT(std::abs(ground - text), 100) << "ground " << ground << " text " << text;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(f.AdvEdit1, Qt::Key_BracketRight);
}

// The shortcut list is written from the key table: every key the table holds is
// listed with its caption, and each listed key does what its caption says.
TEST_F(SaleForm, TheShortcutListIsTheKeyTable)
{
    Pos::TForm1 f;
    openSale(f, {.handler = false});
    auto *list = f.Panel2->findChild<QLabel *>(QStringLiteral("keys"));
    ASSERT_TRUE(list);
    const QStringList shown = list->text().split(u'\n');
    EXPECT_EQ(list->text(), Pos::ShortcutText());
    for (const Pos::KeyRow &row : Pos::KeyMap()) {
        SCOPED_TRACE(Pos::KeyName(row).toStdString());
        ASSERT_FALSE(row.caption.isEmpty());
        bool listed = false;
        for (const QString &l : shown)
            if (l.endsWith(u' ' + row.caption) && l.contains(Pos::KeyName(row))) listed = true;
        EXPECT_TRUE(listed);
        const auto found = Pos::FindKey(row.key, false, row.ctrl, false, row.keypadOnly);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->action, row.action);
    }
    // what the list has always shown
    for (const char *l : {"↑ 上一行", "↓ 下一行", "* 或 [ 修改单价", "- 或 ] 修改数量", "+ 或 \\ 修改折扣", "/ 或 = 结帐", "F1 快捷键",
                          "F12 读会员卡", "Ctrl+F2 退货", "Esc 退出"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(l))) << l;
}

// Between "=" and the next sale the screen reads the sale's lines once for the sale
// and once for the new one, never again for the dialog, the checks and the save.
TEST_F(SaleForm, CheckoutReadsTheLinesOncePerStep)
{
    Pos::TForm1 f;
    openSale(f);
    for (int i = 0; i < 5; ++i) scan(f, QStringLiteral("A1"));
    int reads = 0;
    Pos::PosSql::setStatementTrace([&](const QString &sql, const QVariantList &) {
        if (sql.contains(QStringLiteral("from T_Table t left join PartBasic"))) ++reads;
    });
    TestSupport::answerNextDialogOf<Pos::TF_jz>([](Pos::TF_jz *d) {
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    QTest::keyClick(f.AdvEdit1, Qt::Key_Equal);
    Pos::PosSql::setStatementTrace({});
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from PJ_CK where Dj_zt = 1")), Currency(1));
    EXPECT_EQ(f.DBGridEh1->rowCount(), 0);
    EXPECT_EQ(reads, 2);
}

// The checkout keeps its size while its hint line comes and goes as the cashier
// moves through the fields (the stored value and points hints take two lines).
TEST_F(SaleForm, TheCheckoutKeepsItsSizeWhileTheHintComesAndGoes)
{
    exec(QStringLiteral("update Member_JF set jfxf = 100"));
    Pos::TForm1 f;
    openSale(f);
    scan(f, QStringLiteral("A1"));
    f.AdvEdit2->setText(QStringLiteral("M1"));
    QTest::keyClick(f.AdvEdit2, Qt::Key_Return);
    ASSERT_TRUE(f.sale().member.isSet());
    TestSupport::answerNextDialogOf<Pos::TF_jz>([](Pos::TF_jz *d) {
        d->show();
        QApplication::processEvents();
        const QSize size = d->size();
        QWidget *field = d->focusWidget();
        // cash -> stored value (hint) -> bank card (none) -> voucher -> points (two lines) -> discount
        for (int step = 0; step < 5; ++step) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(d->size(), size) << "step " << step;
            EXPECT_NE(QApplication::focusWidget(), field) << "step " << step;
            field = QApplication::focusWidget();
        }
        return int(QDialog::Rejected);
    });
    QTest::keyClick(f.AdvEdit1, Qt::Key_Equal);
}

// A goods name too long for its column on a 1024-pixel screen wraps onto a second
// line of its row instead of being cut short ("乐事薯片原味大…").
TEST_F(SaleForm, ALongGoodsNameWrapsInItsRow)
{
    const QString name = QStringLiteral("乐事薯片原味大礼包超值装");
    exec(QStringLiteral("update PartBasic set P_Name = :v0 where P_ID = 'A1'"), {name});
    Pos::TForm1 f;
    openSale(f, {.size = {1024, 768}});
    scan(f, QStringLiteral("A1"));
    QApplication::processEvents();
    const QFontMetrics fm(f.DBGridEh1->view()->font());
    ASSERT_GT(fm.horizontalAdvance(name), f.DBGridEh1->view()->columnWidth(3)); // the case: it does not fit on one line
    const QRect needed = fm.boundingRect(QRect(0, 0, f.DBGridEh1->view()->columnWidth(3) - 8, 1000), Qt::TextWordWrap, name);
    EXPECT_GE(f.DBGridEh1->view()->rowHeight(0), needed.height());
}

// The current line's panel under its row gives way to a dialog over the sale screen
// (the checkout shown as the counter shows it, modal) and is back once the dialog has
// gone; on a 1024-pixel screen a long goods name is shortened in it, so the price and
// the amount stay inside the lines.
TEST_F(SaleForm, TheLinePanelGivesWayToDialogsAndStaysInsideTheLines)
{
    const QString name = QStringLiteral("进口特级初榨橄榄油礼盒装（五百毫升两瓶，含手提袋，节日限定款）");
    exec(QStringLiteral("update PartBasic set P_Name = :v0 where P_ID = 'A1'"), {name});
    Pos::TForm1 f;
    openSale(f, {.size = {1024, 768}});
    QApplication::setActiveWindow(&f);
    scan(f, QStringLiteral("A1"));
    ASSERT_TRUE(f.PanelLine->isVisible());
    const QWidget *lines = f.DBGridEh1->view()->viewport();
    EXPECT_TRUE(lines->rect().contains(f.PanelLine->geometry())) << f.PanelLine->geometry().right() << " of " << lines->width();
    EXPECT_TRUE(f.PanelLine->text().endsWith(QStringLiteral("售价：10.00    总金额：10.00"))) << f.PanelLine->text().toStdString();
    EXPECT_TRUE(f.PanelLine->text().startsWith(QStringLiteral("商品名称：进口特级"))) << f.PanelLine->text().toStdString();

    bool shownOverTheDialog = true;
    TestSupport::answerNextDialogOf<Pos::TF_jz>([&](Pos::TF_jz *d) {
        d->setModal(true);
        d->show();
        QApplication::processEvents();
        shownOverTheDialog = f.PanelLine->isVisible();
        d->hide();
        QApplication::processEvents();
        return int(QDialog::Rejected);
    });
    QTest::keyClick(f.AdvEdit1, Qt::Key_Equal);
    EXPECT_FALSE(shownOverTheDialog);
    EXPECT_TRUE(f.PanelLine->isVisible());
    EXPECT_EQ(f.DBGridEh1->rowCount(), 1);
}

// A statement the server refuses while a key changes the sale (here the work table's
// delete) is shown with the server's text and the sale goes on: the line stays, the
// cursor on it, the focus back in the entry, and the next try works.
TEST_F(SaleForm, AServerFailureOnAKeyIsShownAndTheSaleGoesOn)
{
    Pos::TForm1 f;
    openSale(f);
    QApplication::setActiveWindow(&f);
    scan(f, QStringLiteral("A1"));
    scan(f, QStringLiteral("A1"));
    ASSERT_EQ(f.DBGridEh1->rowCount(), 2);
    exec(QStringLiteral("create function kv_test_nodelete() returns trigger language plpgsql as "
                        "$$ begin raise exception 'work lines are read-only'; end $$"));
    exec(QStringLiteral("create trigger kv_test_nodelete before delete on T_Table for each row execute function kv_test_nodelete()"));
    TestSupport::resetScripts();
    QTest::keyClick(f.AdvEdit1, Qt::Key_Delete);
    const auto &shown = TestSupport::shownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].request.text.contains(QStringLiteral("work lines are read-only"))) << shown[0].request.text.toStdString();
    EXPECT_EQ(shown[0].request.icon, Msg::Icon::Error);
    EXPECT_EQ(f.DBGridEh1->rowCount(), 2);
    EXPECT_EQ(f.DBGridEh1->currentRow(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f.AdvEdit1);
    exec(QStringLiteral("drop trigger kv_test_nodelete on T_Table"));
    QTest::keyClick(f.AdvEdit1, Qt::Key_Delete);
    EXPECT_EQ(f.DBGridEh1->rowCount(), 1);
}

// The server ends the counter's connection in the middle of a sale (a restart, an
// administrator): the next key finds the ended session before it runs a statement and
// works on the connection opened again, with no box; the lines rung up before stay.
// A session ended while the checkout dialog shows is opened again before the save.
TEST_F(SaleForm, TheSaleGoesOnWhenTheServerAnswersAgain)
{
    TestSupport::LogLines log;
    openSecondConnection(QStringLiteral("server-side"));
    const auto endSession = [] {
        TestSupport::endServerSession(DbConnection::mainConnectionName(), QStringLiteral("server-side"));
    };
    const auto noBox = [] {
        for (const auto &m : TestSupport::shownMessages())
            ADD_FAILURE() << "a box after the restart: " << m.request.text.toStdString();
        TestSupport::resetScripts();
    };
    Pos::TForm1 f;
    openSale(f);
    QApplication::setActiveWindow(&f);
    scan(f, QStringLiteral("A1"));
    ASSERT_EQ(f.DBGridEh1->rowCount(), 1);
    endSession();
    TestSupport::resetScripts();
    scan(f, QStringLiteral("A1"));
    noBox();
    ASSERT_EQ(f.DBGridEh1->rowCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table")), Currency(2));
    scan(f, QStringLiteral("A1"));
    EXPECT_EQ(f.DBGridEh1->rowCount(), 3);

    TestSupport::answerNextDialogOf<Pos::TF_jz>([&](Pos::TF_jz *d) {
        endSession();
        d->Edit1->setFocus();
        QTest::keyClicks(d->Edit1, QStringLiteral("50"));
        QTest::keyClick(d->Edit1, Qt::Key_F5);
        return d->result();
    });
    QTest::keyClick(f.AdvEdit1, Qt::Key_Equal);
    noBox();
    EXPECT_EQ(scalar(QStringLiteral("select SS_je from PJ_CK where Dj_zt = 1")), Currency(30));
    EXPECT_EQ(f.DBGridEh1->rowCount(), 0);
    // what was prepared in the ended sessions went without a word from the driver
    EXPECT_EQ(log.containing(QStringLiteral("Unable to free statement")), QStringList());
}

// A listener on this machine that takes connections and never answers them, as a
// server does that is switched off on the network (a try to connect waits for a reply
// until its timeout).
class SilentServer {
public:
    SilentServer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), len) != 0 || ::listen(m_fd, 16) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            ADD_FAILURE() << "no listener";
        m_port = ntohs(a.sin_port);
    }
    ~SilentServer()
    {
        for (int fd : m_taken) ::close(fd);
        ::close(m_fd);
    }
    int port() const { return m_port; }
    // Whether a try to connect is still waiting for its reply: one has come and none
    // has given up (closed its end) yet.
    bool aTryWaits()
    {
        for (int fd; (fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) m_taken << fd;
        bool open = false;
        for (int fd : std::as_const(m_taken)) {
            char buf[256];
            ssize_t n;
            while ((n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT)) > 0) {}
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) open = true;
        }
        return open;
    }

private:
    int m_fd = -1;
    int m_port = 0;
    QList<int> m_taken;
};

// The server does not answer at all while a sale is on (switched off on the network):
// the keys pressed meanwhile never wait for the connect timeout. Each is told at once
// that the connection is down and the lines stay, while the try that waits for the
// server waits on in the background. Once the server answers again the next key opens
// the connection and the sale goes on.
TEST_F(SaleForm, AServerThatDoesNotAnswerNeverHoldsTheKeys)
{
    TestSupport::LogLines log;
    Pos::TForm1 f;
    openSaleWithALine(f);
    SilentServer silent;
    const ServerSettings server = serverMovesTo(silent.port());
    // the code typed, then Enter again (the code stays in the entry after a failure)
    for (int press = 0; press < 2; ++press) {
        TestSupport::resetScripts();
        if (press == 0) QTest::keyClicks(f.AdvEdit1, QStringLiteral("A1"));
        QTest::keyClick(f.AdvEdit1, Qt::Key_Return);
        EXPECT_TRUE(silent.aTryWaits()) << "key " << press << " waited for the server until the connect timeout";
        ASSERT_EQ(TestSupport::shownMessages().size(), 1) << "key " << press;
        EXPECT_EQ(TestSupport::shownMessages()[0].request.text,
                  QStringLiteral("数据库操作失败，没有得到数据库服务器的回答，请检查与服务器的连接！"));
        EXPECT_EQ(f.DBGridEh1->rowCount(), 1);
        EXPECT_EQ(f.AdvEdit1->text(), QStringLiteral("A1"));
    }

    pos->core().setServer(server);
    TestSupport::resetScripts();
    QTest::keyClick(f.AdvEdit1, Qt::Key_Return);
    for (const auto &m : TestSupport::shownMessages()) ADD_FAILURE() << "a box once the server answers: " << m.request.text.toStdString();
    EXPECT_EQ(f.DBGridEh1->rowCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table")), Currency(2));
    EXPECT_EQ(log.containing(QStringLiteral("Unable to free statement")), QStringList());
}

// The network goes away under a key's statement (here the counter's end of the socket
// is shut): the box says in Chinese that the server did not answer, with no line of the
// driver's under it; the lines rung up stay, and Enter again, on the connection opened
// again, rings the code up.
TEST_F(SaleForm, AConnectionLostUnderAKeyIsToldInChinese)
{
    Pos::TForm1 f;
    openSale(f);
    QApplication::setActiveWindow(&f);
    scan(f, QStringLiteral("A1"));
    ASSERT_EQ(f.DBGridEh1->rowCount(), 1);
    bool cut = false;
    Pos::PosSql::setStatementTrace([&](const QString &, const QVariantList &) {
        if (std::exchange(cut, true)) return;
        const QVariant handle = QSqlDatabase::database(DbConnection::mainConnectionName(), false).driver()->handle();
        ::shutdown(PQsocket(*static_cast<PGconn *const *>(handle.constData())), SHUT_RDWR);
    });
    TestSupport::resetScripts();
    QTest::keyClicks(f.AdvEdit1, QStringLiteral("A1"));
    QTest::keyClick(f.AdvEdit1, Qt::Key_Return);
    Pos::PosSql::setStatementTrace({});
    ASSERT_TRUE(cut);
    const auto &shown = TestSupport::shownMessages();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].request.text, QStringLiteral("数据库操作失败，没有得到数据库服务器的回答，请检查与服务器的连接！"));
    EXPECT_EQ(shown[0].request.icon, Msg::Icon::Error);
    TestSupport::resetScripts();
    // the code stays in the entry: Enter again
    EXPECT_EQ(f.AdvEdit1->text(), QStringLiteral("A1"));
    QTest::keyClick(f.AdvEdit1, Qt::Key_Return);
    for (const auto &m : TestSupport::shownMessages()) ADD_FAILURE() << "a box: " << m.request.text.toStdString();
    EXPECT_EQ(f.DBGridEh1->rowCount(), 2);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table")), Currency(2));
}

// A refusal over the list of hits (the goods picked is out of stock) leaves the list on
// the screen with the keys, though the box took them while it showed: the first arrow
// after the box moves to the next goods and Enter rings that one up.
TEST_F(SaleForm, TheHitsListKeepsTheKeysAfterARefusal)
{
    exec(QStringLiteral("update PartBasic set P_Tm = '6904' where P_ID = 'A1'"));
    exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_Type, P_Tm, P_Unit, P_Costing, P_RetailPrice, P_Member_Price,"
                        " P_StopUse, Unit_Connec) select 'A0', '缺货商品', P_Type, '6904', P_Unit, P_Costing, 5, 5, 0, 1"
                        " from PartBasic where P_ID = 'A1'"));
    stockUp({{QStringLiteral("A0"), Currency::fromString(u"0.5"), 4}}); // less than one to sell
    Pos::TForm1 f;
    openSale(f);
    QApplication::setActiveWindow(&f);
    scan(f, QStringLiteral("6904"));
    ASSERT_TRUE(f.DBGridEh2->isVisible());
    ASSERT_EQ(f.DBGridEh2->rowCount(), 2);
    ASSERT_EQ(f.DBGridEh2->item(0, 0)->text(), QStringLiteral("A0"));
    // the box is a window of its own: the sale screen is inactive while it shows
    QStringList shown;
    TestSupport::showBoxesAsWindows(&f, &shown);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    TestSupport::resetScripts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("[缺货商品]"))) << shown[0].toStdString();
    EXPECT_TRUE(f.DBGridEh2->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(f.DBGridEh1->rowCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from T_Table where P_ID = 'A1'")), Currency(1));
    EXPECT_FALSE(f.DBGridEh2->isVisible());
}

// A code the sale refuses (nothing has it, or the goods cannot be sold) leaves the entry
// empty: the next scan rings up its own code instead of being added to the refused one.
TEST_F(SaleForm, ARefusedScanLeavesTheEntryEmptyForTheNext)
{
    exec(QStringLiteral("insert into PartBasic (P_ID, P_Name, P_Type, P_Tm, P_Unit, P_Costing, P_RetailPrice, P_Member_Price,"
                        " P_StopUse, Unit_Connec) select 'A0', '缺货商品', P_Type, '6904', P_Unit, P_Costing, 5, 5, 0, 1"
                        " from PartBasic where P_ID = 'A1'"));
    stockUp({{QStringLiteral("A0"), Currency::fromString(u"0.5"), 4}}); // less than one to sell
    struct Case {
        const char *code, *shown;
    };
    const Case cases[] = {
        {"999", "要查询的商品不存在，请重新输入！"},
        {"6904", "[缺货商品]销售数量大于库存数量，不能销售！"},
    };
    Pos::TForm1 f;
    openSale(f);
    QApplication::setActiveWindow(&f);
    int lines = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        TestSupport::resetScripts();
        scan(f, QString::fromLatin1(c.code));
        ASSERT_EQ(TestSupport::shownMessages().size(), 1);
        EXPECT_EQ(TestSupport::shownMessages()[0].request.text, QString::fromUtf8(c.shown));
        EXPECT_EQ(f.AdvEdit1->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), f.AdvEdit1);
        scan(f, QStringLiteral("A1"));
        EXPECT_EQ(f.DBGridEh1->rowCount(), ++lines);
        EXPECT_EQ(f.AdvEdit1->text(), QString());
    }
}

// The keys that put the focus on a box of the sale screen (F3 the warehouse, F4 the
// handler, a scan without a warehouse) show where it is, in the white and in the dark
// scheme: the box focused looks other than the same box without the focus.
TEST_F(SaleForm, AKeyThatFocusesABoxShowsTheFocusThere)
{
    exec(QStringLiteral("update Users set U_POS = '111111111' where U_Name = '收银三'"));
    struct Case {
        const char *name;
        int scheme;
        bool warehouse;  // a warehouse chosen before the key
        int key;         // pressed in the entry; 0: the code A1 scanned
        bool handlerBox; // the box that takes the focus: the handler's, else the warehouse's
    };
    const Case cases[] = {
        {"F3 white", 0, true, Qt::Key_F3, false},
        {"F3 dark", 1, true, Qt::Key_F3, false},
        {"F4 white", 0, true, Qt::Key_F4, true},
        {"F4 dark", 1, true, Qt::Key_F4, true},
        {"scan without a warehouse", 0, false, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::resetScripts();
        IniFile setup = IniFile::inHome(QStringLiteral("SysSetup.ini"));
        setup.WriteInteger(QStringLiteral("POS"), QStringLiteral("ys"), c.scheme);
        setup.WriteInteger(QStringLiteral("Form1"), QStringLiteral("AdvComboBox1"), -1); // no warehouse remembered
        Pos::TForm1 f;
        openSale(f, {.handler = c.warehouse, .size = {1024, 768}});
        QApplication::setActiveWindow(&f);
        QComboBox *box = c.handlerBox ? f.AdvComboBox2 : f.AdvComboBox1;
        ASSERT_EQ(QApplication::focusWidget(), f.AdvEdit1);
        const QImage unfocused = box->grab().toImage();
        if (c.key) QTest::keyClick(f.AdvEdit1, Qt::Key(c.key));
        else scan(f, QStringLiteral("A1"));
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_NE(box->grab().toImage(), unfocused);
        // Enter there gives the keys back to the entry
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f.AdvEdit1);
        EXPECT_EQ(box->grab().toImage(), unfocused);
    }
}

// The checkout is wide enough for its title beside the title bar's icon and buttons on
// a 1024-pixel screen, whatever the amounts (small amounts made it narrow).
TEST_F(SaleForm, TheCheckoutTitleHasRoomForSmallAndLargeAmounts)
{
    for (const char *price : {"0.5", "3.5", "98765.43"}) {
        SCOPED_TRACE(price);
        TestSupport::resetScripts();
        exec(QStringLiteral("update PartBasic set P_RetailPrice = %1, P_Member_Price = %1 where P_ID = 'A1'")
                 .arg(QString::fromLatin1(price)));
        Pos::TForm1 f;
        openSale(f, {.size = {1024, 768}});
        scan(f, QStringLiteral("A1"));
        int width = 0, needed = 0;
        TestSupport::answerNextDialogOf<Pos::TF_jz>([&](Pos::TF_jz *d) {
            d->show();
            QApplication::processEvents();
            width = d->frameGeometry().width();
            // the title in the window's font, and the title bar's icon, its three buttons
            // and the frame at about one title bar's height each
            needed = d->fontMetrics().horizontalAdvance(d->windowTitle()) + 5 * d->style()->pixelMetric(QStyle::PM_TitleBarHeight);
            return int(QDialog::Rejected);
        });
        QTest::keyClick(f.AdvEdit1, Qt::Key_Equal);
        EXPECT_GE(width, needed);
        EXPECT_LE(width, 1024);
        f.sale().DeleteAll();
    }
}

// While the server is down (its session ended, it does not answer) the keys
// of a sale are told in Chinese that the server did not answer, as the counter's
// application shows what a key lets through, and nothing is prepared on the closed
// connection (the driver's "database not open" in the log); the lines stay.
TEST_F(SaleForm, KeysWhileTheServerIsDownAreToldWithoutTheDriversWarning)
{
    TestSupport::LogLines log;
    Pos::TForm1 f;
    openSaleWithALine(f);
    SilentServer silent;
    serverMovesTo(silent.port());

    // a key as the counter's application delivers it (what it lets through is shown)
    const auto press = [](QWidget *w, Qt::Key key, const QString &text = {}) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text), up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        GuardedApplication::deliver(qApp, w, &down);
        GuardedApplication::deliver(qApp, w, &up);
    };
    struct Case {
        const char *name;
        std::function<void()> keys;
    };
    const Case cases[] = {
        {"a scan", [&] { QTest::keyClicks(f.AdvEdit1, QStringLiteral("A1")); press(f.AdvEdit1, Qt::Key_Return); }},
        {"Delete", [&] { press(f.AdvEdit1, Qt::Key_Delete); }},
        {"the quantity", [&] { press(f.AdvEdit1, Qt::Key_BracketRight, QStringLiteral("]")); }},
        {"the checkout", [&] { press(f.AdvEdit1, Qt::Key_Equal, QStringLiteral("=")); }},
        {"a member", [&] { QTest::keyClicks(f.AdvEdit2, QStringLiteral("M1")); press(f.AdvEdit2, Qt::Key_Return); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::resetScripts();
        c.keys();
        ASSERT_EQ(TestSupport::shownMessages().size(), 1);
        EXPECT_EQ(TestSupport::shownMessages()[0].request.text,
                  QStringLiteral("数据库操作失败，没有得到数据库服务器的回答，请检查与服务器的连接！"));
        EXPECT_EQ(f.DBGridEh1->rowCount(), 1);
        f.AdvEdit1->clear();
        f.AdvEdit2->clear();
    }
    EXPECT_EQ(log.containing(QStringLiteral("database not open")), QStringList());
}
