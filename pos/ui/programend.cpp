#include "pos/ui/programend.h"
#include "pos/engine/pos_dm.h"
#include <cstdlib>

namespace Pos {
namespace {
std::function<void()> g_end;
}

void setEndProgramHandler(std::function<void()> handler) { g_end = std::move(handler); }

void EndProgram()
{
    if (DM()) DM()->Shutdown();
    if (g_end) g_end();
    else std::exit(0);
}
}
