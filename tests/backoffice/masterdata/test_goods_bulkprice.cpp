// The bulk price grid run in its dialog frame, edited by keys, saved and closed.
#include "backoffice/masterdata/engine/goodsprices.h"
#include "backoffice/masterdata/p_sptj.h"
#include "core/base/globals.h"
#include "core/formkit/kvgrid.h"
#include "tests/support/adminfixture.h"
#include "tests/support/testsupport_ui.h"
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using namespace AdminFixture;
using TestSupport::answerNextQuestion;
using TestSupport::wasShown;

namespace {
class BulkPriceTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // an operator name with characters special in SQL still gets its own table
        Globals::CurrentUserName = QStringLiteral("o'b%\"x");
        exec(QStringLiteral("insert into Part_Class(Father_Num,Child_Num,NoteName,Folder,FileType) values"
                            "('00000001','00000002','饮料',0,0),('00000002','00000003','碳酸',0,0),('00000001','00000004','文具',0,0),"
                            "('00000004','00000005','碳酸',0,0)"));
        exec(QStringLiteral("insert into PartBasic(P_ID,P_Name,P_NameShort,P_Specifications,P_Tm,P_StopUse,P_RetailPrice) values"
                            "('00001','可乐','KL','00000003','690',0,3),('00002','100%果汁','GZ','00000002','',0,4),"
                            "('00003','O''Neil笔','ONB','00000005','',0,1),('00004','停用','TY','00000003','',1,2)"));
    }
};

QStringList listed(TF_Sptj &f)
{
    QStringList out;
    for (int r = 0; r < f.DBGridEh1->rowCount(); ++r)
        out << f.DBGridEh1->model()->value(f.DBGridEh1->sourceRow(r), QStringLiteral("P_ID")).toString();
    return out;
}
QTreeWidgetItem *node(TF_Sptj &f, const QString &name)
{
    for (QTreeWidgetItemIterator it(f.RzTreeView1); *it; ++it)
        if ((*it)->text(0) == name) return *it;
    return nullptr;
}
}

TEST_F(BulkPriceTest, SearchEditSaveAndClose)
{
    auto *f = new TF_Sptj;
    TKvFormDialog dlg(f);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    f->Prepare();
    EXPECT_TRUE(listed(*f).isEmpty()); // empty until the first search
    struct Case { QString text; QStringList codes; };
    const Case cases[] = {{"", {"00001", "00002", "00003"}}, {"%", {"00002"}}, {"'", {"00003"}}, {"kl", {"00001"}}, {"69", {"00001"}}};
    for (const Case &c : cases) {
        f->Edit1->setText(c.text);
        QTest::keyClick(f->Edit1, Qt::Key_Return);
        EXPECT_EQ(listed(*f), c.codes) << c.text.toStdString();
    }
    // two classes of one name in different branches both match
    f->classChosen(node(*f, QStringLiteral("饮料")));
    EXPECT_EQ(listed(*f), (QStringList{"00001", "00002", "00003"}));
    f->classChosen(node(*f, QStringLiteral("文具")));
    EXPECT_EQ(listed(*f), (QStringList{"00001", "00003"}));

    // a retail price typed into the grid of 00003
    QTableView *view = f->DBGridEh1->view();
    const int col = f->DBGridEh1->model()->columnOf(QStringLiteral("P_RetailPrice"));
    view->setCurrentIndex(view->model()->index(1, col));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_9);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(".5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid commits the typed value on its next turn
    // Enter moves on to the next cell, after an edit as without one
    EXPECT_EQ(view->currentIndex().column(), col + 1);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->currentIndex().column(), col + 2);
    EXPECT_TRUE(f->PriceChanged);
    exec(QStringLiteral("update PartBasic set P_RetailPrice=7 where P_ID='00001'")); // another operator meanwhile

    // closing with changes asks; No keeps the form
    answerNextQuestion(Msg::No, QStringLiteral("价格信息有变动是否确定要退出?"));
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());

    answerNextQuestion(Msg::Yes, QStringLiteral("确定要保存已修改过的价格信息吗?"));
    f->BtnSave->click();
    EXPECT_TRUE(wasShown(QStringLiteral("保存成功！")));
    EXPECT_FALSE(f->PriceChanged);
    EXPECT_EQ(value(QStringLiteral("select string_agg(P_RetailPrice::text, ',' order by P_ID) from PartBasic")).toString(),
              QStringLiteral("7.0000,4.0000,9.5000,2.0000"));
    QTest::keyClick(f, Qt::Key_Escape); // nothing left to ask
    EXPECT_FALSE(dlg.isVisible());
}
