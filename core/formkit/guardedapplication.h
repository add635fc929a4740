#pragma once
// The application object of both programs: an exception that an event handler lets
// through (a statement the server refused, a lost connection) is shown in an error box
// instead of ending the program, and the event counts as not handled. What the work
// had open is rolled back before the throw reaches here; the screen stays as it was.
#include <QApplication>
#include <exception>
#include <stdexcept>

class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
    // Delivers `event` as QApplication does and shows whatever it throws.
    static bool deliver(QApplication *app, QObject *receiver, QEvent *event);
    // The error box of a failure that reached the message loop: the server's text of a
    // statement, else the failure's own text, under the program's title.
    static void showUncaught(const std::exception &e);
};
