#pragma once
// How the counter shows what went wrong, through the form kit's guard (FormGuard):
//  - failure(caption): a save, hold or take-over that did not happen, whatever stopped
//    it (a refusal, the server, the offline file), in an error box under its caption
//    ("保存失败", "挂单失败", "取单失败");
//  - ringing(widget): what the sale refused while goods are rung up reads as
//    information with the focus on `widget` (the entry, the list of hits), unless the
//    refusal names a field of its own; any other failure as an error under "保存失败".
#include "core/formkit/formguard.h"

namespace CounterGuard {
inline FormGuard::Options failure(const QString &caption)
{
    return {.errorCaption = caption, .refusalCaption = caption, .refusalIcon = Msg::Icon::Error, .anyFailure = true};
}

inline FormGuard::Options ringing(QWidget *focus)
{
    return {.errorCaption = QStringLiteral("保存失败"), .refusalFocus = focus, .anyFailure = true};
}
}
