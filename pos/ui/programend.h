#pragma once
// How the counter ends at once (Esc in the login windows, a cancelled start-up):
// the customer display cleared, the cashier's marker freed, the connection closed,
// then the process ends. Tests replace the last step.
#include <functional>

namespace Pos {
void EndProgram();
// Replaces the ending of the process (tests); empty restores std::exit(0).
void setEndProgramHandler(std::function<void()> handler);
}
