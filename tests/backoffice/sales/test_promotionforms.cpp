// The promotion dialogs driven by keys against the real database.
#include "backoffice/sales/p_pltj.h"
#include "backoffice/sales/p_selectcxsp.h"
#include "backoffice/sales/specialperiod.h"
#include "core/base/globals.h"
#include "core/formkit/moneyedit.h"
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace AdminFixture;
using TestSupport::answerNextDialogOf;
using TestSupport::wasShown;

namespace {
class PromotionFormsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        exec(QStringLiteral("insert into PartBasic(P_ID,P_Name,P_Unit,P_Specifications,P_StopUse,P_RetailPrice,P_Member_Price) "
                            "values('A1','可乐','瓶','0001',0,10,9),('A2','雪碧','瓶','0001',0,25,25)"));
        exec(QStringLiteral("insert into Member_Type(M_T_Name,Dzl) values('金卡',0.9),('银卡',0.95)"));
        exec(QStringLiteral("insert into Member_dzl(hylx,P_ID,dzl) values('银卡','A1',0.85)"));
        Globals::CurrentUserName = QStringLiteral("admin");
    }
    static PromotionRow a1()
    {
        PromotionRow r;
        r.code = QStringLiteral("A1");
        r.name = QStringLiteral("可乐");
        r.unit = QStringLiteral("瓶");
        r.className = QStringLiteral("饮料");
        r.classCode = QStringLiteral("0001");
        r.retailPrice = Currency(10);
        r.memberPrice = Currency(9);
        return r;
    }
    static void showActive(QWidget *w)
    {
        w->show();
        QApplication::setActiveWindow(w);
    }
    static void retype(QWidget *edit, const QString &text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static QString settings(const QString &code)
    {
        return value(QStringLiteral("select concat_ws('|',dzl::numeric(9,3),sptj,tjje::numeric(9,2),hytjje::numeric(9,2),rq_zt,"
                                    "coalesce(rq1,''),coalesce(rq2,''),coalesce(rq3,''),zsz_zt) from Part_Money where P_ID=:v0"),
                     {code})
            .toString();
    }
};
}

TEST_F(PromotionFormsTest, OneItemDialogLoadsAndSavesByKeys)
{
    answerNextDialogOf<TF_selectcxsp>([](TF_selectcxsp *d) {
        showActive(d);
        EXPECT_EQ(d->Label_P_Name->text(), QStringLiteral("可乐"));
        EXPECT_EQ(d->CheckBox9->text(), QStringLiteral("该零售折扣应用于\"饮料\"类别中的所有商品"));
        EXPECT_EQ(d->AdvEdit1->text(), QStringLiteral("9.00"));
        EXPECT_EQ(d->AdvEdit2->text(), QStringLiteral("1.000"));
        EXPECT_TRUE(d->CheckBox2->isChecked());  // the item has a member-type discount
        EXPECT_EQ(d->DBGridEh3->rowCount(), 2);
        EXPECT_EQ(d->DBGridEh3->item(1, 3)->text(), QStringLiteral("8.50"));
        EXPECT_FALSE(d->AdvEdit3->isEnabled());

        retype(d->AdvEdit0, QStringLiteral("12.5"));  // also the member price
        EXPECT_EQ(d->AdvEdit1->text(), QStringLiteral("12.5"));
        retype(d->AdvEdit2, QStringLiteral("0.95"));
        d->CheckBox1->setFocus();
        QTest::keyClick(d->CheckBox1, Qt::Key_Space);
        EXPECT_TRUE(d->AdvEdit3->isEnabled());
        EXPECT_EQ(d->AdvEdit3->value(), Currency::fromString(u"12.5"));  // the special starts at the retail price
        retype(d->AdvEdit3, QStringLiteral("10"));
        retype(d->AdvEdit4, QStringLiteral("9.5"));
        d->RadioButton3->setFocus();
        QTest::keyClick(d->RadioButton3, Qt::Key_Space);
        d->CBox[1]->setChecked(true);  // Monday
        d->CBox[5]->setChecked(true);  // Friday
        d->DBGridEh3->item(0, 2)->setText(QStringLiteral("0.8"));
        QTest::keyClick(d->AdvEdit4, Qt::Key_F5);
        return d->result();
    });
    EXPECT_TRUE(TF_selectcxsp::Run(a1()));
    EXPECT_EQ(settings("A1"), QStringLiteral("0.950|1|10.00|9.50|2|||0100010|0"));
    EXPECT_EQ(value("select P_RetailPrice::numeric(9,2)||'/'||P_Member_Price::numeric(9,2) from PartBasic where P_ID='A1'").toString(),
              QStringLiteral("12.50/12.50"));
    EXPECT_EQ(value("select string_agg(hylx||':'||dzl::numeric(9,2), ',' order by hylx) from Member_dzl").toString(),
              QStringLiteral("金卡:0.80,银卡:0.85"));
    EXPECT_EQ(value("select bz from Part_Money_mx").toString(),
              QStringLiteral("[零售价格:12.50];[会员售价:12.50];[零售折扣:0.950];启用特价.[普通特价:10.00];[会员特价:9.50]"));
}

