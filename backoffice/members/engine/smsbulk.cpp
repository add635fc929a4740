#include "backoffice/members/engine/smsbulk.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/platform/sheetreader.h"
#include "core/platform/sms.h"
#include "core/platform/smsrecord.h"
#include <QStringDecoder>

namespace SmsBulk {

bool IsMobile(const QString &phone)
{
    const QString p = phone.trimmed();
    return p.size() == 11 && p.startsWith(u'1');
}

QString MobileList(const QStringList &phones)
{
    QStringList out;
    for (const QString &p : phones)
        if (IsMobile(p)) out << p.trimmed();
    return out.join(u'\n');
}

QString MemberRecipients(const Members::ListFilter &f) { return MobileList(Members::Store().ListPhones(f)); }

namespace {
// The customer list's statement from "from" on, with its parameters.
QString customerWhere(const CustomerFilter &f, QVariantList &params)
{
    QString sql = QStringLiteral(" from CustomerBasic c join Customer_Type t on c.C_Type=t.Child_Num where coalesce(c.C_Stop,0)=0");
    const QString text = f.text.trimmed();
    if (!text.isEmpty()) {
        sql += QStringLiteral(" and (c.C_ID ilike :v%1 or c.C_Name ilike :v%1 or c.C_NameShort ilike :v%1 or c.C_Tel ilike :v%1)")
                   .arg(params.size());
        params << DMx::ContainsPattern(text);
    }
    if (!f.types.isEmpty()) {
        sql += QStringLiteral(" and c.C_Type = any(:v%1::text[])").arg(params.size());
        params << DMx::TextArray(f.types);
    }
    if (f.withPhoneOnly) sql += QStringLiteral(" and coalesce(c.C_Tel,'')<>''");
    return sql;
}
}

void OpenCustomerPage(TMyADOQuery &q, const CustomerFilter &f, const QVariant &after, int limit)
{
    QVariantList params;
    QString sql = QStringLiteral("select t.NoteName,c.C_ID,c.C_Name,c.C_NameShort,c.C_Type,c.C_Linkman,c.C_Tel,c.C_Address,"
                                 "c.C_ZT,c.C_Stop,c.C_Money,c.C_Birthday,c.C_BZ,c.Customer_Qcje,c.xszk") +
                  customerWhere(f, params);
    sql += QStringLiteral(" and c.C_ID>:v%1 order by c.C_ID limit :v%2").arg(params.size()).arg(params.size() + 1);
    params << (after.isNull() ? QStringLiteral("") : after.toString()) << limit;
    DMx::OpenSQL(q, sql, params);
}

QString CustomerRecipients(const CustomerFilter &f)
{
    QVariantList params;
    const QString sql = QStringLiteral("select trim(coalesce(c.C_Tel,''))") + customerWhere(f, params) +
                        QStringLiteral(" order by c.C_ID");
    TMyADOQuery q;
    DMx::OpenSQL(q, sql, params);
    QStringList phones;
    for (; !q.Eof(); q.Next()) phones << q.Fields(0).AsString();
    return MobileList(phones);
}

QStringList MemberTypeChoices()
{
    QStringList out{QStringLiteral("所有类型")};
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select M_T_Name from Member_Type order by id"));
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}

QStringList Lines(const QString &list)
{
    if (list.isEmpty()) return {};
    QStringList lines = QString(list).remove(u'\r').split(u'\n');
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QString CountText(const QString &list) { return QStringLiteral("共有%1个电话").arg(Lines(list).size()); }

PhoneCheck CheckPhones(const QString &list)
{
    if (list.trimmed().isEmpty()) return {QStringLiteral("请输入发送短信手机号码！")};
    const QStringList lines = Lines(list);
    for (int i = 0; i < lines.size(); ++i) {
        const QString p = lines.at(i).trimmed();
        if (p.isEmpty()) continue;
        if ((p.size() == 11 || p.size() == 12) && (p.startsWith(u'1') || p.startsWith(u'0'))) continue;
        return {QStringLiteral("有非法的手机号[%1]，请修改后再发送短信！").arg(p), i};
    }
    return {};
}

QString Send(const QString &recipients, const QString &content)
{
    const QString tel = recipients.trimmed(), body = content.trimmed();
    const Sms::SendOutcome r = Sms::MultiSend(tel, body, tel);
    // A code the service does not document still leaves a trace of what it answered.
    QString page = r.text.isEmpty() ? QStringLiteral("发送失败，返回代码：%1").arg(r.code) : r.text;
    if (!r.failed.isEmpty()) page += QStringLiteral("\n发送失败的手机号：") + r.failed;
    SmsRecord::Write(tel, body, QStringLiteral(""), page.trimmed(), BulkKind);
    return page;
}

void OpenLogPage(TMyADOQuery &q, const QString &from, const QString &to, const QString &text, const QVariant &after,
                 int limit)
{
    QVariantList params{from, to};
    QString sql = QStringLiteral("select id,Date_Time,Tel,nr,zt,U_Name,bz from SMS_Record where left(Date_Time,10) between :v0 and :v1");
    if (!text.trimmed().isEmpty()) {
        sql += QStringLiteral(" and (Tel ilike :v%1 or nr ilike :v%1)").arg(params.size());
        params << DMx::ContainsPattern(text.trimmed());
    }
    if (!after.isNull()) {
        sql += QStringLiteral(" and id<:v%1").arg(params.size());
        params << after.toInt();
    }
    sql += QStringLiteral(" order by id desc limit :v%1").arg(params.size());
    params << limit;
    DMx::OpenSQL(q, sql, params);
}

void ClearLog() { DMx::ExeSQL(QStringLiteral("delete from SMS_Record")); }

QString DecodeText(const QByteArray &bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(b);
    if (!utf8.hasError()) return text;
    QStringDecoder gb("GB18030");
    if (!gb.isValid()) return text; // a runtime without the codec: best effort
    return gb(bytes);
}

QString SplitBySeparator(const QString &source, const QString &separator)
{
    if (separator.isEmpty()) return source;
    return QString(source).replace(separator, QStringLiteral("\n"));
}

QString ColumnLines(const SheetData &sheet, int column)
{
    QStringList out;
    if (column < 1) return {};
    const int rows = qMin(sheet.rowCount(), SheetReader::MaxRows);
    for (int r = 0; r < rows; ++r) {
        const QString v = sheet.cell(r, column - 1).text().trimmed();
        if (v.isEmpty()) break;
        out << v;
    }
    return out.join(u'\n');
}
}
