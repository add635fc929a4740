// The SMS account, templates, list sends, send log and phone imports against the
// local gateway and a fresh account set.
#include "backoffice/members/engine/smsbulk.h"
#include "backoffice/members/engine/smssettings.h"
#include "core/platform/setsecret.h"
#include "core/base/globals.h"
#include "core/base/settingsfiles.h"
#include "core/db/myadoquery.h"
#include "core/platform/sheetreader.h"
#include "core/platform/sms.h"
#include "tests/support/adminfixture.h"
#include "tests/support/sheetfixture.h"
#include "tests/support/smsgateway.h"
#include <QJsonArray>
#include <QStringEncoder>

using namespace AdminFixture;
using SmsSettings::Occasion;

namespace {
class SmsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        Globals::CurrentUserName = QStringLiteral("admin");
        SettingsFiles::sys_Setup().WriteString(QStringLiteral("SMS"), QStringLiteral("Net0"), gw.endpoint());
        SettingsFiles::sys_Setup().WriteString(QStringLiteral("SMS"), QStringLiteral("Net1"),
                                               QStringLiteral("http://127.0.0.1:1;") + gw.endpoint());
    }
    void TearDown() override
    {
        Sms::SkLogout();
        AdminTest::TearDown();
    }
    void logIn() { ASSERT_EQ(SmsSettings::Login(gw.account, gw.password, 0), 0); }
    QString stored(const char *column) { return value(QStringLiteral("select %1 from SMS_SYS").arg(QLatin1String(column))).toString(); }
    // The stored password as the programs read it; a password written here is sealed
    // under the catalogue's key, so the set itself never shows it.
    QString storedPass()
    {
        const QString v = stored("SMS_Pass");
        const QString plain = SetSecret::unseal(v);
        if (!plain.isEmpty() && SetSecret::isSealed(v)) EXPECT_FALSE(v.contains(plain));
        return plain;
    }
    TestSmsGateway gw;
};
}

// What each login result stores: every result but 7010 and 7011 keeps the account.
TEST_F(SmsTest, LoginResultsAndWhatTheyStore)
{
    struct Case {
        const char *name;
        int net;
        int loginCode; // the gateway's answer; -1: no endpoint answers
        int expect;
        bool stores;
    };
    const Case cases[] = {
        {"shop", 1, 0, 0, true},         // the second endpoint of "电信用户" answers
        {"nobody", 0, 0, 7010, false},
        {"shop", 0, 7011, 7011, false},
        {"shop", 0, -1, -1, true},
        {"shop", 0, 7099, 7099, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expect);
        exec(QStringLiteral("update SMS_SYS set SMS_Name='old', SMS_Pass='oldpw', Net=0"));
        SettingsFiles::setSmsGateway(QStringLiteral("before"));
        Globals::SmsName = QStringLiteral("old");
        gw.loginCode = c.loginCode > 0 ? c.loginCode : 0;
        if (c.loginCode == -1)
            SettingsFiles::sys_Setup().WriteString(QStringLiteral("SMS"), QStringLiteral("Net0"), QStringLiteral("http://127.0.0.1:1"));
        EXPECT_EQ(SmsSettings::Login(QStringLiteral(" ") + QLatin1String(c.name), gw.password + QStringLiteral(" "), c.net), c.expect);
        const QString endpoints = SettingsFiles::smsEndpoints(c.net);
        EXPECT_EQ(stored("SMS_Name"), c.stores ? QLatin1String(c.name) : QStringLiteral("old"));
        EXPECT_EQ(storedPass(), c.stores ? gw.password : QStringLiteral("oldpw"));
        EXPECT_EQ(stored("Net").toInt(), c.stores ? c.net : 0);
        EXPECT_EQ(Globals::SmsName, c.stores ? QLatin1String(c.name) : QStringLiteral("old"));
        EXPECT_EQ(SettingsFiles::smsGateway(), c.stores ? endpoints : QStringLiteral("before"));
        SettingsFiles::sys_Setup().WriteString(QStringLiteral("SMS"), QStringLiteral("Net0"), gw.endpoint());
    }
    // The balance after a login: messages = balance div 10, and the status pane hears it.
    gw.loginCode = 0;
    logIn();
    const SmsSettings::Balance b = SmsSettings::QueryBalance();
    EXPECT_EQ(b.code, 0);
    EXPECT_EQ(b.messages, 9);
    Sms::SkLogout();
    EXPECT_EQ(SmsSettings::QueryBalance().code, Sms::NotLoggedIn);
}

