#include "core/platform/singleinstance.h"
#include "core/base/korvexhome.h"

SingleInstance::SingleInstance(const QString &programName)
    : m_lock(std::make_unique<QLockFile>(KorvexHome::filePath(programName + QStringLiteral(".lock"))))
{
    m_lock->setStaleLockTime(0); // held for the whole run; staleness is judged by the holder's pid
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire()
{
    // A lock whose holder process is gone (killed, machine reset) counts as stale
    // and is taken over by tryLock itself.
    return m_lock->tryLock(0);
}
