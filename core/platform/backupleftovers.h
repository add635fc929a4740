#pragma once
// What a backup or restore leaves behind when the program or the server is killed
// half-way, and how the next start or backup deals with it.
//
// Files: the tools' password files and the records of running backups live in the
// data folder's private area (0700). A file there that no process holds open any
// more belongs to a run that has ended; a backup's record names its ".part" file,
// which goes with it unless a process still writes it.
//
// Databases: a restore fills a copy "bk_restore_<stamp>_<set>", marks it restored,
// then swaps it in under the set's name in one transaction, the set's former data
// becoming "bk_old_<stamp>_<set>", dropped at the end. Each copy carries a mark (its
// database comment) naming its state and its set in full; the restore holds a lock
// on its set all the while. A copy of a set that no restore holds is a leftover: put
// back under the set's name when the set is missing (its former data first, else a
// completely restored copy), dropped otherwise. A copy killed before its mark is
// still empty: dropped by its name while no restore runs on the server.
#include "core/db/dbconnection.h"
#include <QString>
#include <QStringList>

namespace DbBackup {
// States of a restore's copy.
enum class CopyState { Filling, Restored, Former };
// The mark a copy carries: "korvex-restore:<state>:<set>".
QString CopyMark(CopyState state, const QString &setDb);

// The data folder's private area (created 0700).
QString PrivateDir();
// Removes password files, backup records and ".part" files of runs that have
// ended (also password files older versions left in the temporary folder).
void RemoveStaleFiles();

// Deals with the leftover copies of every set (or of `onlySet`) that no restore
// holds. Returns, for each set put back, the reason the user is told after
// "恢复数据库失败：", naming the state that was kept. Throws DbError when the
// server cannot be reached.
QStringList FinishInterruptedRestores(const ServerSettings &s, const QString &onlySet = {});
}
