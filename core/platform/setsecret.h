#pragma once
// Secrets that every workstation and counter of an account set reads (the SMS account
// password in SMS_SYS.SMS_Pass) are sealed with libsodium's secretbox under a key kept
// in the account-set catalogue (table KvSetKey, made on first use), outside the
// account set: the set's backups, which may be mailed out, and a select on the set
// never show the secret readable, and every program that reaches the set reaches its
// catalogue too. Never sealed with one machine's korvex.key, never written to files or
// logs.
//
// Stored forms read by unseal():
//   "kvset:" + base64(nonce | box)  sealed with the catalogue's key;
//   "enc:" + ...                    sealed with this machine's key (the counter's
//                                   local copy of the settings, ProtectedValue);
//   anything else                   a value written before sealing, taken as it is.
// A sealed value that does not open (a backup restored under another catalogue, or a
// local copy of another machine) reads as empty: the account is logged in again rather
// than with a wrong password.
#include "core/db/dbconnection.h"
#include <QString>

namespace SetSecret {
// Seals `plain` under the catalogue's key (made on first use). An empty text stays
// empty. Throws DbError when the catalogue cannot be read.
QString seal(const QString &plain, const QString &catalogueConn = DbConnection::catalogueConnectionName());
// The plain text of a stored value (see above); never throws.
QString unseal(const QString &stored, const QString &catalogueConn = DbConnection::catalogueConnectionName());
// True when the value is sealed under a catalogue key ("kvset:").
bool isSealed(const QString &stored);

// The SMS password of the account set on `conn`: a value still stored in clear is
// sealed in place (the schema upgrade's pass at every login). Never throws.
void sealStoredSmsPassword(const QString &conn = DbConnection::mainConnectionName(),
                           const QString &catalogueConn = DbConnection::catalogueConnectionName());
}
