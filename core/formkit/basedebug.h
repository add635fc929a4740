#pragma once
// The hidden diagnostic window of both programs: it records the program's start and
// end; Alt+O shows or hides it, Alt+P switches saving its lines to DebugLog/ at exit.
#include "core/base/debuglogfile.h"
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QPlainTextEdit;
class QListWidget;
class QSlider;
class QShortcut;

class TDebuglog {
public:
    explicit TDebuglog(QWidget *container);
    int LineLimit = 3000;
    bool TimeStamp = true;
    bool Separator = true;
    QString SeparatorText = QString(63, u'=');
    TDebugLogFile *File = nullptr;
    std::function<void(const QString &)> OnLine;
    // Adds one line; returns its index. Throws std::runtime_error for a container
    // that is neither a memo nor a list box.
    int Add(const QString &text);
private:
    virtual int addToContainer(const QString &line);
    QWidget *m_container;
};

class TBaseDebug : public QWidget {
    Q_OBJECT
public:
    // `saveFolder` is where DebugLog/ is made (the program folder by default).
    explicit TBaseDebug(const QString &saveFolder = {});
    ~TBaseDebug() override;
    void Log(const QString &text);
    bool autoSave() const { return m_autoSave; }
    void setAutoSave(bool on);
    QPlainTextEdit *memo() const { return m_memo; }
    QString lastSavedFile() const { return m_saved; }
    // The end-of-run work (logs the end line, saves when switched on); the
    // destructor calls it once.
    void finish();
public slots:
    void toggleVisible();
    void toggleAutoSave();
private:
    QPlainTextEdit *m_memo;
    QSlider *m_track;
    std::unique_ptr<TDebuglog> m_log;
    QShortcut *m_hotO = nullptr, *m_hotP = nullptr;
    QString m_folder, m_saved;
    bool m_autoSave = false, m_finished = false;
};
