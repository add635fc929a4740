#pragma once
// Program-wide state shared by the forms of one program run.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>

namespace Globals {
// The program's title ("[岚拓]超市管理"): caption of the unexpected-error box.
inline QString ApplicationTitle;
inline QString DatabaseName;    // database of the current account set (DBSet.S_Name)
inline QString AccountSetName;  // display name of the current account set (DBSet.DB_Name)

// Login state, set only after a login has succeeded.
inline QString CurrentUserName;
inline QString CurrentUserId;   // operator code "01", "02" ...
// Entries 1..7: U_Setup, U_Purchase, U_Sale, U_Kc, U_Money, U_Other, U_Member (index 0 unused).
inline std::array<QString, 8> UserRights;
inline QStringList UserWareList; // the operator's warehouses
inline QString LoginTime;        // "yyyy-mm-dd hh:mm:ss"
// The back office has no current branch: rows it writes carry an empty Chain_ID.
inline QString CurrentChainId;
inline QString CurrentChainName;

// SMS service settings, loaded at login from SMS_SYS and Sys_Setup.ini [SMS].
inline QString SmsName;
inline QString SmsPass;          // the account password, unsealed; never shown or logged
inline int SmsNetType = 0;
inline bool SmsHysr = false, SmsHyxf = false, SmsHyjf = false, SmsDhjf = false, SmsKhxf = false;
inline QString SmsHysrText, SmsHyjfText, SmsHyxfText, SmsDhjfText, SmsKhxfText;
inline QString SmsNet;           // gateway endpoint list "address:port;address:port"
}
