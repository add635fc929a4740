#include "core/platform/backupleftovers.h"
#include "core/base/korvexhome.h"
#include "core/db/dberror.h"
#include "core/platform/serveradmin.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

namespace DbBackup {
namespace {
const QString kMarkPrefix = QStringLiteral("korvex-restore:");

QString stateWord(CopyState s)
{
    switch (s) {
    case CopyState::Filling: return QStringLiteral("filling");
    case CopyState::Restored: return QStringLiteral("restored");
    case CopyState::Former: break;
    }
    return QStringLiteral("former");
}

// Every file some process of this machine holds open (as far as this account may
// look), by its real path.
QSet<QString> openFiles()
{
    QSet<QString> out;
    DIR *proc = opendir("/proc");
    if (!proc) return out;
    while (dirent *p = readdir(proc)) {
        if (p->d_name[0] < '0' || p->d_name[0] > '9') continue;
        const QByteArray fdDir = QByteArray("/proc/") + p->d_name + "/fd";
        DIR *fds = opendir(fdDir.constData());
        if (!fds) continue;
        while (dirent *f = readdir(fds)) {
            if (f->d_name[0] == '.') continue;
            char target[4096];
            const ssize_t n = readlink((fdDir + '/' + f->d_name).constData(), target, sizeof target - 1);
            if (n > 0 && target[0] == '/') out.insert(QFile::decodeName(QByteArray(target, int(n))));
        }
        closedir(fds);
    }
    closedir(proc);
    return out;
}

struct Copy {
    QString name;
    CopyState state;
    QString set;
};

QList<Copy> copiesOnServer(ServerAdmin &admin)
{
    QList<Copy> out;
    const auto rows = admin.rows(QStringLiteral("select d.datname, shobj_description(d.oid, 'pg_database') from pg_database d "
                                                "where pg_get_userbyid(d.datdba) = current_user "
                                                "and shobj_description(d.oid, 'pg_database') like 'korvex-restore:%' order by d.oid desc"));
    for (const QVariantList &r : rows) {
        const QString mark = r.value(1).toString().mid(kMarkPrefix.size());
        const int colon = mark.indexOf(u':');
        if (colon <= 0 || colon == mark.size() - 1) continue;
        const QString word = mark.left(colon);
        CopyState state;
        if (word == stateWord(CopyState::Filling)) state = CopyState::Filling;
        else if (word == stateWord(CopyState::Restored)) state = CopyState::Restored;
        else if (word == stateWord(CopyState::Former)) state = CopyState::Former;
        else continue;
        out << Copy{r.value(0).toString(), state, mark.mid(colon + 1)};
    }
    return out;
}

QString keptText(CopyState kept, const QString &set)
{
    return kept == CopyState::Former ? QStringLiteral("恢复过程被中断，账套数据库“%1”保留了恢复以前的数据。").arg(set)
                                     : QStringLiteral("恢复过程被中断，账套数据库“%1”已换为备份文件中的数据。").arg(set);
}
}

QString CopyMark(CopyState state, const QString &setDb) { return kMarkPrefix + stateWord(state) + u':' + setDb; }

QString PrivateDir()
{
    const QString dir = KorvexHome::filePath(QStringLiteral("private"));
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    return dir;
}

void RemoveStaleFiles()
{
    // A file made while the open files are gathered is not known to be stale.
    const QDateTime since = QDateTime::currentDateTime().addSecs(-2);
    const QSet<QString> open = openFiles();
    auto stale = [&](const QFileInfo &f) {
        return f.lastModified() < since && !open.contains(f.canonicalFilePath());
    };
    const QDir priv(PrivateDir());
    for (const QFileInfo &f : priv.entryInfoList({QStringLiteral("pgpass-*"), QStringLiteral("backup-*")}, QDir::Files | QDir::Hidden)) {
        if (!stale(f)) continue;
        if (f.fileName().startsWith(QLatin1String("backup-"))) {
            QFile record(f.absoluteFilePath());
            const QString part = record.open(QIODevice::ReadOnly) ? QString::fromUtf8(record.readAll()).trimmed() : QString();
            const QFileInfo partInfo(part);
            if (part.endsWith(QLatin1String(".part")) && partInfo.exists()) {
                // the tool of a killed program may still write it: the record stays for a later look
                if (open.contains(partInfo.canonicalFilePath())) continue;
                QFile::remove(part);
            }
        }
        QFile::remove(f.absoluteFilePath());
    }
    const QDir tmp(QDir::tempPath());
    for (const QFileInfo &f : tmp.entryInfoList({QStringLiteral("kvpgpass-*")}, QDir::Files | QDir::Hidden))
        if (f.ownerId() == ::geteuid() && stale(f)) QFile::remove(f.absoluteFilePath());
}

QStringList FinishInterruptedRestores(const ServerSettings &s, const QString &onlySet)
{
    ServerAdmin admin(s);
    QMap<QString, QList<Copy>> bySet;
    for (const Copy &c : copiesOnServer(admin))
        if (onlySet.isEmpty() || c.set == onlySet) bySet[c.set] << c;
    QStringList told;
    for (auto it = bySet.cbegin(); it != bySet.cend(); ++it) {
        const QString &set = it.key();
        if (!admin.tryLockSet(set)) continue; // its restore still runs
        QList<Copy> rest = it.value();
        if (!admin.databaseExists(set)) {
            // the newest copy of the former data first, else a restored copy
            for (CopyState keep : {CopyState::Former, CopyState::Restored}) {
                const auto found = std::find_if(rest.begin(), rest.end(), [&](const Copy &c) { return c.state == keep; });
                if (found == rest.end()) continue;
                try {
                    admin.execAtomically({QStringLiteral("alter database %1 rename to %2").arg(ServerAdmin::ident(found->name), ServerAdmin::ident(set)),
                                          QStringLiteral("comment on database %1 is null").arg(ServerAdmin::ident(set))});
                    told << keptText(keep, set);
                    rest.erase(found);
                } catch (const DbError &) {
                    // still in use: a later start puts it back
                }
                break;
            }
        }
        const bool setThere = admin.databaseExists(set);
        for (const Copy &c : rest)
            if (setThere || c.state == CopyState::Filling) admin.tryExec(QStringLiteral("drop database %1").arg(ServerAdmin::ident(c.name)));
        admin.unlockSet(set);
    }
    // A copy made but not yet marked (the program killed at that moment) is empty; it
    // is known by its name, and dropped only while no restore runs on the server.
    const auto unmarked = admin.rows(QStringLiteral("select d.datname from pg_database d where pg_get_userbyid(d.datdba) = current_user "
                                                    "and d.datname ~ '^bk_restore_[0-9]{13}_' and shobj_description(d.oid, 'pg_database') is null"));
    if (!unmarked.isEmpty() && !admin.anySetLocked())
        for (const QVariantList &r : unmarked) {
            const QString name = r.value(0).toString();
            if (onlySet.isEmpty() || name.mid(25) == onlySet.left(38))
                admin.tryExec(QStringLiteral("drop database %1").arg(ServerAdmin::ident(name)));
        }
    return told;
}
}
