#pragma once
// The progress window of a long operation (backup, restore, initialisation,
// upgrade): a bar with a text over the window that started it. Its progress()
// callback may be called from code that keeps the event loop running or from a
// plain loop; either way the screen keeps repainting.
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

class LongWork {
public:
    LongWork(QWidget *parent, const QString &title);
    ~LongWork();
    // percent 0..100, or -1 while unknown (a moving bar).
    void progress(int percent, const QString &text);
    std::function<void(int, const QString &)> callback();
private:
    std::unique_ptr<QProgressDialog> m_dlg;
};
