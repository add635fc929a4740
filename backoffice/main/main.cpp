// Korvex_CS: the back-office program.
#include "backoffice/main/kvapplication.h"
#include "backoffice/main/programstart.h"

int main(int argc, char **argv)
{
    KvApplication app(argc, argv);
    return ProgramStart::run(app);
}