// Without [SMS] Net the login state takes the first network choice's list.
TEST_F(SmsTest, GatewayDefaultsToTheFirstNetworkList)
{
    EXPECT_EQ(SettingsFiles::smsGateway(), gw.endpoint());
    SettingsFiles::setSmsGateway(QStringLiteral("10.0.0.1:9000"));
    EXPECT_EQ(SettingsFiles::smsGateway(), QStringLiteral("10.0.0.1:9000"));
}

TEST_F(SmsTest, TemplatesSwitchesAndTheirChecks)
{
    struct Case {
        Occasion o;
        QString text;
        QString message; // empty: saved
        int select;
    };
    const QString sixtyOne = QString(61, u'好');
    const Case cases[] = {
        {Occasion::Birthday, sixtyOne, {}, -1},
        {Occasion::Birthday, QStringLiteral("  "), QStringLiteral("短信内容不能为空,请重新输入！"), -1},
        {Occasion::Birthday, QStringLiteral("祝%生日#快乐"), QStringLiteral("短信内容中存在非法字符“#”，请修改后再保存！"), 4},
        {Occasion::TopUp, QStringLiteral("余额[多少]&"), QStringLiteral("短信内容中存在非法字符“&”，请修改后再保存！"), 6},
        {Occasion::MemberSale, QStringLiteral(" 消费]了 "), QStringLiteral("短信内容中存在非法字符“]”，请修改后再保存！"), 3},
        {Occasion::CustomerSale, QStringLiteral(" 祝%生日#快乐 "), {}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto r = SmsSettings::SaveTemplate(c.o, c.text);
        EXPECT_EQ(r ? r->message() : QString(), c.message);
        EXPECT_EQ(r ? r->at() : -1, c.select);
    }
    EXPECT_EQ(stored("hysr_nr"), sixtyOne);
    EXPECT_EQ(Globals::SmsHysrText, sixtyOne);
    EXPECT_EQ(Sms::CharsLeftText(sixtyOne), QStringLiteral("您还可以输入-1个字"));
    EXPECT_EQ(stored("khxf_nr"), QStringLiteral("祝%生日#快乐"));
    EXPECT_EQ(Globals::SmsKhxfText, QStringLiteral("祝%生日#快乐"));
    EXPECT_TRUE(stored("hyjf_nr").isEmpty());

    SmsSettings::SetSwitch(Occasion::TopUp, true);
    SmsSettings::SetAutoLogin(true);
    EXPECT_EQ(stored("hyjf").toInt(), 1);
    EXPECT_TRUE(Globals::SmsHyjf);
    EXPECT_EQ(stored("Auto_dl").toInt(), 1);
    const SmsSettings::Row row = SmsSettings::Load();
    EXPECT_TRUE(row.on[1]);
    EXPECT_TRUE(row.autoLogin);
    EXPECT_EQ(row.text[3], QStringLiteral("祝%生日#快乐"));
}

TEST_F(SmsTest, OneMessageHoldsHundredTwentyBytes)
{
    // 50 Chinese characters (100 bytes) and 20 or 21 Latin ones
    const QString base = QString(50, u'中');
    EXPECT_FALSE(Sms::TooLongForOneMessage(base + QString(20, u'a') + QStringLiteral("  ")));
    EXPECT_TRUE(Sms::TooLongForOneMessage(base + QString(21, u'a')));
}

TEST_F(SmsTest, ListSendRecordsOneRowWhateverTheResult)
{
    logIn();
    const QString list = QStringLiteral(" 13800000001\n13800000009\n13900000009 ");
    const QString page = SmsBulk::Send(list, QStringLiteral(" 新品到店 "));
    EXPECT_EQ(page, QStringLiteral("部分号码或全部号码群发被拒绝！\n发送失败的手机号：13800000009,13900000009"));
    EXPECT_EQ(gw.requests.last().body.value(QStringLiteral("mobiles")).toArray().size(), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_Record where Tel=:v0 and nr='新品到店' and M_Name='' and zt=:v1"
                                   " and U_Name='admin' and sl=1 and bz='自定义发送'"),
                    {list.trimmed(), page}),
              1);
    EXPECT_EQ(value(QStringLiteral("select zt from SMS_Record")).toString().split(u'\n').size(), 2);

    // an undocumented code and a send without login are recorded too; a failing log is ignored
    gw.sendCode = 7777;
    EXPECT_EQ(SmsBulk::Send(QStringLiteral("13800000001"), QStringLiteral("x")), QStringLiteral("发送失败，返回代码：7777"));
    Sms::SkLogout();
    EXPECT_EQ(SmsBulk::Send(QStringLiteral("13800000001"), QStringLiteral("x")), QStringLiteral("用户未登录，请先登录！"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_Record")), 3);
    failOn(QStringLiteral("SMS_Record"));
    EXPECT_EQ(SmsBulk::Send(QStringLiteral("13800000001"), QStringLiteral("x")), QStringLiteral("用户未登录，请先登录！"));
}

TEST_F(SmsTest, PhoneCheckAndRecipients)
{
    struct Case {
        QString list;
        QString message;
        int line;
    };
    const Case cases[] = {
        {QStringLiteral(" \n "), QStringLiteral("请输入发送短信手机号码！"), -1},
        {QStringLiteral("13800000001\n\n 075512345678 \n02012345678"), {}, -1},
        {QStringLiteral("13800000001\n1380000000\n2380000000"), QStringLiteral("有非法的手机号[1380000000]，请修改后再发送短信！"), 1},
        {QStringLiteral("23800000001"), QStringLiteral("有非法的手机号[23800000001]，请修改后再发送短信！"), 0},
        {QStringLiteral("1380000000123"), QStringLiteral("有非法的手机号[1380000000123]，请修改后再发送短信！"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        const SmsBulk::PhoneCheck r = SmsBulk::CheckPhones(c.list);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.line, c.line);
    }
    EXPECT_EQ(SmsBulk::CountText(QStringLiteral("1\n2\n")), QStringLiteral("共有2个电话"));
    EXPECT_EQ(SmsBulk::CountText({}), QStringLiteral("共有0个电话"));

    // the list's mobiles only: a 12-character phone passes the check but is not taken
    exec(QStringLiteral("insert into Member_Type(M_T_Name,Dzl,M_T_Jf) values('金卡',1,0),('银卡',1,0)"));
    exec(QStringLiteral("insert into Member(M_ID,M_Name,M_NameShort,M_Type,M_State,M_Tel) values"
                        "('001','张三','ZS','金卡',0,' 13800000001 '),('002','李四','LS','金卡',0,'138000000012'),"
                        "('003','王五','WW','银卡',0,'13800000003'),('004','赵六','ZL','金卡',1,'13800000004'),"
                        "('005','钱七','QQ','金卡',0,''),('006','孙八','SB','金卡',0,'23800000006')"));
    EXPECT_TRUE(SmsBulk::CheckPhones(QStringLiteral("138000000012")).ok());
    Members::ListFilter all;
    EXPECT_EQ(SmsBulk::MemberRecipients(all), QStringLiteral("13800000001\n13800000003"));
    Members::ListFilter gold;
    gold.type = QStringLiteral("金卡");
    EXPECT_EQ(SmsBulk::MemberRecipients(gold), QStringLiteral("13800000001"));
    Members::ListFilter typed;
    typed.text = QStringLiteral("王");
    EXPECT_EQ(SmsBulk::MemberRecipients(typed), QStringLiteral("13800000003"));
    EXPECT_EQ(SmsBulk::MemberTypeChoices(), (QStringList{QStringLiteral("所有类型"), QStringLiteral("金卡"), QStringLiteral("银卡")}));

    // customers: a type takes its descendants, stopped customers never
    exec(QStringLiteral("insert into Customer_Type(Father_Num,Child_Num,NoteName) values('00000001','00000002','批发'),"
                        "('00000002','00000003','批发一部')"));
    exec(QStringLiteral("insert into CustomerBasic(C_ID,C_Name,C_NameShort,C_Type,C_Tel,C_Stop) values"
                        "('K1','甲店','JD','00000001','13900000001',0),('K2','乙店','YD','00000003','13900000002',0),"
                        "('K3','丙店','BD','00000002','13900000003',1),('K4','丁店','DD','00000002','',0)"));
    EXPECT_EQ(SmsBulk::CustomerRecipients({}), QStringLiteral("13900000001\n13900000002"));
    EXPECT_EQ(SmsBulk::CustomerRecipients({{}, {QStringLiteral("00000002"), QStringLiteral("00000003")}}), QStringLiteral("13900000002"));
    EXPECT_EQ(SmsBulk::CustomerRecipients({QStringLiteral("甲"), {}}), QStringLiteral("13900000001"));
    TMyADOQuery q;
    SmsBulk::OpenCustomerPage(q, {{}, {QStringLiteral("00000002")}, true}, QVariant(), 10);
    EXPECT_EQ(q.RecordCount(), 0);
    SmsBulk::OpenCustomerPage(q, {{}, {}, true}, QVariant(), 10);
    EXPECT_EQ(q.RecordCount(), 2);
}

TEST_F(SmsTest, PasswordChangeSteps)
{
    logIn();
    struct Case {
        QString old, nw, confirm;
        QString message;
        SmsSettings::PasswordChange::Focus focus;
        bool changed;
    };
    using F = SmsSettings::PasswordChange;
    const Case cases[] = {
        {QStringLiteral(" "), QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("原始密码不能为空！"), F::Old, false},
        {gw.password, QStringLiteral(" "), {}, QStringLiteral("新密码不能为空，请重新输入！"), F::New, false},
        {gw.password, {}, QStringLiteral("new"), QStringLiteral("两次输入的密码不相同，请重新输入！"), F::New, false},
        {QStringLiteral("wrong"), QStringLiteral("new"), QStringLiteral("new"), QStringLiteral("原始密码不能正确，请重新输入！"), F::Old, false},
        {gw.password, QStringLiteral(" new "), QStringLiteral("new"),
         QStringLiteral("修改密码成功！请保管好您的帐号和密码，以免被盗用或丢失！"), F::None, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        const F r = SmsSettings::ChangePassword(c.old, c.nw, c.confirm);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_EQ(r.changed, c.changed);
        EXPECT_EQ(storedPass(), c.changed ? QStringLiteral("new") : QStringLiteral("pw密码"));
    }
    EXPECT_EQ(gw.password, QStringLiteral("new"));
    EXPECT_EQ(Globals::SmsPass, QStringLiteral("new"));

    // the service refusing or no session: nothing stored
    gw.passwordCode = 3;
    F r = SmsSettings::ChangePassword(QStringLiteral("new"), QStringLiteral("newer"), QStringLiteral("newer"));
    EXPECT_EQ(r.message, QStringLiteral("出现异常！请查询网络！"));
    EXPECT_TRUE(r.checked);
    Sms::SkLogout();
    r = SmsSettings::ChangePassword(QStringLiteral("new"), QStringLiteral("newer"), QStringLiteral("newer"));
    EXPECT_EQ(r.message, QStringLiteral("用户还未登录，请先登录！"));
    EXPECT_EQ(storedPass(), QStringLiteral("new"));
    EXPECT_EQ(Globals::SmsPass, QStringLiteral("new"));
}

TEST_F(SmsTest, SendLogQueryAndClear)
{
    exec(QStringLiteral("insert into SMS_Record(Date_Time,Tel,nr,zt,U_Name,sl,bz) values"
                        "('2026-12-01 10:00:00','13800000001','生日快乐','发送完成！','admin',1,'生日提醒'),"
                        "('2026-12-02 10:00:00','13800000002','100%新品','发送完成！','admin',1,'自定义发送'),"
                        "('2026-12-03 10:00:00','13800000003','x','发送完成！','admin',1,'自定义发送')"));
    TMyADOQuery q;
    SmsBulk::OpenLogPage(q, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-02"), {}, QVariant(), 10);
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName(QStringLiteral("Tel")).AsString(), QStringLiteral("13800000002")); // newest first
    SmsBulk::OpenLogPage(q, QStringLiteral("2000-01-01"), QStringLiteral("2026-12-31"), QStringLiteral("%"), QVariant(), 10);
    EXPECT_EQ(q.RecordCount(), 1); // "%" is a character, not a wildcard
    SmsBulk::OpenLogPage(q, QStringLiteral("2000-01-01"), QStringLiteral("2026-12-31"), QStringLiteral("0003"), QVariant(), 10);
    EXPECT_EQ(q.RecordCount(), 1);
    SmsBulk::ClearLog();
    EXPECT_EQ(count(QStringLiteral("select count(*) from SMS_Record")), 0);
}

TEST(SmsImports, SeparatorsAndFileText)
{
    const QString source = QStringLiteral("13800000001,13800000002;");
    struct Case {
        QString separator, expect;
    };
    const Case cases[] = {
        {{}, source},
        {QStringLiteral(","), QStringLiteral("13800000001\n13800000002;")},
        {QStringLiteral(";"), QStringLiteral("13800000001,13800000002\n")},
        {QStringLiteral("--"), source},
    };
    for (const Case &c : cases) EXPECT_EQ(SmsBulk::SplitBySeparator(source, c.separator), c.expect);
    EXPECT_EQ(SmsBulk::Lines(SmsBulk::SplitBySeparator(source, QStringLiteral(","))).size(), 2);

    const QString chinese = QStringLiteral("张三 13800000001");
    EXPECT_EQ(SmsBulk::DecodeText("\xEF\xBB\xBF" + chinese.toUtf8()), chinese);
    EXPECT_EQ(SmsBulk::DecodeText(chinese.toUtf8()), chinese);
    QStringEncoder gb("GB18030");
    ASSERT_TRUE(gb.isValid());
    EXPECT_EQ(SmsBulk::DecodeText(gb(chinese)), chinese);
}

TEST(SmsImports, WorkbookColumnToTheFirstEmptyCell)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("phones.xlsx"));
    SheetFixture::writeWorkbook(path, {{"手机号", "x"},
                                       {13800138000.0, " 13900000002 "},
                                       {" 13800000002 ", {}},
                                       {std::monostate{}, "13900000004"},
                                       {"13800000005"}});
    const SheetData sheet = SheetReader::read(path, 2);
    EXPECT_EQ(SmsBulk::ColumnLines(sheet, 1), QStringLiteral("手机号\n13800138000\n13800000002"));
    EXPECT_EQ(SmsBulk::ColumnLines(sheet, 2), QStringLiteral("x\n13900000002"));
    EXPECT_EQ(SmsBulk::ColumnLines(sheet, 0), QString());
    EXPECT_EQ(SmsBulk::ColumnLines(sheet, 5), QString());
}
