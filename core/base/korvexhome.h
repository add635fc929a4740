#pragma once
// The data folder: settings files, the private database cluster, backups and the
// copies of the templates. $KORVEX_HOME, else /var/lib/korvex when run as root
// (the cluster then runs as the postgres account, which cannot enter root's home),
// else $XDG_DATA_HOME/korvex (~/.local/share/korvex).
#include <QString>

namespace KorvexHome {
QString path();                              // created on first use
QString filePath(const QString &name);       // path() + "/" + name
// The folder of the running program (the other program of the pair lies beside it).
QString programDir();
// The folder of the files installed with the programs (report/, BarCode/, the
// help): beside the program in a build tree, share/korvex of the installation when
// the programs are installed from the package (/usr/lib/korvex -> /usr/share/korvex).
QString resourceDir();
// Copies report/ and BarCode/ from the resource folder into the data folder when
// the data folder has no copy yet.
void copyTemplatesOnFirstStart();
}
