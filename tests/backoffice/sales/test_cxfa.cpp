// The promotion list opened as the main window opens it (docked in a tab), driven by keys.
#include "backoffice/sales/p_cxfa.h"
#include "backoffice/sales/p_pltj.h"
#include "backoffice/sales/p_selectcxsp.h"
#include "core/base/globals.h"
#include "core/formkit/formhost.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_settitle.h"
#include <QGroupBox>
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace AdminFixture;
using TestSupport::answerNextDialogOf;

namespace {
class CxfaTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        exec(QStringLiteral("insert into Part_Class(Father_Num,Child_Num,NoteName,Folder,FileType) "
                            "values('0','0001','饮料',0,0),('0001','00010001','碳酸饮料',0,0),('0','0002','食品',0,0)"));
        exec(QStringLiteral("insert into PartBasic(P_ID,P_Name,P_Specifications,P_StopUse,P_RetailPrice,P_Member_Price) values"
                            "('A1','可乐','00010001',0,20,18),('A2','果汁','0001',0,10,10),('B1','面包','0002',0,5,5),"
                            "('S1','停用可乐','0001',1,3,3)"));
        exec(QStringLiteral("insert into Member_Type(M_T_Name,Dzl) values('金卡',0.9),('银卡',0.95)"));
        exec(QStringLiteral("insert into Member_dzl(hylx,P_ID,dzl) values('银卡','A1',0.7)"));
        Globals::CurrentUserName = QStringLiteral("admin");
        pages.resize(1200, 700);
        pages.show();
        QApplication::setActiveWindow(&pages);
        form = qobject_cast<TF_cxfa *>(host.OpenInTab(QStringLiteral("F_cxfa"), [] { return FunctionRegistry::create(QStringLiteral("TF_cxfa")); }));
        ASSERT_NE(form, nullptr);
    }
    QStringList listed() const
    {
        QStringList codes;
        for (int r = 0; r < form->DBGridEh2->rowCount(); ++r)
            codes << form->DBGridEh2->model()->index(form->DBGridEh2->sourceRow(r), 0).data().toString();
        return codes;
    }
    QString preview(int row, int column) const { return form->ListView1->topLevelItem(row)->text(column); }
    void search(const QString &text)
    {
        form->AdvEdit1->setFocus();
        form->AdvEdit1->setText(text);
        QTest::keyClick(form->AdvEdit1, Qt::Key_Return);
    }
    QTabWidget pages;
    FormHost host{&pages};
    TF_cxfa *form = nullptr;
};
}

TEST_F(CxfaTest, ListsGoodsInUseWithPreview)
{
    EXPECT_EQ(listed(), (QStringList{"A1", "A2", "B1"}));  // stopped goods never list
    form->DBGridEh2->setCurrentRow(0);
    // an item without settings: discount 1, no special; non-member pays the retail price
    ASSERT_EQ(form->ListView1->topLevelItemCount(), 3);
    EXPECT_EQ(preview(0, 0), QStringLiteral("非会员"));
    EXPECT_EQ(preview(0, 11) + "/" + preview(0, 12), QStringLiteral("1.000/20.00"));
    // 金卡 0.9 by the lowest-rate mode on the member price; 银卡 its own 0.7 of the retail price
    EXPECT_EQ(preview(1, 11) + "/" + preview(1, 12), QStringLiteral("0.900/16.20"));
    EXPECT_EQ(preview(2, 7), QStringLiteral("0.700"));
    EXPECT_EQ(preview(2, 11) + "/" + preview(2, 12), QStringLiteral("0.700/14.00"));
}

