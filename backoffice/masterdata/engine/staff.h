#pragma once
// Employees (PersonnelBasic). Documents name an employee by name, so a name is unique
// (compared without case and surrounding blanks) and a rename is carried into every
// column that copies it, in the same transaction as the change.
//
// Save runs inside the caller's transaction; Delete and ToggleStop open their own.
// Refusals are Refusal with the message and the editor field to focus.
#include "core/base/currency.h"
#include "core/base/refusal.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

class TMyADOQuery;

struct StaffRecord {
    QString id;
    QString name;
    QString section;   // department
    QString remark;
    bool stopped = false;
    QString chainName; // branch
};

struct StaffRow {
    QString id, name, shortName, section, group, remark, chainName;
    bool stopped = false;
    bool repairer = false;
    int commissionMode = 0;       // Personnel_Tc
    Currency commissionPercent;   // Personnel_Tc_Je
};

namespace Staff {
// (table, column) pairs holding an employee's name, in the order a rename updates them.
extern const QList<QPair<QString, QString>> RenameColumns;

// The highest code read as a whole number plus one, five digits; empty when some
// code is not a whole number.
QString NextCode();
// Adds (adding) or changes an employee; a change whose trimmed name differs from
// `oldName` runs the rename cascade. Returns the trimmed code.
QString Save(const StaffRecord &r, bool adding, const QString &oldName = {});
void RenameCascade(const QString &oldName, const QString &newName);
// Refuses an employee named as handler on a stock movement.
void CheckDeletable(const QString &name);
void Delete(const QString &id, const QString &name);
// Flips the disabled flag.
void ToggleStop(const QString &id);

std::optional<StaffRow> Find(const QString &id);
// Employees whose code, name or short code contains `text` (all when empty).
QList<StaffRow> Search(const QString &text, bool withStopped);
// The same rows one page at a time: at most `limit` after the code `after` (null: from the first).
void OpenPage(TMyADOQuery &q, const QString &text, bool withStopped, const QVariant &after, int limit);
// Names of the employees in use, for the salesman and handler lists.
QStringList ActiveNames();
}
