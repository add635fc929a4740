// The receipt and device settings dialog worked by keys: what each save stores, the
// checks before saving, the display port, and the defaults of a new counter.
#include "core/base/inifile.h"
#include "core/formkit/modal.h"
#include "core/reportdesign/reportdesigner.h"
#include "pos/engine/counterlogin.h"
#include "pos/ui/p_xp.h"
#include "tests/pos/posfixture.h"
#include "tests/support/recordingcounterdevices.h"
#include "tests/support/testsupport_ui.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {
class SettingsDialog : public PosTest::CounterTest {
protected:
    void SetUp() override
    {
        CounterTest::SetUp();
        auto d = std::make_unique<RecordingCounterDevices>();
        devices = d.get();
        pos->setDevices(std::move(d));
    }
    static IniFile ini() { return IniFile::inHome(QStringLiteral("SysSetup.ini")); }
    static QString key(const char *section, const char *k)
    {
        return ini().ReadString(QString::fromLatin1(section), QString::fromLatin1(k), QStringLiteral("<none>"));
    }
    static void type(QWidget *w, const QString &text)
    {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        // one key event a character, as an input method delivers Chinese text
        for (const QChar c : text)
            if (c.unicode() < 0x80) QTest::keyClick(w, c.toLatin1());
            else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    static void press(QWidget *w, Qt::Key k) { QTest::keyClick(w, k); }
    QString picture(int w, int h)
    {
        QImage i(w, h, QImage::Format_RGB32);
        i.fill(Qt::black);
        const QString path = home->filePath(QStringLiteral("pic%1x%2.bmp").arg(w).arg(h));
        i.save(path, "BMP");
        return path;
    }
    RecordingCounterDevices *devices = nullptr;
};
}

TEST_F(SettingsDialog, NewCounterDefaults)
{
    Pos::TF_xp d;
    EXPECT_TRUE(d.RadioButton1->isChecked());
    EXPECT_FALSE(d.Button1->isEnabled());
    EXPECT_EQ(d.ComboBox2->currentIndex(), 0);
    EXPECT_EQ(d.ComboBox2->itemText(10), QStringLiteral("CM10"));
    EXPECT_TRUE(d.RadioButton6->isChecked()); // colour
    EXPECT_TRUE(d.RadioButton8->isChecked()); // full screen
    EXPECT_EQ(d.SpinEdit1->value(), 10);
    EXPECT_EQ(d.SpinEdit2->value(), 1);
    EXPECT_FALSE(d.AdvEdit11->isEnabled());
    EXPECT_TRUE(devices->calls.isEmpty()); // no display opened

    // it fits the smallest counter screen, everything readable
    d.show();
    d.adjustSize();
    EXPECT_LE(d.width(), 1024);
    EXPECT_LE(d.frameGeometry().height(), 740);
    EXPECT_EQ(TestSupport::layoutFaults(&d), QStringList());
    if (qEnvironmentVariableIsSet("KORVEX_KEEP_FORM_PNG")) d.grab().save(QStringLiteral("/tmp/tf_xp.png"));
}

TEST_F(SettingsDialog, ReceiptKeysByKeys)
{
    const QString logo = picture(20, 20);
    Pos::TF_xp d;
    d.show();
    // style 1: stored at once; its save button is disabled, F5 still saves
    d.RadioButton2->setFocus();
    press(d.RadioButton2, Qt::Key_Space);
    EXPECT_EQ(key("F_xp", "RadioButton1"), QStringLiteral("1"));
    EXPECT_FALSE(d.Button1->isEnabled());

    press(&d, Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("请选择打印机！")));
    EXPECT_EQ(key("F_xp", "bt1"), QStringLiteral("<none>"));

    type(d.ComboBox1, QStringLiteral("HP on 192.168.1.9:9100"));
    type(d.AdvEdit1, QStringLiteral("欢迎光临"));
    type(d.AdvEdit3, QStringLiteral("谢谢惠顾"));
    d.CheckBox1->setFocus();
    press(d.CheckBox1, Qt::Key_Space);
    type(d.SpinEdit2, QStringLiteral("2"));
    d.CheckBox2->setFocus();
    press(d.CheckBox2, Qt::Key_Space);
    EXPECT_TRUE(d.AdvEdit11->isEnabled());
    press(d.CheckBox2, Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("请选择要打印的图片！")));
    type(d.AdvEdit11, picture(501, 10));
    press(d.AdvEdit11, Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("图片像素不能超过500*500。")));
    EXPECT_EQ(key("F_xp", "bt1"), QStringLiteral("<none>"));
    type(d.AdvEdit11, logo);
    d.CheckBox3->setFocus();
    press(d.CheckBox3, Qt::Key_Space);
    press(d.CheckBox3, Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("请选择要打印的二维码图片！")));
    press(d.CheckBox3, Qt::Key_Space); // QR code off again
    press(d.CheckBox3, Qt::Key_F5);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("保存成功！")));
    EXPECT_EQ(key("F_xp", "Print_Name"), QStringLiteral("192.168.1.9:9100"));
    EXPECT_EQ(key("F_xp", "bt1"), QStringLiteral("欢迎光临"));
    EXPECT_EQ(key("F_xp", "jz1"), QStringLiteral("谢谢惠顾"));
    EXPECT_EQ(key("F_xp", "qx"), QStringLiteral("1"));
    EXPECT_EQ(key("F_xp", "fs"), QStringLiteral("2"));
    EXPECT_EQ(key("F_xp", "kh"), QStringLiteral("10"));
    EXPECT_EQ(key("xp", "CheckBox2"), QStringLiteral("1"));
    EXPECT_EQ(key("xp", "AdvEdit11"), logo);
    EXPECT_EQ(key("xp", "CheckBox3"), QStringLiteral("0"));
    EXPECT_EQ(key("xp", "AdvEdit12"), QString());
    EXPECT_EQ(key("F_xp", "RadioButton1"), QStringLiteral("1"));

    // the logo turned off stores an empty file name
    d.CheckBox2->setFocus();
    press(d.CheckBox2, Qt::Key_Space);
    press(d.CheckBox2, Qt::Key_F5);
    EXPECT_EQ(key("xp", "CheckBox2"), QStringLiteral("0"));
    EXPECT_EQ(key("xp", "AdvEdit11"), QString());

    // the raw style enables the button
    d.RadioButton4->setFocus();
    press(d.RadioButton4, Qt::Key_Space);
    EXPECT_EQ(key("F_xp", "RadioButton1"), QStringLiteral("3"));
    EXPECT_TRUE(d.Button1->isEnabled());

    // the designers need right 5
    QTest::mouseClick(d.Button2, Qt::LeftButton);
    EXPECT_TRUE(TestSupport::wasShown(QStringLiteral("您没有权限操作该功能！")));
}

