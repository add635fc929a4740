// The line dialogs driven by keys as an operator uses them: the line dialog's Enter
// chain, discount check, unit switch and entry rounding; the price list; the cost
// prompt; the save-or-hold prompt and its remembered choice.
#include "backoffice/documents/p_cbj.h"
#include "backoffice/documents/p_hint.h"
#include "backoffice/documents/p_selectprice.h"
#include "backoffice/documents/p_sl.h"
#include "core/admin/sysparams.h"
#include "core/base/inifile.h"
#include "core/base/settingsfiles.h"
#include "core/formkit/moneyedit.h"
#include "tests/support/testsupport_ui.h"
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {
Currency c(const char *s) { return Currency::fromString(QString::fromLatin1(s)); }

class LineDialogsTest : public TestSupport::HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        saved = Globals::SysHtxsw;
        Globals::SysHtxsw = 2;
    }
    void TearDown() override
    {
        Globals::SysHtxsw = saved;
        HomeTest::TearDown();
    }
    static TF_sl::Setup salesSetup()
    {
        TF_sl::Setup s;
        s.code = QStringLiteral("00001");
        s.name = QStringLiteral("可乐");
        s.price = c("12.345");
        s.mainUnitPrice = c("12.345");
        s.auxUnitPrice = c("48");
        s.mainUnit = QStringLiteral("瓶");
        s.auxUnit = QStringLiteral("箱");
        s.auxUnitNote = QStringLiteral("1箱=12瓶");
        s.showRate = true;
        s.rate = c("0.9");
        s.priceLabel = QStringLiteral("销售价格：");
        s.otherPrices = {{QStringLiteral("批发价格1"), c("10")}, {QStringLiteral("最近售价"), c("11.5")}};
        return s;
    }
    static void type(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    int saved = 0;
};
}

