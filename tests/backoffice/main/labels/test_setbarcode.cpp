// Label printing from the goods list: counts kept per item, the class and text
// filters, the content mode, the print question and the labels the run prints.
#include "backoffice/main/p_set_barcode.h"
#include "backoffice/main/p_tm_setreport.h"
#include "backoffice/main/p_tm_sl.h"
#include "backoffice/main/unit1.h"
#include "core/admin/sysparams.h"
#include "core/base/globals.h"
#include "core/base/settingsfiles.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/kvgrid.h"
#include "core/report/labels.h"
#include "core/reportui/reportpreview.h"
#include "tests/support/testsupport_ui.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {
class SetBarCode : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("admin");
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
        Globals::SysTm_lx = 0;
        // classes: 00000002 饮料 with the sub-class 00000003 果汁; 00000004 日用
        DMx::ExeSQL(QStringLiteral("insert into Part_Class (Father_Num, Child_Num, NoteName, Folder, FileType) values "
                                   "('00000001','00000002','饮料',0,0),('00000002','00000003','果汁',0,0),"
                                   "('00000001','00000004','日用',0,0)"));
        const char *goods[][6] = {
            // code, name, class, barcode, count, stopped
            {"00001", "可乐", "00000002", "6901234567892", "2", "0"},
            {"00002", "橙汁", "00000003", "", "3", "0"},
            {"00003", "牙刷", "00000004", "6923450657713", "1", "0"},
            {"00004", "停用品", "00000002", "6900000000001", "5", "1"},
            {"00005", "雪碧", "00000002", "", "0", "0"},
        };
        for (const auto &g : goods)
            DMx::ExeSQL(QStringLiteral("insert into PartBasic (P_ID,P_Name,P_Specifications,P_Tm,TM_sl,P_StopUse,Kc_SP,"
                                       "P_Unit,P_RetailPrice,P_Member_Price) values (:v0,:v1,:v2,:v3,:v4,:v5,0,'瓶',3.5,3)"),
                        {QString::fromUtf8(g[0]), QString::fromUtf8(g[1]), QString::fromUtf8(g[2]), QString::fromUtf8(g[3]),
                         QString::fromUtf8(g[4]).toInt(), QString::fromUtf8(g[5]).toInt()});
        QDir().mkpath(home->path() + QStringLiteral("/BarCode"));
        QFile::copy(qEnvironmentVariable("KORVEX_SOURCE_DIR") + QStringLiteral("/BarCode/roll_40x30_code128.xml"),
                    home->path() + QStringLiteral("/BarCode/roll_40x30_code128.xml"));
        SettingsFiles::sysSetup().WriteString(QStringLiteral("TM_Report"), QStringLiteral("AdvComboBox1"),
                                              QStringLiteral("roll_40x30_code128.xml"));
    }
    void TearDown() override
    {
        Globals::CurrentUserName.clear();
        Globals::SysTm_lx = 0;
        DbTest::TearDown();
    }
    static QStringList codes(TF_Set_BarCode &f)
    {
        QStringList out;
        for (int r = 0; r < f.DBGridEh1->rowCount(); ++r)
            out << f.DBGridEh1->model()->value(f.DBGridEh1->sourceRow(r), QStringLiteral("P_ID")).toString();
        return out;
    }
    // Answers the print question with Yes and catches the preview: the label
    // names printed, in order.
    static QStringList printRun(TF_Set_BarCode &f, const QString &question)
    {
        TestSupport::answerNextQuestion(Msg::Yes, question);
        QStringList printed;
        TestSupport::answerNextDialogOf<TF_ReportPreview>([&](TF_ReportPreview *p) {
            for (int i = 0; i < p->document().pageCount(); ++i) printed << p->document().pageTexts(i).value(0);
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(f.Button4, Qt::LeftButton);
        return printed;
    }
};
}

