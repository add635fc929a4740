#include "backoffice/members/engine/smssettings.h"
#include "core/admin/login.h"
#include "core/base/globals.h"
#include "core/base/settingsfiles.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/platform/setsecret.h"
#include "core/platform/sms.h"

namespace SmsSettings {
namespace {
struct Slot {
    const char *onColumn, *textColumn;
    bool *on;
    QString *text;
};
Slot slotOf(Occasion o)
{
    switch (o) {
    case Occasion::Birthday: return {"hysr", "hysr_nr", &Globals::SmsHysr, &Globals::SmsHysrText};
    case Occasion::TopUp: return {"hyjf", "hyjf_nr", &Globals::SmsHyjf, &Globals::SmsHyjfText};
    case Occasion::MemberSale: return {"hyxf", "hyxf_nr", &Globals::SmsHyxf, &Globals::SmsHyxfText};
    case Occasion::CustomerSale: break;
    }
    return {"khxf", "khxf_nr", &Globals::SmsKhxf, &Globals::SmsKhxfText};
}

// One column of the row; the column is one of the names above, never typed text.
void store(const char *column, const QVariant &value)
{
    DMx::ExeSQL(QStringLiteral("update SMS_SYS set %1=:v0").arg(QLatin1String(column)), {value});
}
}

Row Load()
{
    Row r;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select SMS_Name,SMS_Pass,Net,Auto_dl,hysr,hysr_nr,hyjf,hyjf_nr,hyxf,hyxf_nr,khxf,khxf_nr from SMS_SYS"));
    q.OpenQuery();
    if (q.Eof()) return r;
    r.name = q.Fields(0).AsString();
    r.pass = SetSecret::unseal(q.Fields(1).AsString());
    r.net = q.Fields(2).AsInteger() == 1 ? 1 : 0;
    r.autoLogin = q.Fields(3).AsInteger() != 0;
    for (int i = 0; i < 4; ++i) {
        r.on[i] = q.Fields(4 + 2 * i).AsInteger() != 0;
        r.text[i] = q.Fields(5 + 2 * i).AsString();
    }
    return r;
}

void SetSwitch(Occasion o, bool on)
{
    const Slot s = slotOf(o);
    store(s.onColumn, on ? 1 : 0);
    *s.on = on;
}

void SetAutoLogin(bool on) { store("Auto_dl", on ? 1 : 0); }

std::optional<Refusal> CheckTemplate(Occasion o, const QString &text)
{
    if (text.trimmed().isEmpty()) return Refusal(QStringLiteral("短信内容不能为空,请重新输入！"));
    if (o == Occasion::CustomerSale) return std::nullopt;
    if (const auto bad = Sms::FirstRefusedChar(text); bad.at >= 0) return Refusal(Sms::RefusedCharText(bad.c), {}, bad.at);
    return std::nullopt;
}

std::optional<Refusal> SaveTemplate(Occasion o, const QString &text)
{
    std::optional<Refusal> r = CheckTemplate(o, text);
    if (r) return r;
    const Slot s = slotOf(o);
    store(s.textColumn, text.trimmed());
    *s.text = text.trimmed();
    return r;
}

int Login(const QString &name, const QString &pass, int net)
{
    const QString endpoints = SettingsFiles::smsEndpoints(net);
    const int code = Sms::SkInit(endpoints, name.trimmed(), pass.trimmed(), 0, QString(), 0, QString(), QString());
    if (code == Sms::UnknownAccount || code == Sms::WrongPassword) return code;
    DMx::ExeSQL(QStringLiteral("update SMS_SYS set SMS_Name=:v0, SMS_Pass=:v1, Net=:v2"),
                {name.trimmed(), SetSecret::seal(pass.trimmed()), net});
    Globals::SmsName = name.trimmed();
    Globals::SmsPass = pass.trimmed();
    Globals::SmsNetType = net;
    SettingsFiles::setSmsGateway(endpoints);
    Globals::SmsNet = endpoints;
    return code;
}

QString LoginText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("登录成功！");
    case Sms::UnknownAccount: return QStringLiteral("用户名不存在或错误，请重新输入！");
    case Sms::WrongPassword: return QStringLiteral("密码错误，请重新输入！");
    default: return {};
    }
}

Balance QueryBalance()
{
    int balance = 0;
    Balance b;
    b.code = Sms::SkQueryAccu(balance);
    if (b.code == 0) {
        b.messages = balance / 10;
        Login::smsStatus()->deliver(Sms::LoginStatusText(0, balance));
    }
    return b;
}

PasswordChange ChangePassword(const QString &oldPass, const QString &newPass, const QString &confirm)
{
    using P = PasswordChange;
    const QString oldT = oldPass.trimmed(), newT = newPass.trimmed(), confT = confirm.trimmed();
    if (oldT.isEmpty()) return {QStringLiteral("原始密码不能为空！"), P::Old};
    if (newT.isEmpty() && confT.isEmpty()) return {QStringLiteral("新密码不能为空，请重新输入！"), P::New};
    if (newT != confT) return {QStringLiteral("两次输入的密码不相同，请重新输入！"), P::New};
    if (oldT != Globals::SmsPass.trimmed()) return {QStringLiteral("原始密码不能正确，请重新输入！"), P::Old};
    const int code = Sms::SkModifyPwd(newT);
    if (code == 0) {
        store("SMS_Pass", SetSecret::seal(newT));
        Globals::SmsPass = newT;
        return {QStringLiteral("修改密码成功！请保管好您的帐号和密码，以免被盗用或丢失！"), P::None, true, true};
    }
    if (code == Sms::NotLoggedIn) return {QStringLiteral("用户还未登录，请先登录！"), P::None, true};
    return {QStringLiteral("出现异常！请查询网络！"), P::None, true};
}
}
