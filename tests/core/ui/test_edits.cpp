#include "core/admin/dmservices.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/msgbox.h"
#include "core/base/msg.h"
#include "tests/support/testsupport_ui.h"
#include "core/base/settingsfiles.h"
#include "tests/support/testsupport.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>

TEST(MoneyEdit, EntryRules)
{
    struct Case { const char *text; int decimals; bool ok; };
    const Case cases[] = {
        {"", 2, true}, {"-", 2, true}, {"12", 2, true}, {"-12.5", 2, true}, {"+3.25", 2, true}, {".5", 2, true},
        {"1.234", 2, false}, {"1.2.3", 2, false}, {"--1", 2, false}, {"1-", 2, false}, {"1e3", 2, false},
        {"12a", 2, false}, {" 1", 2, false}, {"1.234", 3, true}, {"1.2345", 3, false}, {"7.", 0, false},
        // the database keeps 15 digits before the point: more are refused while typing
        {"999999999999999.99", 2, true}, {"-999999999999999", 2, true}, {"9999999999999999", 2, false},
        {"99999999999999999999999", 2, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TDecimalEdit::acceptable(QString::fromUtf8(c.text), c.decimals), c.ok) << c.text << " / " << c.decimals;
}

TEST(MoneyEdit, TypingAndLeavingEmptyGivesZero)
{
    QWidget w;
    auto *lay = new QVBoxLayout(&w);
    auto *m = new TMoneyEdit(&w);
    auto *other = new QLineEdit(&w);
    lay->addWidget(m);
    lay->addWidget(other);
    w.show();
    m->setFocus();
    QTest::keyClicks(m, QStringLiteral("12.345x"));
    EXPECT_EQ(m->text(), QStringLiteral("12.34"));
    EXPECT_EQ(m->value(), Currency::fromRaw(123400));
    m->clear();
    other->setFocus();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(m, &out);
    EXPECT_EQ(m->text(), QStringLiteral("0.00"));
    TDecimalEdit q(3);
    q.setValue(Currency::fromRaw(12345));
    EXPECT_EQ(q.text(), QStringLiteral("1.235"));
}

TEST(EnterMovesOn, EnterGoesToNextFieldAndActionReplacesMove)
{
    QWidget w;
    auto *lay = new QVBoxLayout(&w);
    auto *a = new QLineEdit(&w), *b = new QLineEdit(&w), *c = new QLineEdit(&w);
    b->setEnabled(false);
    for (auto *e : {a, b, c}) lay->addWidget(e);
    auto *rule = EnterMovesOn::install(&w);
    int saved = 0;
    rule->setAction(c, [&] { ++saved; });
    w.show();
    QApplication::setActiveWindow(&w);
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(c->hasFocus()); // the disabled box is passed over
    QTest::keyClick(c, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(saved, 1);
}

using FormSettingsTest = TestSupport::HomeTest;
TEST_F(FormSettingsTest, ControlStateUnderFormAndControlName)
{
    QWidget form;
    form.setObjectName(QStringLiteral("F_Bf"));
    auto *box = new QCheckBox(&form);
    box->setObjectName(QStringLiteral("CheckBox1"));
    FormSettings::remember(box, false);
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_TRUE(SettingsFiles::autoBackupOn());
    auto *edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("AdvEdit3"));
    edit->setText(QStringLiteral("6"));
    FormSettings::save(edit);
    EXPECT_EQ(SettingsFiles::backupHours(), 6);

    // fresh installation defaults
    EXPECT_TRUE(SettingsFiles::remindAfterStart());
    EXPECT_FALSE(SettingsFiles::backupOnExit());
    EXPECT_TRUE(SettingsFiles::continueAdding(QStringLiteral("F_PartBasic")));
    EXPECT_FALSE(SettingsFiles::holdPreselected());
    EXPECT_EQ(SettingsFiles::cardBlock(), 1);
    EXPECT_EQ(SettingsFiles::shiftStart().size(), 19);
    SettingsFiles::sysSetup().WriteString(QStringLiteral("F_Bf"), QStringLiteral("AdvEdit3"), QStringLiteral("abc"));
    EXPECT_EQ(SettingsFiles::backupHours(), 0); // wrong type -> default
}

TEST(DmServices, CapitalMoneyWords)
{
    const std::pair<const char *, const char *> cases[] = {
        {"0", "零元整"}, {"0.00", "零元整"}, {"0.5", "零元伍角"}, {"10.5", "壹拾元伍角"},
        {"105.25", "壹佰零伍元贰角伍分"}, {"1000.07", "壹仟元零柒分"}, {"105000", "壹拾万零伍仟元整"},
        {"100005000", "壹亿零伍仟元整"}, {"120000000", "壹亿贰仟万元整"}, {"-38.4", "负叁拾捌元肆角"},
        {"123.00", "壹佰贰拾叁元整"}, {"3.05", "叁元零伍分"}, {"1234.50", "壹仟贰佰叁拾肆元伍角"},
        {"1000000000", "壹拾亿元整"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(DmServices::DXRmb(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_THROW(DmServices::DXRmb(QStringLiteral("1,234.00")), std::invalid_argument);
}

TEST(DmServices, Conversions)
{
    EXPECT_EQ(DmServices::ChangeDateTime(QStringLiteral("2026-03-04")), QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    EXPECT_EQ(DmServices::ChangeDateTime(QStringLiteral("2026-03-04 05:06:07")), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    EXPECT_THROW(DmServices::ChangeDateTime(QStringLiteral("04/03/2026")), std::invalid_argument);
    EXPECT_THROW(DmServices::ChangeDateTime(QStringLiteral("2026-02-30")), std::invalid_argument);
    EXPECT_EQ(DmServices::VariantToFloat(QStringLiteral("12.345678")), Currency::fromRaw(123457));
    EXPECT_EQ(DmServices::VariantToFloat(QVariant()), Currency());
    EXPECT_EQ(DmServices::VariantToFloat(QString()), Currency());
    EXPECT_THROW(DmServices::VariantToFloat(QStringLiteral("abc")), std::invalid_argument);
    EXPECT_FALSE(DmServices::VariantToBoolean(QVariant()));
    EXPECT_TRUE(DmServices::VariantToBoolean(QVariant(1)));
}

using OemTest = TestSupport::HomeTest;
TEST_F(OemTest, ResellerNameFileAndLabelVariables)
{
    const QString path = home->path() + QStringLiteral("/API_USB.DLL");
    EXPECT_EQ(DmServices::ReadOEMName(path), QString());
    DmServices::WriteOEMName(path, QStringLiteral("ABC"));
    EXPECT_EQ(DmServices::ReadOEMName(path), QStringLiteral("ABC"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(65);
    f.write("x"); // damaged record: check value no longer matches
    f.close();
    EXPECT_EQ(DmServices::ReadOEMName(path), QString());

    DmServices::LabelRecords()[1][1] = QStringLiteral("可乐");
    QString v = QStringLiteral("keep");
    EXPECT_TRUE(DmServices::frxReport4GetValue(QStringLiteral("商品名称"), 0, &v));
    EXPECT_EQ(v, QStringLiteral("可乐"));
    v = QStringLiteral("keep");
    EXPECT_FALSE(DmServices::frxReport4GetValue(QStringLiteral("其它"), 0, &v));
    EXPECT_EQ(v, QStringLiteral("keep"));
}

// The real message box keeps room for its title: a short text must not make a box so
// narrow that the window manager cuts "系统信息" to "系…".
TEST(MessageBox, ShortTextKeepsRoomForTheTitle)
{
    MsgBox::install();
    int width = 0, titleNeeds = 0;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        width = box->width();
        titleNeeds = box->fontMetrics().horizontalAdvance(box->windowTitle()) + 120;
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->buttons().first()->click();
    });
    Msg::information(QStringLiteral("导出完成！"), QStringLiteral("系统信息"));
    TestSupport::installDialogScripts();
    EXPECT_GE(width, 260);
    EXPECT_GE(width, titleNeeds);
}
