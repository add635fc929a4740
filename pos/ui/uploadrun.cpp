#include "pos/ui/uploadrun.h"
#include "core/base/msg.h"
#include "pos/engine/localupload.h"
#include <QApplication>
#include <QProgressBar>
#include <QWidget>

namespace Pos {
bool RunUpload(QWidget *screen, QProgressBar *bar, const QString &number)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (screen) screen->setEnabled(false);
    const UploadResult r = UploadLocalData(number, [bar](int p) {
        if (bar) bar->setValue(p);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (screen) screen->setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (!r.ok) Msg::information(r.message);
    return r.ok;
}
}
