// KVCs_POS: the counter program.
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/formkit/guardedapplication.h"
#include "core/formkit/modal.h"
#include "core/formkit/msgbox.h"
#include "core/platform/singleinstance.h"
#include "pos/engine/pos_dm.h"
#include "pos/ui/installdevices.h"
#include "pos/ui/p_dl_zt.h"
#include "pos/ui/unit1.h"
#include <QApplication>
#include <QFont>
#include <QLocale>

int main(int argc, char **argv)
{
    // a failure no form catches is shown, and the sale on the screen goes on
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KVCs_POS"));
    Globals::ApplicationTitle = QStringLiteral("前台销售");
    MsgBox::install();
    SingleInstance instance(QStringLiteral("KVCs_POS"));
    if (!instance.tryAcquire()) {
        Msg::information(QStringLiteral("程序已经运行！"), QStringLiteral("提示信息"));
        return 0;
    }
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPointSize(10);
    QApplication::setFont(font);

    Pos::TDM dm;
    Pos::InstallDevices(dm);
    Pos::TForm1 form;
    {
        Pos::TF_dl_zt wizard;
        if (Modal::exec(&wizard) != QDialog::Accepted) {
            dm.Shutdown();
            return 0;
        }
    }
    form.ShowLoginState();
    form.StartSale();
    // the borderless counter fills the screen; with a normal border ([POS] ms = 0) it
    // is a maximised window
    if (form.windowFlags() & Qt::FramelessWindowHint) form.showFullScreen();
    else form.showMaximized();
    return app.exec();
}
