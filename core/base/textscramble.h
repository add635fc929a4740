#pragma once
// The keyed text scrambler both programs use for the card password in the settings
// (and for any other text that must be reversible with a key but not stored in
// clear). A scrambled text is upper-case hexadecimal: a random start byte, then one
// byte per byte of the text's UTF-8 form. The keys are settings (Sys_Setup.ini,
// section Scramble), so an installation can change them; their defaults read the
// values existing installations wrote.
#include <QString>

// Empty key: the default key of the settings.
QString ScrambleText(const QString &text, const QString &key);
// Throws std::invalid_argument when a pair of digits is not hexadecimal.
QString UnscrambleText(const QString &scrambled, const QString &key);

namespace ScrambleKeys {
// Key of the card password: Scramble/CardKey, default "qendur".
QString cardKey();
// Key used when a caller passes none: Scramble/DefaultKey, default "fenrow".
QString defaultKey();
}
