#pragma once
// Every message box of both programs goes through Msg, so tests can script the
// answers and see what was shown. The widget backend is installed by the programs
// (core/ui); without one, messages go to standard error and questions answer with
// their default button.
#include <QString>
#include <functional>

namespace Msg {
enum class Icon { Information, Warning, Error, Question };
enum Button { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct Request {
    Icon icon = Icon::Information;
    QString caption;
    QString text;
    bool question = false;   // Yes/No (or Yes/No/Cancel when withCancel)
    bool withCancel = false;
    int defaultButton = Ok;
};
using Backend = std::function<int(const Request &)>;
void setBackend(Backend backend);
int show(const Request &r);

// "系统信息" boxes for results and errors, "系统提示" questions with No as default.
void information(const QString &text, const QString &caption = QStringLiteral("系统信息"));
void warning(const QString &text, const QString &caption = QStringLiteral("系统信息"));
void error(const QString &text, const QString &caption = QStringLiteral("系统信息"));
// True when the user answers Yes.
bool question(const QString &text, const QString &caption = QStringLiteral("系统提示"), bool defaultYes = false);
// Yes, No or Cancel.
int questionWithCancel(const QString &text, const QString &caption = QStringLiteral("系统提示"), int defaultButton = No);
}
