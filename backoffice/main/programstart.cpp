#include "backoffice/main/programstart.h"
#include "backoffice/main/unit1.h"
#include "core/startup/dm.h"
#include "core/base/korvexhome.h"
#include "core/base/msg.h"
#include "core/platform/singleinstance.h"
#include "core/formkit/basedebug.h"
#include "core/formkit/msgbox.h"
#include "core/forms/widgetstartupui.h"
#include <QFont>
#include <memory>

namespace ProgramStart {
int run(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Korvex_CS"));
    QApplication::setApplicationDisplayName(QStringLiteral("Korvex 进销存管理系统"));
    MsgBox::install();
    TBaseDebug debugWindow(KorvexHome::path());

    SingleInstance instance(QStringLiteral("Korvex_CS"));
    if (!instance.tryAcquire()) {
        Msg::information(QStringLiteral("程序已经运行！"), QStringLiteral("提示信息"));
        return 0;
    }
    KorvexHome::copyTemplatesOnFirstStart();

    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(10);
    QApplication::setFont(font);
    auto form = std::make_unique<TForm1>();
    if (!form->FormCreate()) return 0;
    form->show();
    return app.exec();
}
}