TEST_F(LineDialogsTest, LineDialogEnterChainEndsInSaveWithRoundedValues)
{
    TF_sl d(salesSetup());
    d.show();
    EXPECT_EQ(d.AdvEdit2->text(), QStringLiteral("12.35"));  // proposed 12.345 at two decimals
    EXPECT_EQ(d.AdvEdit4->text(), QStringLiteral("11.12"));  // 12.35 × 1 × 0.9 = 11.115
    EXPECT_EQ(d.PriceLabel->text(), QStringLiteral("销售价格："));
    // Enter: unit -> price -> quantity -> rate -> note -> save
    d.ColumnComboBox1->setFocus();
    QTest::keyClick(d.ColumnComboBox1, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.AdvEdit2);
    QTest::keyClick(d.AdvEdit2, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.AdvEdit3);
    QTest::keyClicks(d.AdvEdit3, QStringLiteral("3"));
    QTest::keyClick(d.AdvEdit3, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.AdvEdit1);
    QTest::keyClick(d.AdvEdit1, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.AdvEdit5);
    d.AdvEdit5->insert(QStringLiteral("赠品")); // typed through the input method
    EXPECT_EQ(d.AdvEdit4->text(), QStringLiteral("33.35")); // 12.35 × 3 × 0.9 = 33.345
    QTest::keyClick(d.AdvEdit5, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const TF_sl::Result r = d.line();
    EXPECT_EQ(r.price, c("12.35"));
    EXPECT_EQ(r.quantity, c("3"));
    EXPECT_EQ(r.rate, c("0.9"));
    EXPECT_EQ(r.note, QStringLiteral("赠品"));
    EXPECT_EQ(r.unit, QStringLiteral("瓶"));
    EXPECT_EQ(r.unitRow, 0);
}

TEST_F(LineDialogsTest, LineDialogRefusesRateAboveOneAndSkipsHiddenFields)
{
    struct Case { const char *rate; bool accepted; };
    for (const Case &k : {Case{"1.001", false}, Case{"1.000", true}, Case{"0", true}}) {
        TF_sl d(salesSetup());
        d.show();
        type(d.AdvEdit1, QString::fromLatin1(k.rate));
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(d.isVisible(), !k.accepted) << k.rate;
        if (!k.accepted) {
            ASSERT_FALSE(TestSupport::shownMessages().isEmpty());
            EXPECT_EQ(TestSupport::shownMessages().last().request.text, QStringLiteral("折扣率不能大于1！"));
            EXPECT_EQ(d.focusWidget(), d.AdvEdit1);
        }
    }
    // purchase side: no rate, price disabled -> Enter goes unit -> quantity -> note
    TF_sl::Setup s = salesSetup();
    s.showRate = false;
    s.priceEnabled = false;
    s.auxUnit.clear();
    TF_sl d(s);
    d.show();
    EXPECT_EQ(d.ColumnComboBox1->count(), 1); // no auxiliary unit: the main unit only
    EXPECT_EQ(d.AdvEdit4->text(), QStringLiteral("12.35")); // rate 1 while hidden
    d.ColumnComboBox1->setFocus();
    QTest::keyClick(d.ColumnComboBox1, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.AdvEdit3);
    QTest::keyClick(d.AdvEdit3, Qt::Key_Return);
    EXPECT_EQ(d.focusWidget(), d.AdvEdit5);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(LineDialogsTest, UnitSwitchPutsTheUnitsPriceNotATypedOne)
{
    TF_sl d(salesSetup());
    d.show();
    d.ColumnComboBox1->setCurrentIndex(1); // from code: nothing changes
    EXPECT_EQ(d.AdvEdit2->text(), QStringLiteral("12.35"));
    d.ColumnComboBox1->setCurrentIndex(0);
    QTest::keyClick(d.ColumnComboBox1, Qt::Key_Down); // the operator chooses the auxiliary unit
    EXPECT_EQ(d.AdvEdit2->text(), QStringLiteral("48.00"));
    type(d.AdvEdit2, QStringLiteral("50"));
    QTest::keyClick(d.ColumnComboBox1, Qt::Key_Up);
    EXPECT_EQ(d.AdvEdit2->text(), QStringLiteral("12.35")); // MainUnitPrice, not the 50 typed
    QTest::keyClick(d.ColumnComboBox1, Qt::Key_Down);
    EXPECT_EQ(d.line().unit, QStringLiteral("箱"));
    EXPECT_EQ(d.line().unitRow, 1);
    // the other-price menu puts its price in
    d.PopupMenu1->actions().at(1)->trigger();
    EXPECT_EQ(d.AdvEdit2->text(), QStringLiteral("11.50"));
}

TEST_F(LineDialogsTest, PriceListTakesTheSelectedRow)
{
    const QList<DocLines::NamedPrice> prices{{QStringLiteral("计划进价1"), c("2.1")}, {QStringLiteral("计划进价2"), c("2.2")},
                                             {QStringLiteral("最近进价"), c("3")}};
    {
        TF_SelectPrice d(prices);
        d.show();
        EXPECT_EQ(d.AdvStringGrid1->item(2, 1)->text(), QStringLiteral("3.00"));
        // a double click on the titles takes the row selected: the first when nobody moved
        emit d.AdvStringGrid1->horizontalHeader()->sectionDoubleClicked(0);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.chosen(), 0);
    }
    {
        TF_SelectPrice d(prices);
        d.show();
        d.AdvStringGrid1->setFocus();
        QTest::keyClick(d.AdvStringGrid1, Qt::Key_Down);
        QTest::keyClick(d.AdvStringGrid1, Qt::Key_Down);
        QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(d.chosen(), 2);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    {
        TF_SelectPrice d(prices);
        d.show();
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
}

TEST_F(LineDialogsTest, CostPromptAsksEachGoodsAndCancelAsksNoMore)
{
    TF_Cbj d({QStringLiteral("00001"), QStringLiteral("可乐"), QStringLiteral("瓶"), QStringLiteral("X1 500ml"), c("2.345")});
    d.show();
    EXPECT_EQ(d.AdvEdit2->text(), QStringLiteral("2.35"));
    type(d.AdvEdit2, QStringLiteral("3.2"));
    QTest::keyClick(d.AdvEdit2, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.cost(), c("3.2"));

    const QList<WorkTables::CostNeed> needs{{QStringLiteral("00001"), QStringLiteral("可乐"), QStringLiteral("瓶"), {}, {}, c("2.5")},
                                           {QStringLiteral("00002"), QStringLiteral("雪碧"), QStringLiteral("瓶"), {}, {}, c("1")},
                                           {QStringLiteral("00003"), QStringLiteral("芬达"), QStringLiteral("瓶"), {}, {}, c("1")}};
    QMap<QString, Currency> costs;
    TestSupport::answerNextDialogOf<TF_Cbj>([](TF_Cbj *cb) {
        EXPECT_EQ(cb->AdvEdit2->text(), QStringLiteral("2.50")); // the line's price per main unit
        QTest::keyClick(cb, Qt::Key_F5);
        return cb->result();
    });
    TestSupport::answerNextDialogOf<TF_Cbj>([](TF_Cbj *cb) {
        QTest::keyClick(cb, Qt::Key_Escape);
        return cb->result();
    });
    EXPECT_FALSE(TF_Cbj::askAll(needs, true, costs));
    EXPECT_TRUE(costs.isEmpty());
}

TEST_F(LineDialogsTest, HoldPromptRemembersTheChoiceAndHoldsWithoutTheRight)
{
    const TF_Hint::Setup s{c("100"), c("80"), c("5"), c("0"), c("15"), true, true};
    {
        TF_Hint d(s); // nothing remembered: post
        EXPECT_TRUE(d.RadioButton2->isChecked());
        EXPECT_EQ(d.AdvEdit4->text(), QStringLiteral("15.00"));
        QTest::mouseClick(d.RadioButton1, Qt::LeftButton);
        EXPECT_TRUE(SettingsFiles::sysSetup().ReadBool(QStringLiteral("F_Hint"), QStringLiteral("RadioButton1")));
        QTest::keyClick(&d, Qt::Key_F5);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.choice(), TF_Hint::Choice::Hold);
    }
    {
        TF_Hint d(s); // the hold is remembered
        EXPECT_TRUE(d.RadioButton1->isChecked());
        QTest::mouseClick(d.RadioButton2, Qt::LeftButton);
        EXPECT_FALSE(SettingsFiles::sysSetup().ReadBool(QStringLiteral("F_Hint"), QStringLiteral("RadioButton1")));
        QTest::keyClick(&d, Qt::Key_Escape);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    TF_Hint::Setup noRight = s;
    noRight.canPost = false;
    TF_Hint d(noRight);
    EXPECT_FALSE(d.RadioButton2->isEnabled());
    EXPECT_TRUE(d.RadioButton1->isChecked());
    EXPECT_EQ(d.choice(), TF_Hint::Choice::Hold);
}
