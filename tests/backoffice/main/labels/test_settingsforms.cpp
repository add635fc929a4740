// The scale barcode and member-card settings forms, opened from the main window.
#include "backoffice/main/p_ic.h"
#include "backoffice/main/p_report.h"
#include "core/reportdesign/reportdesigner.h"
#include "backoffice/main/p_tmc.h"
#include "backoffice/main/unit1.h"
#include "core/base/globals.h"
#include "core/base/settingsfiles.h"
#include "core/base/textscramble.h"
#include "core/db/myadoquery.h"
#include "tests/support/testsupport_ui.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QFileInfo>
#include <QTest>

namespace {
class SettingsForms : public TestSupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("admin");
        grantAll(true);
    }
    void TearDown() override
    {
        Globals::CurrentUserName.clear();
        DbTest::TearDown();
    }
    static void grantAll(bool on)
    {
        for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, on ? u'1' : u'0');
    }
    static QString row(const QString &sql)
    {
        TMyADOQuery q;
        q.SQL.Add(sql);
        q.OpenQuery();
        return q.Fields(0).AsString();
    }
    // Opens a function of the main window and hands its dialog to `drive`.
    template <typename Form> void open(TForm1 &w, const char *function, std::function<void(Form *)> drive)
    {
        bool shown = false;
        TestSupport::answerNextDialogOf<Form>([&](Form *f) {
            shown = true;
            f->show();
            drive(f);
            return f->result();
        });
        w.OpenFunction(QString::fromLatin1(function));
        EXPECT_TRUE(shown) << function;
    }
};
}

TEST_F(SettingsForms, ScaleSettingsRefuseABadPrefixAndStoreAGoodOne)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    open<TF_tmc>(w, "F_tmc", [](TF_tmc *f) {
        EXPECT_EQ(f->AdvEdit1->text(), QStringLiteral("99"));
        const QString weightNote = f->Label8->text();
        EXPECT_EQ(weightNote, QStringLiteral("商品重量码位数固定5位，其中整数2位，小数3位。"));
        f->AdvComboBox6->setCurrentIndex(1);
        EXPECT_EQ(f->Label7->text(), QStringLiteral("商品金额码位数："));
        EXPECT_EQ(f->Label5->text(), QStringLiteral("金额码是指“商品重量码”部分显示的是商品的金额(如上图显示)。"));
        f->AdvComboBox6->setCurrentIndex(0);
        EXPECT_EQ(f->Label8->text(), weightNote);
        EXPECT_EQ(f->Label6->text(), QStringLiteral("商品重量码 "));
        // help page and back
        QTest::mouseClick(f->Button3, Qt::LeftButton);
        EXPECT_EQ(f->PageControl1->currentIndex(), 1);
        QTest::mouseClick(f->Button4, Qt::LeftButton);
        EXPECT_EQ(f->PageControl1->currentIndex(), 0);
        for (const char *bad : {"2", "281"}) {
            f->AdvEdit1->setText(QString::fromLatin1(bad));
            QTest::mouseClick(f->Button1, Qt::LeftButton);
            EXPECT_EQ(f->result(), 0);
        }
        f->AdvComboBox6->setCurrentIndex(1);
        f->AdvEdit1->setText(QStringLiteral("28"));
        QTest::mouseClick(f->Button1, Qt::LeftButton);
    });
    EXPECT_EQ(TestSupport::shownTexts().count(QStringLiteral("电子秤标识码只有是两位的数字！")), 2);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("保存成功！")));
    EXPECT_EQ(row(QStringLiteral("select tm_ms || '|' || tm_bs from tmc")), QStringLiteral("1|28"));
    // Without the right the function does not open.
    grantAll(false);
    Globals::CurrentUserName = QStringLiteral("clerk");
    TestSupport::answerNextDialog([](QDialog *) { return int(QDialog::Rejected); }); // the no-right box
    w.OpenFunction(QStringLiteral("F_tmc"));
    EXPECT_EQ(row(QStringLiteral("select tm_bs from tmc")), QStringLiteral("28"));
}