TEST_F(SettingsDialog, DisplayPortAndLook)
{
    {
        Pos::TF_xp d;
        d.show();
        d.ComboBox2->setFocus();
        press(d.ComboBox2, Qt::Key_End); // "CM10"
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("CM10"));
        type(d.AdvEdit5, QStringLiteral("25"));
        QTest::mouseClick(d.Button4, Qt::LeftButton);
        d.ComboBox2->setFocus();
        press(d.ComboBox2, Qt::Key_F4); // saves, also from the port list
        EXPECT_EQ(key("F_xp", "COM_KX"), QStringLiteral("10"));
        d.RadioButton5->setFocus();
        press(d.RadioButton5, Qt::Key_Space);
        d.RadioButton7->setFocus();
        press(d.RadioButton7, Qt::Key_Space);
        press(d.RadioButton7, Qt::Key_F6);
        EXPECT_EQ(key("POS", "ys"), QStringLiteral("1"));
        EXPECT_EQ(key("POS", "ms"), QStringLiteral("0"));
        press(&d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(devices->calls, (QStringList{QStringLiteral("KxInit 10 2400"), QStringLiteral("KxShow 2 25.00"),
                                           QStringLiteral("KxReset")}));

    // the sale screen's F6: the stored port opens when the dialog opens and again
    // after it closed
    devices->calls.clear();
    TestSupport::answerNextDialogOf<Pos::TF_xp>([](Pos::TF_xp *d) {
        EXPECT_EQ(d->ComboBox2->currentIndex(), 10);
        EXPECT_TRUE(d->RadioButton5->isChecked());
        d->reject();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(Pos::TF_xp::Execute(nullptr));
    EXPECT_EQ(devices->calls, (QStringList{QStringLiteral("KxInit 10 2400"), QStringLiteral("KxReset"),
                                           QStringLiteral("KxInit 10 2400")}));
}

TEST_F(SettingsDialog, DesignersWithTheRight)
{
    pos->OpenServer(TestSupport::cluster(), dbName, QStringLiteral("测试帐套"));
    Pos::CounterOperator admin;
    for (const Pos::CounterOperator &o : Pos::LoadCounterOperators())
        if (o.name == QLatin1String("admin")) admin = o;
    ASSERT_EQ(Pos::CounterLogIn(admin, {}, Pos::LoginKind::Handover), Login::Outcome::LoggedIn);
    Pos::TF_xp d;
    const std::tuple<QPushButton *, double, QString> cases[] = {{d.Button2, 76, QStringLiteral("/report/POSXP.xml")},
                                                                {d.Button3, 210, QStringLiteral("/report/POSDJ.xml")}};
    for (const auto &[button, width, file] : cases) {
        bool opened = false;
        TestSupport::answerNextDialogOf<TF_ReportDesigner>([&](TF_ReportDesigner *r) {
            opened = true;
            EXPECT_EQ(r->reportTemplate().pageWidth, width);
            EXPECT_TRUE(r->savePath().endsWith(file)) << r->savePath().toStdString();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(opened);
    }
    EXPECT_FALSE(TestSupport::wasShown(QStringLiteral("您没有权限操作该功能！")));
}

TEST_F(SettingsDialog, ASaveTheFileDidNotTakeSaysSo)
{
    // a settings file that cannot be written (a folder in its place)
    ASSERT_TRUE(QDir(home->path()).mkpath(QStringLiteral("SysSetup.ini")));
    Pos::TF_xp d;
    d.show();
    type(d.ComboBox1, QStringLiteral("/dev/usb/lp0"));
    for (Qt::Key k : {Qt::Key_F5, Qt::Key_F4, Qt::Key_F6}) {
        TestSupport::resetScripts();
        press(d.ComboBox1, k);
        EXPECT_EQ(TestSupport::shownTexts(), QStringList{QStringLiteral("保存失败！")}) << k;
    }
}