TEST_F(PromotionFormsTest, OneItemDialogRefusesBadInputAndKeepsOpen)
{
    struct Case { const char *what; std::function<void(TF_selectcxsp *)> fill; QString message; };
    const Case cases[] = {
        {"negative discount", [](TF_selectcxsp *d) { retype(d->AdvEdit2, QStringLiteral("-0.5")); }, QStringLiteral("折扣率不能小于0！")},
        {"range backwards",
         [](TF_selectcxsp *d) {
             d->CheckBox1->setChecked(true);
             d->RadioButton2->setChecked(true);
             d->DateTimePicker1->setDate(QDate(2025, 5, 31));
             d->DateTimePicker2->setDate(QDate(2025, 5, 1));
         },
         QStringLiteral("特价开始日期大于截止日期，请重新设置！")},
        {"no weekday",
         [](TF_selectcxsp *d) {
             d->CheckBox1->setChecked(true);
             d->RadioButton3->setChecked(true);
         },
         QStringLiteral("请选择特价商品的星期！")},
    };
    for (const Case &c : cases) {
        answerNextDialogOf<TF_selectcxsp>([&c](TF_selectcxsp *d) {
            showActive(d);
            c.fill(d);
            QTest::keyClick(d->AdvEdit0, Qt::Key_F5);
            EXPECT_TRUE(d->isVisible()) << c.what;
            QTest::keyClick(d->AdvEdit0, Qt::Key_Escape);
            return d->result();
        });
        EXPECT_FALSE(TF_selectcxsp::Run(a1())) << c.what;
        EXPECT_TRUE(wasShown(c.message)) << c.what;
        EXPECT_EQ(count("select count(*) from Part_Money"), 0) << c.what;
    }
}

TEST_F(PromotionFormsTest, FailedSaveShowsTheErrorWritesNothingAndStillCloses)
{
    failOn(QStringLiteral("Part_Money_mx"));
    answerNextDialogOf<TF_selectcxsp>([](TF_selectcxsp *d) {
        showActive(d);
        retype(d->AdvEdit0, QStringLiteral("30"));
        QTest::keyClick(d->AdvEdit0, Qt::Key_F5);
        return d->result();
    });
    EXPECT_TRUE(TF_selectcxsp::Run(a1()));
    EXPECT_TRUE(wasShown(QStringLiteral("forced failure")));
    EXPECT_EQ(count("select count(*) from Part_Money"), 0);
    EXPECT_EQ(value("select P_RetailPrice::numeric(9,2) from PartBasic where P_ID='A1'").toString(), QStringLiteral("10.00"));
}

TEST_F(PromotionFormsTest, BatchDialogWritesEveryItemByKeys)
{
    answerNextDialogOf<TF_pltj>([](TF_pltj *d) {
        showActive(d);
        EXPECT_EQ(d->GroupBox1->title(), QStringLiteral("批量调价(共选择了2个商品)"));
        retype(d->AdvEdit1, QStringLiteral("1.5"));  // above 1 is stored as 1
        d->CheckBox1->setFocus();
        QTest::keyClick(d->CheckBox1, Qt::Key_Space);
        retype(d->AdvEdit2, QStringLiteral("0.8"));
        retype(d->AdvEdit3, QStringLiteral("0.7"));
        d->Period->RadioButton3->setChecked(true);  // no day ticked: the batch stores "0000000"
        QTest::keyClick(d->AdvEdit3, Qt::Key_F5);
        return d->result();
    });
    EXPECT_TRUE(TF_pltj::Run({{QStringLiteral("A1"), Currency(10)}, {QStringLiteral("A2"), Currency(25)}}));
    EXPECT_EQ(settings("A1"), QStringLiteral("1.000|1|8.00|7.00|2|||0000000|0"));
    EXPECT_EQ(settings("A2"), QStringLiteral("1.000|1|20.00|17.50|2|||0000000|0"));

    // Esc writes nothing; a failing batch shows the error and changes no item
    answerNextDialogOf<TF_pltj>([](TF_pltj *d) {
        showActive(d);
        QTest::keyClick(d->AdvEdit1, Qt::Key_Escape);
        return d->result();
    });
    EXPECT_FALSE(TF_pltj::Run({{QStringLiteral("A1"), Currency(10)}}));
    failOn(QStringLiteral("Part_Money_mx"));
    answerNextDialogOf<TF_pltj>([](TF_pltj *d) {
        showActive(d);
        retype(d->AdvEdit1, QStringLiteral("0.5"));
        QTest::keyClick(d->AdvEdit1, Qt::Key_F5);
        return d->result();
    });
    EXPECT_FALSE(TF_pltj::Run({{QStringLiteral("A1"), Currency(10)}, {QStringLiteral("A2"), Currency(25)}}));
    EXPECT_TRUE(wasShown(QStringLiteral("forced failure")));
    EXPECT_EQ(settings("A1"), QStringLiteral("1.000|1|8.00|7.00|2|||0000000|0"));
}
