// The sales order form docked in its tab, driven by keys against the database: the
// warehouse needed before goods, customer prices by barcode, the discount rate kept
// through saving and changing, the taken-over refusal, rights.
#include "backoffice/documents/p_sl.h"
#include "backoffice/sales/p_s_dd.h"
#include "core/formkit/moneyedit.h"
#include "tests/support/orderformfixture.h"
#include <QLabel>
#include <QPushButton>

void PrintTo(const Currency &c, std::ostream *os) { *os << c.toSqlText().toStdString(); }

namespace {
using namespace OrderFormFixture;

Currency dec(const char16_t *text) { return Currency::fromString(QStringView(text)); }

class SalesOrderTest : public OrderFormTest {
protected:
    void SetUp() override
    {
        OrderFormTest::SetUp();
        Globals::UserWareList = {QStringLiteral("主仓库")};
        PostingFixture::addGoods({QStringLiteral("A1"), QStringLiteral("可乐"), PostingFixture::Average, QStringLiteral("个"),
                                  QStringLiteral("箱"), 12});
        PostingFixture::addGoods({QStringLiteral("N1"), QStringLiteral("安装费"), PostingFixture::Average, QStringLiteral("次"),
                                  {}, 0, 1});
        DMx::ExeSQL(QStringLiteral("update PartBasic set P_StopUse = 0, P_Tm = P_ID || '-T', P_RetailPrice = 10,"
                                   " P_TradePrice1 = 9, P_Useful_Life = 0"));
        DMx::ExeSQL(QStringLiteral("update PartBasic set P_Tm1 = 'A1-BOX', Unit_Connec_BZ = '1箱=12个' where P_ID = 'A1'"));
        PostingFixture::addCustomer(QStringLiteral("K1"), QStringLiteral("李四"));
        PostingFixture::addCustomer(QStringLiteral("K2"), QStringLiteral("王五"));
        DMx::ExeSQL(QStringLiteral("update CustomerBasic set mr = 1, C_Money = 12.5, C_Address = '东街1号',"
                                   " C_Personnel_Name = '李雷' where C_ID = 'K1'"));
        DMx::ExeSQL(QStringLiteral("insert into khxsje (C_id, P_id, je, dzl) values ('K1', 'A1', 8, 1)"));
        DMx::ExeSQL(QStringLiteral("insert into PersonnelBasic (Personnel_id, Personnel_Name, Personnel_Stop) values"
                                   " ('001', '张三', 0), ('002', '李雷', 0)"));
    }
    TF_S_DD *open() { return openForm<TF_S_DD>(QStringLiteral("F_S_DD"), QStringLiteral("TF_S_DD")); }
    // The line dialog on the current line: quantity and rate typed, F5.
    static void editLine(TOrderForm *f, const QString &quantity, const QString &rate, bool *rateEnabled = nullptr)
    {
        TestSupport::answerNextDialogOf<TF_sl>([=](TF_sl *d) {
            if (rateEnabled) *rateEnabled = d->AdvEdit1->isEnabled() && d->AdvEdit2->isEnabled();
            d->AdvEdit3->setText(quantity);
            if (d->AdvEdit1->isEnabled()) d->AdvEdit1->setText(rate);
            QTest::keyClick(d, Qt::Key_F5);
            return d->result();
        });
        press(f, Qt::Key_F9);
    }
};

TEST_F(SalesOrderTest, WarehouseFirstThenCustomerPricesByBarcode)
{
    TF_S_DD *f = open();
    // the default customer, its balance and its own handler
    EXPECT_EQ(f->AdvEdit1->text(), QStringLiteral("李四"));
    EXPECT_EQ(f->BalanceLabel->text(), QStringLiteral("客户欠款："));
    EXPECT_EQ(f->AdvEdit4->text(), QStringLiteral("12.50"));
    EXPECT_EQ(f->AdvComboBox2->currentText(), QStringLiteral("李雷"));
    EXPECT_EQ(f->Number.left(2), QStringLiteral("XD"));

    f->AdvComboBox1->setCurrentIndex(-1);
    scan(f, QStringLiteral("A1-T"));
    press(f, Qt::Key_F8);
    EXPECT_EQ(TestSupport::shownTexts().count(QStringLiteral("请先选择仓库！")), 2);
    EXPECT_EQ(f->Lines->rowCount(), 0);

    f->AdvComboBox1->setCurrentIndex(0);
    scan(f, QStringLiteral("A1-T"));   // the customer's last price
    scan(f, QStringLiteral("A1-BOX")); // 12 × retail, whatever the customer paid
    scan(f, QStringLiteral("N1-T"));   // goods kept out of stock may be ordered
    f->SelectPartner(QStringLiteral("K2"));
    scan(f, QStringLiteral("A1-T"));   // no last price: retail
    ASSERT_EQ(f->Lines->rowCount(), 4);
    EXPECT_EQ(f->Lines->line(0).dj, Currency(8));
    EXPECT_EQ(f->Lines->line(1).dj, Currency(120));
    EXPECT_EQ(f->Lines->line(1).unit, QStringLiteral("箱"));
    EXPECT_EQ(f->Lines->line(2).goods, QStringLiteral("N1"));
    EXPECT_EQ(f->Lines->line(3).dj, Currency(10));
}

TEST_F(SalesOrderTest, DiscountRateKeptThroughSaveAndChange)
{
    TF_S_DD *f = open();
    f->AdvComboBox1->setCurrentIndex(0);
    scan(f, QStringLiteral("A1-T"));
    editLine(f, QStringLiteral("2"), QStringLiteral("0.9"));
    ASSERT_EQ(f->Lines->rowCount(), 1);
    EXPECT_EQ(f->Lines->line(0).dzl, dec(u"0.9"));
    EXPECT_EQ(f->AdvEdit8->text(), QStringLiteral("14.40"));
    f->CheckBox2->setChecked(false);
    const QString id = f->Number;
    press(f, Qt::Key_F5);
    EXPECT_EQ(money(QStringLiteral("select dzl from TempSheet where id = :v0 and zt = 44"), {id}), dec(u"0.9"))
        << TestSupport::shownTexts().join(u'|').toStdString();

    f->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    ASSERT_EQ(f->DBGridEh2->rowCount(), 1);
    EXPECT_EQ(f->DBGridEh2->currentValue(QStringLiteral("zje")).value<Currency>(), dec(u"14.4"));
    EXPECT_EQ(f->DBGridEh3->model()->value(0, QStringLiteral("zje")).value<Currency>(), Currency(16));
    QTest::mouseClick(f->ChangeButton, Qt::LeftButton);
    ASSERT_EQ(f->Lines->rowCount(), 1);
    EXPECT_EQ(f->Lines->line(0).dzl, dec(u"0.9"));
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("该订货单已经存在"));
    press(f, Qt::Key_F5);
    EXPECT_EQ(money(QStringLiteral("select dzl from TempSheet where id = :v0 and zt = 44"), {id}), dec(u"0.9"));
}