TEST_F(SetBarCode, ListsFiltersAndKeepsCounts)
{
    TF_Set_BarCode f;
    f.show();
    QTest::keyClick(f.AdvEdit1, Qt::Key_Return);
    EXPECT_EQ(codes(f), (QStringList{"00001", "00002", "00003", "00005"})); // stopped goods left out
    EXPECT_EQ(f.DBGridEh1->columnSum(f.DBGridEh1->model()->columnOf(QStringLiteral("TM_SL"))), Currency(6));

    // A class with its sub-classes; a class code with a quote stays a value.
    QTreeWidgetItem *drinks = f.RzTreeView1->topLevelItem(0)->child(0);
    ASSERT_EQ(drinks->text(0), QStringLiteral("饮料"));
    f.RzTreeView1->setCurrentItem(drinks);
    QTest::mouseClick(f.Button5, Qt::LeftButton);
    EXPECT_EQ(f.AdvEdit2->text(), QStringLiteral("饮料"));
    EXPECT_EQ(codes(f), (QStringList{"00001", "00002", "00005"}));
    f.AdvEdit1->setText(QStringLiteral("汁"));
    QTest::keyClick(f.AdvEdit1, Qt::Key_Return);
    EXPECT_EQ(codes(f), (QStringList{"00002"}));
    f.AdvEdit1->setText(QStringLiteral("%' or 1=1 --"));
    QTest::keyClick(f.AdvEdit1, Qt::Key_Return);
    EXPECT_TRUE(codes(f).isEmpty());
    f.AdvEdit1->clear();
    f.RzTreeView1->setCurrentItem(f.RzTreeView1->topLevelItem(0));
    QTest::mouseClick(f.Button5, Qt::LeftButton);
    EXPECT_EQ(f.AdvEdit2->text(), QStringLiteral("所有类型"));
    EXPECT_EQ(codes(f).size(), 4);
    f.CheckBox1->setChecked(true);
    EXPECT_EQ(codes(f), (QStringList{"00001", "00002", "00003"}));
    f.CheckBox1->setChecked(false);

    // Set the count of the current row; the list reopens on the same item.
    ASSERT_TRUE(f.DBGridEh1->locate(QStringLiteral("P_ID"), QStringLiteral("00005")));
    TestSupport::answerNextDialogOf<TF_TM_SL>([](TF_TM_SL *d) {
        EXPECT_EQ(d->Label6->text(), QStringLiteral("00005"));
        EXPECT_EQ(d->AdvEdit1->text(), QStringLiteral("0"));
        d->AdvEdit1->setText(QStringLiteral("4"));
        QTest::keyClick(d, Qt::Key_F5);
        return d->result();
    });
    f.SetCount();
    EXPECT_EQ(f.DBGridEh1->currentValue(QStringLiteral("P_ID")).toString(), QStringLiteral("00005"));
    EXPECT_EQ(f.DBGridEh1->currentValue(QStringLiteral("TM_SL")).toInt(), 4);
    // Esc stores nothing; an empty count is stored as 0.
    TestSupport::answerNextDialogOf<TF_TM_SL>([](TF_TM_SL *d) {
        d->AdvEdit1->setText(QStringLiteral("9"));
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    f.SetCount();
    EXPECT_EQ(f.DBGridEh1->currentValue(QStringLiteral("TM_SL")).toInt(), 4);
    TestSupport::answerNextDialogOf<TF_TM_SL>([](TF_TM_SL *d) {
        d->AdvEdit1->clear();
        QTest::keyClick(d->AdvEdit1, Qt::Key_Return);
        return d->result();
    });
    f.SetCount();
    EXPECT_EQ(f.DBGridEh1->currentValue(QStringLiteral("TM_SL")).toInt(), 0);

    ASSERT_TRUE(f.DBGridEh1->locate(QStringLiteral("P_ID"), QStringLiteral("00001")));
    f.ClearCurrent();
    EXPECT_EQ(f.DBGridEh1->currentValue(QStringLiteral("TM_SL")).toInt(), 0);
    EXPECT_EQ(f.DBGridEh1->currentValue(QStringLiteral("P_ID")).toString(), QStringLiteral("00001"));
}

TEST_F(SetBarCode, PrintRunFollowsTheContentModeAndTheList)
{
    TF_Set_BarCode f;
    f.show();
    QTest::keyClick(f.AdvEdit1, Qt::Key_Return);
    // Mode 0: only items with a barcode; 可乐 twice, 牙刷 once (橙汁 has none).
    EXPECT_EQ(printRun(f, QStringLiteral("是否要打印条码？共4个商品，6个条码。")),
              (QStringList{"可乐", "可乐", "牙刷"}));
    EXPECT_EQ(DmServices::LabelRecords()[2][2], QStringLiteral("6901234567892"));
    // Mode 2: 橙汁 gets three labels whose barcode is its goods code.
    Globals::SysTm_lx = 2;
    EXPECT_EQ(printRun(f, {}), (QStringList{"可乐", "可乐", "橙汁", "橙汁", "橙汁", "牙刷"}));
    EXPECT_EQ(DmServices::LabelRecords()[3][2], QStringLiteral("00002"));
    EXPECT_EQ(DmServices::LabelRecords()[3][3], QStringLiteral("3.50"));
    // Only the rows with counts give the same labels.
    f.CheckBox1->setChecked(true);
    EXPECT_EQ(printRun(f, QStringLiteral("共3个商品，6个条码。")), (QStringList{"可乐", "可乐", "橙汁", "橙汁", "橙汁", "牙刷"}));
    // No on the question prints nothing.
    TestSupport::answerNextQuestion(Msg::No);
    QTest::mouseClick(f.Button4, Qt::LeftButton);
    // A run over the buffer is refused before anything prints.
    DMx::ExeSQL(QStringLiteral("update PartBasic set TM_sl=600 where P_ID in ('00001','00002')"));
    f.Button1Click();
    TestSupport::answerNextQuestion(Msg::Yes, QStringLiteral("1201个条码"));
    QTest::mouseClick(f.Button4, Qt::LeftButton);
    EXPECT_TRUE(TestSupport::wasShown(Labels::overCapacityText(1201)));
    // Clearing every count: the question says 0 labels and the preview is empty.
    f.CheckBox1->setChecked(false);
    f.ClearAll();
    EXPECT_EQ(printRun(f, QStringLiteral("共4个商品，0个条码。")), (QStringList{QString()}));
}

TEST_F(SetBarCode, SettingsChooseTheTemplateAndTheContentMode)
{
    TF_TM_SetReport d;
    EXPECT_EQ(d.AdvComboBox1->currentText(), QStringLiteral("roll_40x30_code128.xml"));
    EXPECT_GE(d.AdvComboBox1->findText(QStringLiteral("roll_40x30_ean13.xml")), 0); // beside the program
    EXPECT_TRUE(d.RadioButton1->isChecked());
    d.AdvComboBox1->setCurrentIndex(d.AdvComboBox1->findText(QStringLiteral("roll_40x30_ean13.xml")));
    d.RadioButton3->setChecked(true);
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("保存完成！")));
    EXPECT_EQ(SettingsFiles::labelTemplate(), QStringLiteral("roll_40x30_ean13.xml"));
    EXPECT_EQ(Globals::SysTm_lx, 2);
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select Tm_lx from Sys_Setup"));
    q.OpenQuery();
    EXPECT_EQ(q.Fields(0).AsInteger(), 2);
}

TEST_F(SetBarCode, OpensFromTheMainWindowWithItsRight)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    QString shown;
    TestSupport::answerNextDialog([&](QDialog *d) {
        auto *frame = qobject_cast<TKvFormDialog *>(d);
        shown = QString::fromLatin1(frame ? frame->form()->metaObject()->className() : "");
        return int(QDialog::Rejected);
    });
    w.OpenFunction(QStringLiteral("F_Set_BarCode"));
    EXPECT_EQ(shown, QStringLiteral("TF_Set_BarCode"));
}
