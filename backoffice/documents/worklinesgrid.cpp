#include "backoffice/documents/worklinesgrid.h"
#include "backoffice/documents/engine/worktables.h"

DocLinesGrid *newWorkLinesGrid(DocLinesGrid::Setup setup, QWidget *parent)
{
    setup.store = [](const DocLines::Line &l) { WorkTables::changeLine(l); };
    setup.drop = [](int autoId) { WorkTables::deleteLine(autoId); };
    return new DocLinesGrid(setup, parent);
}
