#pragma once
// Secrets kept in settings files (the database password, the mailbox password, the
// SMS account password) are stored sealed with libsodium's secretbox under a key
// held in "korvex.key" (mode 0600) in the data folder. A value that does not unseal
// is taken as plain text, so files written before still work.
#include <QString>

namespace ProtectedValue {
QString protect(const QString &plain);          // "enc:" + base64(nonce | box)
QString unprotect(const QString &stored);        // plain text of a sealed value, or the value itself
bool isProtected(const QString &stored);         // true when it unseals with this installation's key
QString keyFilePath();
}
