// Label printing from another form: the count prompt reached through the form
// registry, then the preview of the filled buffer with the chosen template.
#include "backoffice/main/p_tm_yn.h"
#include "core/base/settingsfiles.h"
#include "core/report/labels.h"
#include "core/reportui/labelprint.h"
#include "core/reportui/reportpreview.h"
#include "tests/support/testsupport_ui.h"
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {
class LabelPrompt : public TestSupport::HomeTest {
protected:
    // Copies a shipped label template into the data folder and chooses it.
    void chooseTemplate(const QString &file)
    {
        QDir().mkpath(home->path() + QStringLiteral("/BarCode"));
        QFile::copy(qEnvironmentVariable("KORVEX_SOURCE_DIR") + QStringLiteral("/BarCode/") + file,
                    home->path() + QStringLiteral("/BarCode/") + file);
        SettingsFiles::sysSetup().WriteString(QStringLiteral("TM_Report"), QStringLiteral("AdvComboBox1"), file);
    }
};
}

TEST_F(LabelPrompt, CountPromptTakesTheCallersNumberAndRefusesZero)
{
    ASSERT_TRUE(LabelPrint::available());
    // The caller's number shows in the count field; Enter confirms it.
    TestSupport::answerNextDialogOf<TF_TM_Yn>([](TF_TM_Yn *d) {
        EXPECT_EQ(d->AdvEdit3->text(), QStringLiteral("7"));
        EXPECT_EQ(d->windowTitle(), QStringLiteral("系统提示"));
        d->AdvEdit3->setText(QStringLiteral("12"));
        QTest::keyClick(d->AdvEdit3, Qt::Key_Return);
        return d->result();
    });
    EXPECT_EQ(LabelPrint::askCount(nullptr, 7), 12);

    // 0 (and an empty field) is refused and the prompt stays open; Esc cancels.
    TestSupport::answerNextDialogOf<TF_TM_Yn>([](TF_TM_Yn *d) {
        EXPECT_EQ(d->AdvEdit3->text(), QStringLiteral("3"));
        for (const char *typed : {"0", ""}) {
            d->AdvEdit3->setText(QString::fromLatin1(typed));
            QTest::keyClick(d, Qt::Key_F5);
            EXPECT_FALSE(d->isHidden() && d->result() == QDialog::Accepted);
            EXPECT_EQ(d->result(), 0);
        }
        QTest::keyClick(d, Qt::Key_Escape);
        return d->result();
    });
    EXPECT_EQ(LabelPrint::askCount(), 0);
    EXPECT_EQ(TestSupport::shownTexts().count(QStringLiteral("打印数量不能为0！")), 2);
}

TEST_F(LabelPrompt, PreviewShowsTheBufferWithTheChosenTemplate)
{
    DmServices::LabelRecord r;
    r[0] = QStringLiteral("00012");
    r[1] = QStringLiteral("可口可乐");
    r[2] = QStringLiteral("6901234567892");
    r[3] = QStringLiteral("3.50");
    QString why;
    ASSERT_EQ(Labels::fill({{r, 3}}, &why), 3);

    // No template chosen yet: said so, nothing shown.
    EXPECT_FALSE(LabelPrint::showLabels(3));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("条码设置")));
    // A chosen name that leaves the label folder is refused.
    SettingsFiles::sysSetup().WriteString(QStringLiteral("TM_Report"), QStringLiteral("AdvComboBox1"),
                                          QStringLiteral("../report/xsd.xml"));
    EXPECT_FALSE(LabelPrint::showLabels(3));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("条码报表名称无效")));

    chooseTemplate(QStringLiteral("roll_40x30_code128.xml"));
    int pages = 0;
    QStringList texts;
    TestSupport::answerNextDialogOf<TF_ReportPreview>([&](TF_ReportPreview *p) {
        pages = p->document().pageCount();
        texts = p->document().pageTexts(0);
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(LabelPrint::showLabels(3));
    EXPECT_EQ(pages, 3); // one label per page on a roll
    EXPECT_TRUE(texts.contains(QStringLiteral("可口可乐"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("￥3.50")));

    // A barcode the template's EAN-13 cannot take is named before the preview.
    r[2] = QStringLiteral("6901234567890");
    ASSERT_EQ(Labels::fill({{r, 1}}, &why), 1);
    chooseTemplate(QStringLiteral("roll_40x30_ean13.xml"));
    TestSupport::answerNextDialogOf<TF_ReportPreview>([&](TF_ReportPreview *) { return int(QDialog::Rejected); });
    EXPECT_TRUE(LabelPrint::showLabels(1));
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("00012 可口可乐（6901234567890）")));

    // A count beyond the buffer is refused before anything is shown.
    EXPECT_FALSE(LabelPrint::showLabels(Labels::Capacity + 1));
    EXPECT_TRUE(TestSupport::wasShown(Labels::overCapacityText(Labels::Capacity + 1)));
}