TEST_F(SalesOrderTest, TakenOverOrderRefusedAndShownOnlyWhenAsked)
{
    TF_S_DD *f = open();
    const QString id = saveOrder(f, QStringLiteral("A1-T"));
    DMx::ExeSQL(QStringLiteral("update TempSheet set SaveZT = 1 where id = :v0"), {id});

    f->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    EXPECT_EQ(f->DBGridEh2->rowCount(), 0);
    QTest::mouseClick(f->CheckBox3, Qt::LeftButton); // takes effect at the next query
    EXPECT_EQ(f->DBGridEh2->rowCount(), 0);
    QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    ASSERT_EQ(f->DBGridEh2->rowCount(), 1);
    QTest::mouseClick(f->ChangeButton, Qt::LeftButton);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("该订单已经销售，不能再修改了！")));
    EXPECT_EQ(f->PageControl1->currentIndex(), 1);
}

TEST_F(SalesOrderTest, RightsOfTheSalesOrder)
{
    setRights(Rights::Sale, {15, 2});
    TF_S_DD *f = open();
    f->AdvComboBox1->setCurrentIndex(0);
    scan(f, QStringLiteral("A1-T"));
    // without 2 neither price nor rate changes
    bool enabled = true;
    editLine(f, QStringLiteral("3"), QStringLiteral("0.5"), &enabled);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(money(QStringLiteral("select SL from T_Table")), Currency(3));
    EXPECT_EQ(money(QStringLiteral("select dzl from T_Table")), Currency(1));
    EXPECT_EQ(money(QStringLiteral("select DJ from T_Table")), Currency(8));
    // without 15 no save
    bool refused = false;
    expectNoRight(&refused);
    press(f, Qt::Key_F5);
    EXPECT_TRUE(refused);
    EXPECT_EQ(count(QStringLiteral("select count(*) from TempSheet")), 0);
    // without 18 the list stays empty
    DMx::ExeSQL(QStringLiteral("insert into TempSheet (id, P_ID, sl, dj, dzl, zt, SaveZT, Provide_id, Date_Time)"
                               " values ('XD1', 'A1', 1, 1, 1, 44, 0, 'K1', :v0)"),
                {QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))});
    Globals::UserRights[Rights::Sale][18 - 1] = u'0';
    expectNoRight(&refused);
    f->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(f->BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(refused);
    EXPECT_EQ(f->DBGridEh2->rowCount(), 0);
    close(f);
}
}
