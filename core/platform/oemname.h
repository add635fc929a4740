#pragma once
// The reseller name kept in a data file of the program folder.
#include <QString>

namespace DmServices {
// The reseller name from the data file "API_USB.DLL" of the program folder; empty
// when the file is missing or its check value does not match. A read error of an
// existing file throws std::runtime_error.
QString ReadOEMName();
QString ReadOEMName(const QString &path);
// Writes the reseller data file (used by the installer of a reseller build).
void WriteOEMName(const QString &path, const QString &name);
}
