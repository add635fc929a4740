#pragma once
// The members' birthday greetings sent once after the program starts: members whose
// Gregorian or lunar birthday is today and who were not greeted this year get the
// birthday text by SMS; each send is recorded in SMS_Record and a successful one
// marks the member (SrSMS_ZT = the year). Members born on 29 February are greeted
// on 28 February in other years. GUI-free.
#include <QDateTime>
#include <QString>
#include <functional>

namespace BirthdayGreetings {
struct Member {
    QString id, name, tel, remind; // remind: "公历" / "农历" + the stored month-day
    QString money, consume, integral;
};
// Sends `text` to `tel`; returns true on success and the service's status text.
using Sender = std::function<bool(const QString &tel, const QString &text, QString &status)>;

// The template with every placeholder of the member replaced.
QString Text(const QString &templ, const Member &m, const QDateTime &now);
// Month-day bounds ("mm-dd") of today's Gregorian birthdays.
void GregorianBounds(const QDate &today, QString *from, QString *to);
// Runs the greetings of `now`; returns the number of members the sender reached.
// A query error ends the run quietly; record and mark errors are skipped.
int Run(const QDateTime &now, const QString &templ, const QString &operatorName, const Sender &send);
}
