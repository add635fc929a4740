#pragma once
// Ending another program of the shop (the outside upload program).
#include <QtGlobal>

namespace DmServices {
// Ends another program: asks it to stop, waits up to `waitMs`, then kills it.
// Does nothing for the program's own process.
void TerminateApp(qint64 pid, int waitMs);
}
