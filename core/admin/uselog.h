#pragma once
// The operation log (UseLog) and the recently-used list (Often) that every form writes.
#include <QList>
#include <QString>

namespace DmServices {
// One UseLog row (now, the operator, the content). Never fails: errors are swallowed
// (inside a transaction the row is written under a savepoint).
void WriteUseLog(const QString &content);
// One recently-used row in Often (zt 2). Throws DbError.
void AddOften(const QString &formName, const QString &buttonName, const QString &caption);
// The recently-used list emptied. Throws DbError.
void ClearRecent();
// One shortcut of the list the operator arranges (Often zt 1).
struct Shortcut {
    QString caption, formName, buttonName;
};
// Replaces the arranged shortcuts, in this order, in one transaction. Throws DbError.
void SaveShortcuts(const QList<Shortcut> &shortcuts);
}
