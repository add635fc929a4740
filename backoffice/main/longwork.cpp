#include "backoffice/main/longwork.h"
#include <QApplication>
#include <QProgressDialog>

LongWork::LongWork(QWidget *parent, const QString &title) : m_dlg(std::make_unique<QProgressDialog>(parent))
{
    m_dlg->setObjectName(QStringLiteral("LongWork"));
    m_dlg->setWindowTitle(title);
    m_dlg->setCancelButton(nullptr);
    m_dlg->setWindowModality(Qt::WindowModal);
    m_dlg->setMinimumDuration(0);
    m_dlg->setAutoClose(false);
    m_dlg->setAutoReset(false);
    m_dlg->setMinimumWidth(380);
    m_dlg->setRange(0, 0);
    m_dlg->setLabelText(title);
    m_dlg->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

LongWork::~LongWork() { m_dlg->hide(); }

void LongWork::progress(int percent, const QString &text)
{
    if (percent < 0) m_dlg->setRange(0, 0);
    else {
        m_dlg->setRange(0, 100);
        m_dlg->setValue(qBound(0, percent, 100));
    }
    if (!text.isEmpty()) m_dlg->setLabelText(text);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::function<void(int, const QString &)> LongWork::callback()
{
    return [this](int p, const QString &t) { progress(p, t); };
}
