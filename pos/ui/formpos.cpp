#include "pos/ui/formpos.h"
#include "core/base/inifile.h"
#include "core/base/korvexhome.h"
#include <QFileInfo>
#include <QWidget>

namespace Pos {
void LoadFormPos(QWidget *w)
{
    const QString file = KorvexHome::filePath(QStringLiteral("KvConfig.ini"));
    if (!QFileInfo::exists(file)) return;
    IniFile ini(file);
    const QString s = w->objectName();
    const int left = ini.ReadInteger(s, QStringLiteral("Left"), -1), top = ini.ReadInteger(s, QStringLiteral("Top"), -1);
    if (left != -1 && top != -1) {
        w->setWindowState(Qt::WindowNoState);
        w->move(left, top);
    }
    const int height = ini.ReadInteger(s, QStringLiteral("Height"), -1), width = ini.ReadInteger(s, QStringLiteral("Width"), -1);
    if (height != -1 && width != -1) w->resize(width, height);
}
}
