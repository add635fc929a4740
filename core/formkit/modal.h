#pragma once
// Every modal dialog of both programs runs through Modal::exec, so tests can answer
// it (fill the fields, press OK) instead of a person; an unanswered dialog in a test
// fails the test instead of hanging.
#include <QDialog>
#include <functional>

namespace Modal {
using Handler = std::function<int(QDialog *)>;
// Runs the dialog modally (or hands it to the installed handler) and returns its result.
int exec(QDialog *dialog);
// Installs a handler that answers every dialog (tests); an empty handler restores exec().
void setHandler(Handler handler);
}
