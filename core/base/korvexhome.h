#pragma once
// The data folder: settings files, the private database cluster, backups and the
// copies of the templates. $KORVEX_HOME, else /var/lib/korvex when run as root
// (the cluster then runs as the postgres account, which cannot enter root's home),
// else $XDG_DATA_HOME/korvex (~/.local/share/korvex).
#include <QString>

namespace KorvexHome {
QString path();                              // created on first use
QString filePath(const QString &name);       // path() + "/" + name
// The folder of the running program (report/ and BarCode/ lie beside it).
QString programDir();
// Copies report/ and BarCode/ from the program folder into the data folder when
// the data folder has no copy yet.
void copyTemplatesOnFirstStart();
}
