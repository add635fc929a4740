#include "core/platform/processes.h"
#include <QDeadlineTimer>
#include <QThread>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace DmServices {

void TerminateApp(qint64 pid, int waitMs)
{
    if (pid <= 0 || pid == qint64(::getpid())) return;
    if (::kill(pid_t(pid), SIGTERM) != 0) return;
    QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        if (::kill(pid_t(pid), 0) != 0) return;
        QThread::msleep(20);
    }
    ::kill(pid_t(pid), SIGKILL);
}
}
