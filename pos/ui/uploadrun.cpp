#include "pos/ui/uploadrun.h"
#include "core/base/msg.h"
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

namespace Pos {
namespace {
// The notice over the sale screen while every pending receipt goes up.
class UploadNotice : public QFrame {
public:
    // A window of its own (the screen below is disabled meanwhile), on top.
    explicit UploadNotice(QWidget *over) : QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setObjectName(QStringLiteral("PanelUpload"));
        setFrameShape(QFrame::Box);
        setAttribute(Qt::WA_ShowWithoutActivating);
        auto *v = new QVBoxLayout(this);
        v->setContentsMargins(24, 18, 24, 18);
        auto *label = new QLabel(QStringLiteral("正在上传本地数据......"), this);
        label->setObjectName(QStringLiteral("LabelUpload"));
        label->setAlignment(Qt::AlignCenter);
        v->addWidget(label);
        bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("ProgressUpload"));
        bar->setRange(0, 100);
        bar->setValue(0);
        v->addWidget(bar);
        setFixedWidth(360);
        adjustSize();
        // centred on the sale screen (the top window under the dialog that asked)
        QWidget *screen = over ? over->window() : nullptr;
        while (screen && screen->parentWidget()) screen = screen->parentWidget()->window();
        const QRect area = screen ? screen->frameGeometry() : QRect();
        if (area.isValid()) move(area.center() - rect().center());
    }
    QProgressBar *bar;
};
} // namespace

UploadResult RunUpload(QWidget *screen, const QString &number)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // the key that started it keeps the focus afterwards (disabling moves it away)
    const QPointer<QWidget> had = screen ? screen->focusWidget() : nullptr;
    if (screen) screen->setEnabled(false);
    std::unique_ptr<UploadNotice> notice;
    if (number.isEmpty()) {
        notice = std::make_unique<UploadNotice>(screen);
        notice->show();
        notice->raise();
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const UploadResult r = UploadLocalData(number, [&notice](int p) {
        if (notice) notice->bar->setValue(p);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    notice.reset();
    if (screen) screen->setEnabled(true);
    if (had) had->setFocus();
    QApplication::restoreOverrideCursor();
    if (!r.ok) {
        Msg::information(r.message);
        Msg::information(QStringLiteral("上传本地数据出错，请检查服务器是否正确！"));
    } else if (r.connectionLost) {
        Msg::information(QStringLiteral("上传本地数据出错，请检查服务器是否正确！\n") + UploadSummary(r));
    } else {
        Msg::information(QStringLiteral("上传本地数据完成！\n") + UploadSummary(r));
    }
    return r;
}
}
