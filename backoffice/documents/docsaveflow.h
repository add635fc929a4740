#pragma once
// The save flow of a document form, in this order:
//   checks -> questions -> one engine call -> print after the commit -> next sheet.
// It stops at the first check that fails (its text shown, its field focused) or
// question answered no, so nothing is written before every question is answered
// and no question waits while a transaction holds locks; after the engine call only
// the print (a failure reported, the document stays saved), the side's after-work and
// the next sheet run.
//
// A side supplies the steps (Steps); any may be left empty:
//   check    the first missing or refused input: its text and the field to focus
//   ask      every question before the engine call (false: stop, nothing written);
//            a side whose questions ride on the engine call leaves it empty and asks
//            in save, after a call that came back without writing anything
//   save     the one engine call (post or hold); returns the saved number, or none
//            when the operator stopped at a question the posting came back with
//            (nothing written); throws Refusal or DbError
//   form, shown   the form and how a failure of ask or save is shown (FormGuard);
//            any other exception they throw is shown as a server error is
//   failed   work after a failure was shown (the lines read again)
//   print    prints the saved number (only called when the side wants a print)
//   after    work after the commit (labels, messages)
//   next     the next sheet
#include "core/formkit/formguard.h"
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace DocSaveFlow {
struct Missing {
    QString text;
    QWidget *field = nullptr;
};
struct Steps {
    std::function<Missing()> check;
    std::function<bool()> ask;
    std::function<std::optional<QString>()> save;
    QWidget *form = nullptr;
    FormGuard::Options shown;
    std::function<void()> failed;
    std::function<void(const QString &number)> print;
    std::function<void(const QString &number)> after;
    std::function<void()> next;
};
// Runs the steps; true when the engine call succeeded.
bool run(const Steps &steps);
// Only the checks: false (the text shown, the field focused) when one fails.
bool check(const std::function<Missing()> &check);
}
