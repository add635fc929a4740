#pragma once
// The back office's application object: every exception that reaches the message
// loop is shown by the main window's exception handler instead of ending the program.
#include <QApplication>

class KvApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};
