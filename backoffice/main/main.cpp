// Korvex_CS: the back-office program.
#include "backoffice/main/programstart.h"
#include "core/formkit/guardedapplication.h"

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    return ProgramStart::run(app);
}