TEST_F(SettingsForms, CardSettingsStoreThePasswordScrambledInBothPlaces)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    open<TF_ic>(w, "F_ic", [](TF_ic *f) {
        EXPECT_EQ(f->Label16->text(), QStringLiteral("原始密码为：ffffff，长度必须是6位。"));
        // card use off, empty password: saved as it is
        QTest::mouseClick(f->Button5, Qt::LeftButton);
        f->CheckBox23->setChecked(true);
        QTest::mouseClick(f->Button5, Qt::LeftButton); // empty password refused
        f->Edit1->setText(QStringLiteral("ffffffffffff"));
        QTest::mouseClick(f->Button5, Qt::LeftButton); // 12 characters refused for a 4442 card
        f->ComboBox1->setCurrentIndex(1);
        EXPECT_EQ(f->Label16->text(), QStringLiteral("原始密码为：ffffffffffff，长度必须是12位。"));
        f->ComboBox2->setCurrentIndex(3);
        QTest::mouseClick(f->Button5, Qt::LeftButton); // accepted for an M1 card
        EXPECT_TRUE(f->isVisible()); // the form stays open
    });
    const QStringList shown = TestSupport::shownTexts();
    EXPECT_EQ(shown.count(QStringLiteral("保存完成！")), 2);
    EXPECT_TRUE(shown.contains(QStringLiteral("IC卡密码不能为空，请重新输入！")));
    EXPECT_TRUE(shown.contains(QStringLiteral("IC卡密码必须是6位，请重新输入！")));

    const QString mm = row(QStringLiteral("select IC || '|' || IC_LX || '|' || IC_DK || '|' || IC_MM from Sys_Setup"));
    const QStringList parts = mm.split(u'|');
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts.mid(0, 3), (QStringList{"1", "1", "3"}));
    EXPECT_EQ(UnscrambleText(parts.at(3), ScrambleKeys::cardKey()), QStringLiteral("ffffffffffff"));
    IniFile ini = SettingsFiles::sys_Setup();
    const QString pwd = ini.ReadString(QStringLiteral("IC"), QStringLiteral("ICPWD"));
    EXPECT_NE(pwd, QStringLiteral("ffffffffffff"));
    EXPECT_EQ(UnscrambleText(pwd, ScrambleKeys::cardKey()), QStringLiteral("ffffffffffff"));
    EXPECT_TRUE(SettingsFiles::cardsInUse());
    EXPECT_EQ(SettingsFiles::cardReaderKind(), 1);
    EXPECT_EQ(SettingsFiles::cardReaderPort(), 3);

    // Reopened: the M1 hint and the password; embedded for an operator without the
    // right: neither the password nor saving.
    {
        TF_ic again;
        EXPECT_EQ(again.Label16->text(), QStringLiteral("原始密码为：ffffffffffff，长度必须是12位。"));
        EXPECT_EQ(again.Edit1->text(), QStringLiteral("ffffffffffff"));
    }
    grantAll(false);
    Globals::CurrentUserName = QStringLiteral("clerk");
    TF_ic embedded;
    embedded.setEmbedded(true);
    EXPECT_TRUE(embedded.Edit1->text().isEmpty());
    EXPECT_FALSE(embedded.Button5->isEnabled());
    EXPECT_TRUE(embedded.Button1->isHidden());
}

TEST_F(SettingsForms, CardUseOffWithEmptyPasswordReadsBackEmpty)
{
    TF_ic f;
    QTest::mouseClick(f.Button5, Qt::LeftButton);
    const QString mm = row(QStringLiteral("select IC_MM from Sys_Setup"));
    EXPECT_EQ(mm.size(), 2); // the random start byte only
    EXPECT_EQ(UnscrambleText(mm, ScrambleKeys::cardKey()), QString());
    EXPECT_TRUE(SettingsFiles::cardPassword().isEmpty());
    TF_ic again;
    EXPECT_TRUE(again.Edit1->text().isEmpty());
}

TEST_F(SettingsForms, TemplateDesignOpensEachDocumentTemplate)
{
    TForm1 w;
    ASSERT_TRUE(w.AfterLogin());
    QStringList designed;
    open<TF_Report>(w, "F_Report", [&](TF_Report *f) {
        EXPECT_EQ(f->button(3)->text(), QStringLiteral("销售单"));
        for (int n : {3, 12}) {
            TestSupport::answerNextDialogOf<TF_ReportDesigner>([&](TF_ReportDesigner *d) {
                designed << QFileInfo(d->savePath()).fileName();
                EXPECT_FALSE(d->reportTemplate().bands.isEmpty());
                return int(QDialog::Rejected);
            });
            QTest::mouseClick(f->button(n), Qt::LeftButton);
        }
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(designed, (QStringList{"xsd.xml", "xsdd.xml"}));

    // A caller naming one template (the goods list's price tags) gets the designer
    // on it directly.
    TF_Report tags;
    tags.setProperty("TemplateFile", QStringLiteral("report/bjc.xml"));
    TestSupport::answerNextDialogOf<TF_ReportDesigner>([&](TF_ReportDesigner *d) {
        designed << QFileInfo(d->savePath()).fileName();
        EXPECT_TRUE(d->reportTemplate().bands.value(0).items.size() > 3);
        return int(QDialog::Rejected);
    });
    tags.exec();
    EXPECT_EQ(designed.last(), QStringLiteral("bjc.xml"));
}
