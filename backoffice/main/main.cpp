// Korvex_CS: the back-office program.
#include "backoffice/main/programstart.h"
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return ProgramStart::run(app);
}
