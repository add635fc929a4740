#pragma once
// A key that a number field's validator refuses is never dropped without a word: the
// field beeps and shows, beside itself, why the character did not go in ("1e12" in a
// price field shows the notice at the "e" instead of silently becoming "112").
// Installed once on the application by both programs (and by the form tests).
#include <QString>

class QLineEdit;

namespace RefusedKeys {
void install();
// The notice for `typed` refused in `edit`, or empty when the validator takes it.
QString notice(QLineEdit *edit, const QString &typed);
// The last notice shown (for the tests: a tool tip cannot be read back offscreen).
QString lastNotice();
}