TEST_F(CxfaTest, ClassPanelChoosesAClassWithItsSubClasses)
{
    QTest::mouseClick(form->ClassButton, Qt::LeftButton);
    EXPECT_TRUE(form->Panel1->isVisible());
    const auto found = form->RzTreeView1->findItems(QStringLiteral("饮料"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    form->RzTreeView1->setCurrentItem(found.first());
    QTest::keyClick(form->RzTreeView1, Qt::Key_Return);
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_EQ(form->AdvEditBtn1->text(), QStringLiteral("饮料"));
    EXPECT_EQ(listed(), (QStringList{"A1", "A2"}));
}

TEST_F(CxfaTest, EnterOnOneMatchOpensTheEditorAndItsSaveShowsInTheList)
{
    answerNextDialogOf<TF_selectcxsp>([](TF_selectcxsp *d) {
        d->show();
        QApplication::setActiveWindow(d);
        EXPECT_EQ(d->Label_P_ID->text(), QStringLiteral("B1"));
        d->AdvEdit2->setFocus();
        d->AdvEdit2->selectAll();
        QTest::keyClicks(d->AdvEdit2, QStringLiteral("0.8"));
        QTest::keyClick(d->AdvEdit2, Qt::Key_F5);
        return d->result();
    });
    search(QStringLiteral("面包"));
    EXPECT_EQ(value("select dzl::numeric(9,3) from Part_Money where P_ID='B1'").toString(), QStringLiteral("0.800"));
    EXPECT_EQ(form->DBGridEh2->currentValue(QStringLiteral("P_ID")).toString(), QStringLiteral("B1"));
    EXPECT_EQ(preview(0, 11) + "/" + preview(0, 12), QStringLiteral("0.800/4.00"));
}

TEST_F(CxfaTest, SeveralSelectedRowsGoToTheBatchEditorAndTheLog)
{
    form->DBGridEh2->view()->setFocus();
    QTest::keyClick(form->DBGridEh2->view(), Qt::Key_A, Qt::ControlModifier);
    answerNextDialogOf<TF_pltj>([](TF_pltj *d) {
        d->show();
        QApplication::setActiveWindow(d);
        EXPECT_EQ(d->GroupBox1->title(), QStringLiteral("批量调价(共选择了3个商品)"));
        d->AdvEdit1->setFocus();
        d->AdvEdit1->selectAll();
        QTest::keyClicks(d->AdvEdit1, QStringLiteral("0.9"));
        QTest::keyClick(d->AdvEdit1, Qt::Key_F5);
        return d->result();
    });
    QTest::keyClick(form->DBGridEh2->view(), Qt::Key_Return);
    EXPECT_EQ(value("select string_agg(P_ID||':'||dzl::numeric(9,3)||':'||tjje::numeric(9,2), ',' order by P_ID) from Part_Money").toString(),
              QStringLiteral("A1:0.900:20.00,A2:0.900:10.00,B1:0.900:5.00"));

    form->PageControl1->setCurrentIndex(1);
    form->AdvEdit2->setFocus();
    form->AdvEdit2->setText(QStringLiteral("果汁"));
    QTest::keyClick(form->AdvEdit2, Qt::Key_Return);
    ASSERT_EQ(form->DBGridEh4->rowCount(), 1);
    EXPECT_EQ(form->DBGridEh4->model()->index(0, 4).data().toString(), QStringLiteral("批量调价,[零售折扣:0.900];未启用特价."));
}

TEST_F(CxfaTest, PrintsChoosesColumnsAndExplainsTheMemberTypeScheme)
{
    // "打印" on the bar and in the grid's popup menu: a preview of the goods list
    TestSupport::answerNextDialog([](QDialog *d) { EXPECT_EQ(d->windowTitle(), QStringLiteral("打印预览")); return int(QDialog::Rejected); });
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
    TestSupport::answerNextDialog([](QDialog *d) { EXPECT_EQ(d->windowTitle(), QStringLiteral("打印预览")); return int(QDialog::Rejected); });
    form->N3->trigger();
    // "设置显示列" hides the unticked columns
    EXPECT_EQ(form->DBGridEh2->view()->contextMenuPolicy(), Qt::ActionsContextMenu);
    answerNextDialogOf<TF_SeTtitle>([](TF_SeTtitle *d) {
        EXPECT_EQ(d->CheckListBox1->item(1)->text(), QStringLiteral("商品名称"));
        d->CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
        return int(QDialog::Accepted);
    });
    form->N1->trigger();
    EXPECT_FALSE(form->DBGridEh2->isColumnVisible(1));
    EXPECT_TRUE(form->DBGridEh2->isColumnVisible(0));

    // the one-item dialog's "详细说明" shows the explanation until "关闭"
    answerNextDialogOf<TF_selectcxsp>([](TF_selectcxsp *d) {
        d->show();
        EXPECT_FALSE(d->Panel1->isVisible());
        QTest::mouseClick(d->SpeedButton1, Qt::LeftButton);
        EXPECT_TRUE(d->Panel1->isVisible());
        const QLabel *text = d->Panel1->findChild<QLabel *>();
        EXPECT_TRUE(text && text->text().startsWith(QStringLiteral("说明：按会员等级分类优惠方案是指该等级的会员消费该商品时按设定的\n")));
        QTest::mouseClick(d->SpeedButton2, Qt::LeftButton);
        EXPECT_FALSE(d->Panel1->isVisible());
        return int(QDialog::Rejected);
    });
    search(QStringLiteral("面包"));
}

TEST_F(CxfaTest, ChangeLogByQuickRangesExportsAndPrints)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    exec(QStringLiteral("insert into Part_Money_mx(rq,p_id,u_name,bz) values(:v0,'A1','admin','今天的调价'),"
                        "('2001-03-04 10:00:00','B1','admin','很早的调价')"),
         {today + QStringLiteral(" 09:30:00")});
    form->PageControl1->setCurrentIndex(1);
    QMenu *menu = form->SpeedButton8->menu();
    ASSERT_NE(menu, nullptr);
    auto preset = [menu](const QString &name) {
        for (QAction *a : menu->actions())
            if (a->text() == name) return a->trigger();
        ADD_FAILURE() << "no preset " << name.toStdString();
    };
    preset(QStringLiteral("今天"));
    ASSERT_EQ(form->DBGridEh4->rowCount(), 1);
    EXPECT_EQ(form->DBGridEh4->model()->index(0, 4).data().toString(), QStringLiteral("今天的调价"));
    preset(QStringLiteral("所有"));
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(2000, 1, 1));
    EXPECT_EQ(form->DBGridEh4->rowCount(), 2);

    // "导出": the chosen name with .xlsx appended, then "导出完成！"
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("促销记录"));
    answerNextDialogOf<QFileDialog>([&](QFileDialog *d) {
        d->selectFile(base);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(form->SpeedButton10, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".xlsx")));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("导出完成！")));
    TestSupport::answerNextDialog([](QDialog *d) { EXPECT_EQ(d->windowTitle(), QStringLiteral("打印预览")); return int(QDialog::Rejected); });
    QTest::mouseClick(form->SpeedButton12, Qt::LeftButton);
}
