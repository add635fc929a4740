#pragma once
// Branches (table Chain): the head store "01" is always there, can be neither
// deleted nor stopped; a changed branch name is carried into the operators and
// staff that store it.
#include "core/base/refusal.h"
#include <QString>

namespace Branches {
inline const QString HeadStore = QStringLiteral("01");

struct BranchInput {
    bool adding = true;
    QString code;      // trimmed by Save
    QString name;      // trimmed by Save
    QString tel, address, remark; // as typed
    bool stopped = false;
    QString oldName;   // editing: the name before the change
};
// Adds or changes the branch inside the caller's transaction. Refuses a code that
// exists when adding and stopping the head store.
void Save(const BranchInput &in);
// Refuses (Refusal) the head store and a branch named by stock movements.
void CheckDeletable(const QString &code);
// Checks again and deletes the branch.
void Delete(const QString &code);
}
