#include "backoffice/members/engine/birthdaygreetings.h"
#include "backoffice/members/engine/calendar.h"
#include "backoffice/members/engine/membersms.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"

namespace BirthdayGreetings {

QString Text(const QString &templ, const Member &m, const QDateTime &now)
{
    MemberSms::Values v;
    v.id = m.id;
    v.name = m.name;
    v.consume = m.consume;
    v.points = m.integral;
    v.money = m.money;
    v.birthday = m.remind;
    return MemberSms::Fill(templ, v, now);
}

void GregorianBounds(const QDate &today, QString *from, QString *to)
{
    *from = today.toString(QStringLiteral("MM-dd"));
    *to = *from;
    // 29 February comes only in leap years: the others greet those members on the 28th
    if (today.month() == 2 && today.day() == 28 && !QDate::isLeapYear(today.year())) *to = QStringLiteral("02-29");
}

int Run(const QDateTime &now, const QString &templ, const QString &operatorName, const Sender &send)
{
    const QDate today = now.date();
    const QString year = QString::number(today.year());
    QString from, to;
    GregorianBounds(today, &from, &to);
    const QString lunar = Calendar::LunarDateText(1, today);
    QList<Member> members;
    try {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("select M_ID,M_Name,M_Tel,'生日提醒' as lx,'公历'||M_Birthday as Remind_bz,M_Money,M_Consume,M_Integral"));
        q.SQL.Add(QStringLiteral("from Member where BirState=0 and M_Birthday<>'' and M_Birthday>=:v0 and M_Birthday<=:v1 and (SrSMS_ZT<>:v2 or SrSMS_ZT is null)"));
        q.SQL.Add(QStringLiteral("union all"));
        q.SQL.Add(QStringLiteral("select M_ID,M_Name,M_Tel,'生日提醒' as lx,'农历'||M_Birthday as Remind_bz,M_Money,M_Consume,M_Integral"));
        q.SQL.Add(QStringLiteral("from Member where BirState=1 and M_Birthday<>'' and M_Birthday>=:v3 and M_Birthday<=:v4 and (SrSMS_ZT<>:v5 or SrSMS_ZT is null)"));
        q.setParams(from, to, year, lunar, lunar, year);
        q.OpenQuery();
        for (; !q.Eof(); q.Next())
            members << Member{q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(), q.Fields(4).AsString(),
                              q.Fields(5).AsCurrency().format(2), q.Fields(6).AsCurrency().format(2),
                              q.Fields(7).AsCurrency().format(0)};
    } catch (const DbError &) {
        return 0;
    }
    int reached = 0;
    for (const Member &m : members) {
        const QString tel = m.tel.trimmed();
        if (tel.isEmpty()) continue;
        const QString text = Text(templ, m, now);
        QString status;
        const bool ok = send(tel, text, status);
        TMyADOQuery rec;
        rec.SQL.Add(QStringLiteral("insert into SMS_Record(Date_Time,Tel,nr,M_Name,zt,U_Name,sl,bz)"));
        rec.SQL.Add(QStringLiteral("values(:v0,:v1,:v2,:v3,:v4,:v5,:v6,:v7)"));
        rec.setParams(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), m.tel, text, m.name, status, operatorName, 1, QStringLiteral("生日提醒"));
        RmoHelper().TryExec(rec);
        if (!ok) continue;
        ++reached;
        TMyADOQuery mark;
        mark.SQL.Add(QStringLiteral("update Member set SrSMS_ZT=:v0 where M_ID=:v1"));
        mark.setParams(year, m.id);
        RmoHelper().TryExec(mark);
    }
    return reached;
}
}
