#pragma once
// Bulk messages: the recipients taken from the member and customer lists, the phone
// check, one send to a whole list with its send-log row, the send log, and the phone
// lists made from a text file or a workbook column. GUI-free.
#include "backoffice/members/engine/memberstore.h"
#include <QString>
#include <QStringList>

class SheetData;
class TMyADOQuery;

namespace SmsBulk {

inline const QString BulkKind = QStringLiteral("自定义发送");

// ---- recipients
// A phone a list send takes: trimmed, starting "1", exactly 11 characters.
bool IsMobile(const QString &phone);
// The phones of `phones` that IsMobile takes, trimmed, in their order, one per line.
QString MobileList(const QStringList &phones);
// The members of the list `f` selects: its mobiles as a recipient list.
QString MemberRecipients(const Members::ListFilter &f);

// The customer list: customers in use, joined to their type; `text` contained in
// code, name, short code or phone; `types` the codes of a type and its descendants
// (empty: every type).
struct CustomerFilter {
    QString text;
    QStringList types;
    bool withPhoneOnly = false;
};
void OpenCustomerPage(TMyADOQuery &q, const CustomerFilter &f, const QVariant &after, int limit);
QString CustomerRecipients(const CustomerFilter &f);
// "所有类型" and the member type names in the order of their id.
QStringList MemberTypeChoices();

// ---- the recipient list as typed
// Its lines (a final line break ends the last line, it does not start another).
QStringList Lines(const QString &list);
QString CountText(const QString &list); // "共有n个电话"
// The phone check: "" when every line passes (empty lines pass; others have 11 or
// 12 characters once trimmed and start "1" or "0"), else the message and the index
// of the first failing line (-1 for an empty list).
struct PhoneCheck {
    QString message;
    int line = -1;
    bool ok() const { return message.isEmpty(); }
};
PhoneCheck CheckPhones(const QString &list);
inline const QString PhonesPassText = QStringLiteral("检查完成，所有手机号全部合法！");

// ---- one send to a list
// One SkMultiSend of the trimmed content to the trimmed list (buffers twice the
// list's bytes), then one SMS_Record row "自定义发送" holding the result whatever it
// is; a failure of that row is ignored. Returns the result text: the code's text and,
// when numbers failed, a line "发送失败的手机号：" with them.
QString Send(const QString &recipients, const QString &content);

// ---- the send log
// Rows whose day lies between `from` and `to` ("yyyy-mm-dd", both included) and,
// with a text, whose phone or content holds it; newest first, one page after the id
// `after` (null: from the newest).
void OpenLogPage(TMyADOQuery &q, const QString &from, const QString &to, const QString &text, const QVariant &after,
                 int limit);
void ClearLog();

// ---- phone imports
// The text of a phone file: UTF-8 (a byte-order mark dropped) when the bytes are
// valid UTF-8, GB18030 otherwise.
QString DecodeText(const QByteArray &bytes);
// `source` with every occurrence of `separator` replaced by a line break; an empty
// separator gives the source unchanged.
QString SplitBySeparator(const QString &source, const QString &separator);
// Column `column` (1-based) of the sheet from its first row down to the first empty
// cell (at most 65,535 rows), each value trimmed, one per line.
QString ColumnLines(const SheetData &sheet, int column);
}
