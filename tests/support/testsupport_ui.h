#pragma once
// The widget part of the test support: scripted answers for modal dialogs. Tests of
// forms link korvex_test_support_ui, whose main() runs a QApplication.
#include "tests/support/testsupport.h"
#include <QDialog>

namespace TestSupport {
// Called once by main(): every test then starts with an empty dialog script, and a
// dialog nobody answered fails the test instead of waiting for a person.
void installDialogScripts();

// ---- scripted modal dialogs
// Queues the handler for the next modal dialog; it fills the dialog and returns its
// result (QDialog::Accepted / Rejected). An unanswered dialog fails the test.
void answerNextDialog(std::function<int(QDialog *)> handler);
template <typename T> void answerNextDialogOf(std::function<int(T *)> handler)
{
    answerNextDialog([handler](QDialog *d) -> int {
        T *t = qobject_cast<T *>(d);
        if (!t) {
            ADD_FAILURE() << "expected dialog " << T::staticMetaObject.className() << " but got " << d->metaObject()->className();
            return QDialog::Rejected;
        }
        return handler(t);
    });
}
}
