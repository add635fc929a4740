// Window placement from KvConfig.ini: Left and Top move only together, Height and
// Width size only together; no file, no change.
#include "core/base/inifile.h"
#include "core/base/korvexhome.h"
#include "pos/engine/pos_dm.h"
#include "pos/ui/formpos.h"
#include "tests/support/testsupport.h"
#include <QWidget>

namespace {
class FormPos : public TestSupport::HomeTest {};
}

TEST_F(FormPos, PlacementKeys)
{
    struct Case { const char *keys; QRect expected; };
    const Case cases[] = {
        {"", QRect(10, 20, 300, 200)},                                 // no file
        {"Left=100", QRect(10, 20, 300, 200)},                         // Left alone keeps the place
        {"Left=100;Top=50", QRect(100, 50, 300, 200)},
        {"Height=400;Width=500", QRect(10, 20, 500, 400)},
        {"Left=1;Top=2;Height=3;Width=4", QRect(1, 2, 4, 3)},
    };
    const QString file = KorvexHome::filePath(QStringLiteral("KvConfig.ini"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        QFile::remove(file);
        if (*c.keys) {
            IniFile ini(file);
            for (const QString &kv : QString::fromLatin1(c.keys).split(u';'))
                ini.WriteString(QStringLiteral("F_Login"), kv.section(u'=', 0, 0), kv.section(u'=', 1));
        }
        QWidget w;
        w.setObjectName(QStringLiteral("F_Login"));
        w.setGeometry(10, 20, 300, 200);
        Pos::LoadFormPos(&w);
        EXPECT_EQ(QRect(w.pos(), w.size()), c.expected);
    }
    EXPECT_EQ(Pos::TDM::PadSpaces(-3), QString());
    EXPECT_EQ(Pos::TDM::PadSpaces(2), QStringLiteral("  "));
}
