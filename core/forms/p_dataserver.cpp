#include "core/forms/p_dataserver.h"
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include "core/platform/dataserver.h"
#include <QtConcurrent>

TF_DataServer::TF_DataServer(std::function<void()> work, QWidget *parent) : QDialog(parent), m_work(std::move(work))
{
    setObjectName(QStringLiteral("F_DataServer"));
    setWindowTitle(QStringLiteral("正在启动数据服务...."));
    auto *lay = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("正在启动数据服务，请稍等...."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(20);
    ProgressBar1->setTextVisible(false);
    Button1 = new QPushButton(QStringLiteral("退出"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    lay->addWidget(Label1);
    lay->addWidget(ProgressBar1);
    lay->addWidget(Button1, 0, Qt::AlignRight);
    resize(360, 120);
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TF_DataServer::Timer1Timer);
    connect(Button1, &QPushButton::clicked, this, &TF_DataServer::Button1Click);
    connect(&m_watcher, &QFutureWatcher<QString>::finished, this, [this] {
        m_error = m_watcher.result();
        Timer1->stop();
        accept();
    });
}

void TF_DataServer::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_started) {
        m_started = true;
        // The worker keeps the failure's own text: an exception carried across the
        // thread by the future would arrive as a bare "std::exception".
        auto work = m_work;
        m_watcher.setFuture(QtConcurrent::run([work]() -> QString {
            try {
                work();
            } catch (const DataServerError &e) {
                return e.message();
            } catch (const std::exception &e) {
                return QString::fromUtf8(e.what());
            } catch (...) {
                return QStringLiteral("启动数据库服务时发生未知错误。");
            }
            return {};
        }));
        Timer1->start();
    }
}

void TF_DataServer::Timer1Timer()
{
    if (ProgressBar1->value() >= 100) ProgressBar1->setValue(0);
    ProgressBar1->setValue(ProgressBar1->value() + 5);
}

void TF_DataServer::Button1Click() { reject(); }
