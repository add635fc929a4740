#include "core/formkit/basedebug.h"
#include "core/base/globals.h"
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QSlider>
#include <QVBoxLayout>

TDebuglog::TDebuglog(QWidget *container) : m_container(container) {}

int TDebuglog::addToContainer(const QString &line)
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(m_container)) {
        memo->appendPlainText(line);
        int index = memo->document()->blockCount() - 1;
        if (index + 1 >= LineLimit) memo->clear();
        return index;
    }
    if (auto *list = qobject_cast<QListWidget *>(m_container)) {
        list->addItem(line);
        int index = list->count() - 1;
        if (index + 1 >= LineLimit) list->clear();
        return index;
    }
    throw std::runtime_error(("默认容器错误:" + QString::fromLatin1(m_container ? m_container->metaObject()->className() : "nil")).toStdString());
}

int TDebuglog::Add(const QString &text)
{
    QString line = text;
    if (TimeStamp) line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u' ' + line;
    if (Separator) line += u'\n' + SeparatorText;
    int index = addToContainer(line);
    if (File) File->Write(line);
    if (OnLine) OnLine(line);
    return index;
}

TBaseDebug::TBaseDebug(const QString &saveFolder)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), m_folder(saveFolder)
{
    setObjectName(QStringLiteral("BaseDebug"));
    setWindowTitle(QStringLiteral("阿墩的Debug模块"));
    resize(430, 300);
    auto *lay = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    lay->addWidget(m_memo, 1);
    auto *box = new QGroupBox(QStringLiteral("透明度"), this);
    box->setFixedHeight(40);
    auto *boxLay = new QVBoxLayout(box);
    boxLay->setContentsMargins(4, 0, 4, 0);
    m_track = new QSlider(Qt::Horizontal, box);
    m_track->setRange(50, 255);
    m_track->setValue(200);
    m_track->setTickPosition(QSlider::NoTicks);
    boxLay->addWidget(m_track);
    lay->addWidget(box);
    m_log = std::make_unique<TDebuglog>(m_memo);
    m_log->TimeStamp = true;
    m_log->Separator = false;
    m_log->LineLimit = 10000;
    if (QApplication::primaryScreen()) move(QApplication::primaryScreen()->geometry().center() - rect().center());
    hide();
    // Program-wide hot keys: they work from whatever window has the focus.
    m_hotO = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_O), this);
    m_hotO->setContext(Qt::ApplicationShortcut);
    connect(m_hotO, &QShortcut::activated, this, &TBaseDebug::toggleVisible);
    m_hotP = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_P), this);
    m_hotP->setContext(Qt::ApplicationShortcut);
    connect(m_hotP, &QShortcut::activated, this, &TBaseDebug::toggleAutoSave);
    Log(QStringLiteral("程序启动..."));
    Log(QStringLiteral("程序标题(") + Globals::ApplicationTitle + u')');
    Log(QStringLiteral("程序名(") + QApplication::applicationFilePath() + u')');
}

TBaseDebug::~TBaseDebug()
{
    try {
        finish();
    } catch (...) {
    }
}

void TBaseDebug::Log(const QString &text)
{
    try {
        m_log->Add(text);
    } catch (const std::exception &e) {
        m_log->Add(QString::fromUtf8(e.what()));
    }
}

void TBaseDebug::setAutoSave(bool on)
{
    m_autoSave = on;
    Log(QStringLiteral("当前自动保存的状态改为： ") + (on ? QStringLiteral("True") : QStringLiteral("False")));
}

void TBaseDebug::toggleAutoSave() { setAutoSave(!m_autoSave); }

void TBaseDebug::toggleVisible()
{
    setVisible(!isVisible());
    if (QWidget *w = QApplication::activeWindow(); w && w != this) w->activateWindow();
}

void TBaseDebug::finish()
{
    if (m_finished) return;
    m_finished = true;
    Log(QStringLiteral("程序结束时间(") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u')');
    if (!m_autoSave) return;
    QString base = m_folder.isEmpty() ? QApplication::applicationDirPath() : m_folder;
    QString dir = base + QStringLiteral("/DebugLog");
    QFile f(dir + u'/' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("LogFile.log"));
    if (!QDir().mkpath(dir) || !f.open(QIODevice::WriteOnly)) throw std::runtime_error("保存Debug日志失败");
    f.write(m_memo->toPlainText().toUtf8());
    m_saved = f.fileName();
}
