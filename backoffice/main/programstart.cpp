#include "backoffice/main/programstart.h"
#include "backoffice/main/unit1.h"
#include "core/startup/dm.h"
#include "core/base/globals.h"
#include "core/base/korvexhome.h"
#include "core/base/msg.h"
#include "core/platform/singleinstance.h"
#include "core/formkit/basedebug.h"
#include "core/formkit/msgbox.h"
#include "core/formkit/refusedkeys.h"
#include "core/forms/widgetstartupui.h"
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace ProgramStart {
void applyChineseLocale(QApplication &app)
{
    // Dates, numbers and Qt's own dialogs (print, page setup, files, the calendar,
    // the text-field menu) in Simplified Chinese whatever the machine's LANG.
    const QLocale zh(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    QLocale::setDefault(zh);
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogue : {"qtbase", "qt"}) {
        auto *t = new QTranslator(&app);
        if (t->load(zh, QLatin1String(catalogue), QStringLiteral("_"), dir)) {
            app.installTranslator(t);
            break;
        }
        delete t;
    }
}

int run(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Korvex_CS"));
    Globals::ApplicationTitle = QStringLiteral("Korvex 进销存管理系统");
    MsgBox::install();
    RefusedKeys::install();
    TBaseDebug debugWindow(KorvexHome::path());

    SingleInstance instance(QStringLiteral("Korvex_CS"));
    if (!instance.tryAcquire()) {
        Msg::information(QStringLiteral("程序已经运行！"), QStringLiteral("提示信息"));
        return 0;
    }
    KorvexHome::copyTemplatesOnFirstStart();

    applyChineseLocale(app);
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(10);
    QApplication::setFont(font);
    auto form = std::make_unique<TForm1>();
    if (!form->FormCreate()) return 0;
    form->ShowAsLastTime();
    return app.exec();
}
}
