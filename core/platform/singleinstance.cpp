#include "core/platform/singleinstance.h"
#include "core/korvexhome.h"

SingleInstance::SingleInstance(const QString &programName)
    : m_lock(std::make_unique<QLockFile>(KorvexHome::filePath(programName + QStringLiteral(".lock"))))
{
    m_lock->setStaleLockTime(0); // held for the whole run; staleness is judged by the holder's pid
}

bool SingleInstance::tryAcquire()
{
    if (m_lock->tryLock(0)) return true;
    if (m_lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host, app;
        // a lock whose process is gone is removed and taken
        if (m_lock->getLockInfo(&pid, &host, &app) && m_lock->removeStaleLockFile()) return m_lock->tryLock(0);
    }
    return false;
}
