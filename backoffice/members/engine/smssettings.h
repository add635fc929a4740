#pragma once
// The SMS account and the automatic messages (table SMS_SYS, one row): the account
// login, the balance, the switches and templates of the four occasions, the
// password change. Every change writes the row and the login state (Globals::Sms*)
// together, the login state only once the row is written; the automatic login switch
// lives in the row only.
//
// The password is kept in SMS_SYS.SMS_Pass sealed under the account-set catalogue's
// key (SetSecret), which every workstation and counter of the set reads and the set's
// backups do not hold; nothing here logs or shows it.
//
// No gateway call runs inside a transaction: each call here is one gateway request
// (bounded by the client's timeout) followed, when it says so, by one statement.
#include "core/base/refusal.h"
#include <QString>
#include <optional>

namespace SmsSettings {

// The occasions of the automatic messages.
enum class Occasion { Birthday, TopUp, MemberSale, CustomerSale }; // hysr, hyjf, hyxf, khxf

struct Row {
    QString name, pass;
    int net = 0; // 0 "网通用户", 1 "电信用户"
    bool autoLogin = false;
    bool on[4] = {false, false, false, false};
    QString text[4];
};
// The row as stored (an empty row when the table has none).
Row Load();

void SetSwitch(Occasion o, bool on);
void SetAutoLogin(bool on);

// The template check: none when the text may be saved, else the refusal, with the
// position of the refused character to select (Refusal::at; -1 for an empty text).
// The customer-purchase template takes any character; the others refuse "#", "%",
// "&", "[", "]".
std::optional<Refusal> CheckTemplate(Occasion o, const QString &text);
// Stores the trimmed text (checked first; returns the refusal, nothing stored).
std::optional<Refusal> SaveTemplate(Occasion o, const QString &text);

// The account login of the settings page: SkInit on the endpoint list of `net`
// with the trimmed name and password. On every result but 7010 and 7011 the
// account is stored (row and login state) and the list becomes Sys_Setup.ini
// [SMS] Net. Returns the service's result.
int Login(const QString &name, const QString &pass, int net);
// The message of a login result ("" for a result without one).
QString LoginText(int code);

// The balance: the result of SkQueryAccu and the messages left (balance div 10).
// On 0 the main window's status pane hears "短信用户登录成功;剩余条数:" n "条".
struct Balance {
    int code = 0;
    int messages = 0;
};
Balance QueryBalance();

// The password change, steps in order; `focus` names the field to focus after a
// refusal. On success the new password is stored (row and login state). A failure
// leaves both as they were.
struct PasswordChange {
    enum Focus { None, Old, New };
    QString message;
    Focus focus = None;
    bool checked = false; // the gateway was asked (the dialog then closes)
    bool changed = false;
};
PasswordChange ChangePassword(const QString &oldPass, const QString &newPass, const QString &confirm);
}
