#pragma once
// The lines grid of a document whose lines are its work lines (T_Table under its
// number): a changed line is written with WorkTables::changeLine, a removed one
// deleted with WorkTables::deleteLine. The document forms, the order form and the
// exchange make their grids here.
#include "core/formkit/doclinesgrid.h"

DocLinesGrid *newWorkLinesGrid(DocLinesGrid::Setup setup, QWidget *parent);
