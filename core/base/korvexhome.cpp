#include "core/base/korvexhome.h"
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <unistd.h>

namespace KorvexHome {
QString path()
{
    QString p = qEnvironmentVariable("KORVEX_HOME");
    if (p.isEmpty()) {
        if (geteuid() == 0) {
            p = QStringLiteral("/var/lib/korvex");
        } else {
            QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
            if (xdg.isEmpty()) xdg = QDir::homePath() + QStringLiteral("/.local/share");
            p = xdg + QStringLiteral("/korvex");
        }
    }
    QDir().mkpath(p);
    return QDir(p).absolutePath();
}

QString filePath(const QString &name) { return path() + u'/' + name; }

QString programDir()
{
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString resourceDir()
{
    const QString here = programDir();
    if (QDir(here + QStringLiteral("/report")).exists()) return here;
#ifdef KORVEX_RELATIVE_DATA_DIR
    // where the package puts them, relative to the installed program
    const QString installed = QDir::cleanPath(here + u'/' + QStringLiteral(KORVEX_RELATIVE_DATA_DIR));
    if (QDir(installed + QStringLiteral("/report")).exists()) return installed;
#endif
    return here;
}

static void copyTree(const QString &from, const QString &to)
{
    QDir src(from);
    if (!src.exists()) return;
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString f = it.next();
        QString target = to + u'/' + src.relativeFilePath(f);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::exists(target)) QFile::copy(f, target);
    }
}

void copyTemplatesOnFirstStart()
{
    for (const char *name : {"report", "BarCode"}) {
        QString target = filePath(QLatin1String(name));
        if (!QDir(target).exists()) copyTree(resourceDir() + u'/' + QLatin1String(name), target);
    }
}
}
