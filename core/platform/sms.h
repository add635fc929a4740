#pragma once
// Client of the SMS gateway service: the five operations both programs call, with
// the service's result codes, over HTTP with JSON bodies.
//
// The gateway endpoint list is "address:port;address:port" (an entry may also be a
// full http:// or https:// URL). SkInit tries the endpoints in order and keeps the
// first that answers, with the session it grants, for the whole process; the other
// operations answer 10054 (sending: -10054) while no session is held. An endpoint
// that does not answer within the timeout counts as unreachable (-1). With no
// endpoint configured every call answers as an unreachable service does.
//
// Protocol (every request is a POST with a JSON object, every answer a JSON object
// with an integer "code"):
//   /login     {account, password}        -> {code, token}
//   /balance   {token}                    -> {code, balance}
//   /check     {token, content}           -> {code, message}
//   /send      {token, kind, mobiles[], content} -> {code, failed[]}
//   /password  {token, password}          -> {code}
//
// Texts that the callers size in bytes (the 200-byte reason buffer, the failed
// numbers buffer) are GBK, as the callers count them.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Sms {
inline constexpr int NotLoggedIn = 10054;
inline constexpr int NetworkError = -1;
inline constexpr int UnknownAccount = 7010;
inline constexpr int WrongPassword = 7011;

int SkInit(const QString &endpoints, const QString &name, const QString &pass, int = 0, const QString & = {}, int = 0,
           const QString & = {}, const QString & = {});
// 0 with the balance filled; 10054 without a session; other values: error.
int SkQueryAccu(int &balance);
// 0 acceptable; 10054; otherwise `buffer` (sized by the caller, zero-filled) holds
// the reason in GBK, cut to fit with its final zero.
int SkCheckContent(const QString &content, QByteArray &buffer);
// Sends `content` to `numbers` (separated by line breaks, commas or semicolons).
// `failed` (zero-filled, `failedSize` bytes) receives the numbers that failed, GBK,
// and `failedSize` the length written. `reply`/`replySize` are kept for the
// caller's layout and left zero.
int SkMultiSend(int kind, const QString &, const QString &, const QString &numbers, const QString &content,
                QByteArray &reply, QByteArray &failed, int &replySize, int &failedSize);
int SkModifyPwd(const QString &newPass);

// Ends the process's session (the next calls answer 10054).
void SkLogout();
bool LoggedIn();
// Bound of one request in milliseconds (10 s unless changed).
void setTimeoutMs(int ms);
int timeoutMs();

// The status text of a send result (empty for a code without text).
QString SendResultText(int code);
// The status-bar text of the start-up SMS login; empty when the result has none.
QString LoginStatusText(int initResult, int balance);

// The content check of the senders: empty when acceptable, else why not.
QString Get_Str(const QString &text);
// Sends one text to the numbers; `message` receives the status text. False when
// nothing was sent (no numbers, no text, refused content).
bool SMS_Send(const QString &numbers, const QString &text, QString &message);

// GBK helpers for byte-sized texts.
QByteArray toGbk(const QString &s);
QString fromGbk(const QByteArray &b);
// `s` in GBK cut at a character boundary to at most `maxBytes` bytes.
QByteArray toGbkCut(const QString &s, int maxBytes);
}
