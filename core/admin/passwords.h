#pragma once
// Password records of operators and members (Users.U_Pass, Member.M_Pass).
//
// A record is empty (no password) or an Argon2id hash string made by libsodium
// ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"), which carries its own random salt
// and work factor. Anything else is a password kept in plain text by an older
// database: it is still accepted and should be replaced by its record after a
// successful check.
#include <QString>

namespace Passwords {
// The record to store for a typed password; empty for an empty password.
// Throws std::runtime_error when the hash cannot be made (out of memory).
QString MakeRecord(const QString &plain);
// True when `stored` is a hash record (as opposed to empty or a plain old value).
bool IsRecord(const QString &stored);

enum class Check { Refused, Accepted, AcceptedPlain };
// Verifies the password exactly as typed against the stored value. AcceptedPlain
// means the stored value was an old plain password: the caller replaces it by
// MakeRecord(typed).
Check Verify(const QString &typed, const QString &stored);
inline bool Matches(const QString &typed, const QString &stored) { return Verify(typed, stored) != Check::Refused; }
}
