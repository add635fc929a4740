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

// ---- rules every text an operator writes for the service follows
// The advice under a message text: 60 less the characters of the trimmed text; it
// may go below zero.
int CharsLeft(const QString &text);
QString CharsLeftText(const QString &text); // "您还可以输入n个字"
// The counter program's count, as the service bills: 60 less half the GBK bytes of
// the trimmed text (the half cut toward zero, so two Latin letters make one).
int CounterCharsLeft(const QString &text);
QString CounterCharsLeftText(const QString &text); // "您还可以输入n个汉字"
// The first character of "#%&[]" (tested in that order) that `text` holds, with its
// first position in `text`; position -1 when none.
struct RefusedChar {
    QChar c;
    int at = -1;
};
RefusedChar FirstRefusedChar(const QString &text);
QString RefusedCharText(QChar c); // "短信内容中存在非法字符“c”，请修改后再保存！"
// More than one message carries: the trimmed text is above 120 bytes in GBK.
bool TooLongForOneMessage(const QString &text);

// One SkMultiSend of `content` to `numbers` (both trimmed here) with both buffers
// sized at twice the GBK length of `bufferBasis`: the code, its text (empty for a
// code without one) and the numbers the service refused (comma-separated).
struct SendOutcome {
    int code = NetworkError;
    QString text;
    QString failed;
};
SendOutcome MultiSend(const QString &numbers, const QString &content, const QString &bufferBasis);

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
