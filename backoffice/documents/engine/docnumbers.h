#pragma once
// The number a document form shows: prefix + date + operator code + "-" + serial.
// A form takes its number when it opens, when its date changes and after each save;
// the number must not be one that another open form of this program shows, nor one
// under which work lines wait (another workstation's or another form's document), so
// two open receipts never share a number and lines.
#include "core/db/dbconnection.h"
#include <QDate>
#include <QSet>
#include <QString>

namespace DocNumbers {

struct Kind {
    QString prefix;   // "RK", "CT", "CK" ...
    int kind = 0;     // the p_Getid kind of the prefix; 0: the posted sales heads of the prefix ("HH")
};

// The next number for `date`: one above the highest posted serial of the day and
// operator, then the first one that neither carries work lines nor is in `inUse`.
QString next(const Kind &k, const QDate &date, const QString &operatorName, const QString &operatorCode,
             const QSet<QString> &inUse = {}, const QString &conn = DbConnection::mainConnectionName());

// The date of a form changed: takes the next number of the new date and moves the
// work lines of `number` to it, in one transaction. A failure throws and keeps the
// old number and its lines.
QString renumber(const QString &number, const Kind &k, const QDate &date, const QString &operatorName,
                 const QString &operatorCode, const QSet<QString> &inUse = {},
                 const QString &conn = DbConnection::mainConnectionName());

// Numbers shown by the open document forms of this program (each form registers its
// number while it shows it).
QSet<QString> &shownNumbers();
}
