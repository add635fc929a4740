#include "core/admin/passwords.h"
#include <QByteArray>
#include <sodium.h>
#include <stdexcept>

namespace Passwords {
namespace {
void initSodium()
{
    if (sodium_init() < 0) throw std::runtime_error("libsodium init failed");
}
const char kPrefix[] = "$argon2id$";
}

QString MakeRecord(const QString &plain)
{
    if (plain.isEmpty()) return {};
    initSodium();
    const QByteArray pw = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("password hashing failed (out of memory)");
    return QString::fromLatin1(out);
}

bool IsRecord(const QString &stored) { return stored.startsWith(QLatin1String(kPrefix)); }

Check Verify(const QString &typed, const QString &stored)
{
    if (stored.isEmpty()) return typed.isEmpty() ? Check::Accepted : Check::Refused;
    initSodium();
    const QByteArray pw = typed.toUtf8();
    if (IsRecord(stored)) {
        const QByteArray rec = stored.toLatin1();
        return crypto_pwhash_str_verify(rec.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0
                   ? Check::Accepted
                   : Check::Refused;
    }
    // An old plain value: compare digests of equal length in constant time, so
    // neither the content nor the length of the stored password leaks by timing.
    const QByteArray old = stored.toUtf8();
    unsigned char a[crypto_generichash_BYTES], b[crypto_generichash_BYTES];
    crypto_generichash(a, sizeof a, reinterpret_cast<const unsigned char *>(pw.constData()), size_t(pw.size()), nullptr, 0);
    crypto_generichash(b, sizeof b, reinterpret_cast<const unsigned char *>(old.constData()), size_t(old.size()), nullptr, 0);
    return sodium_memcmp(a, b, sizeof a) == 0 ? Check::AcceptedPlain : Check::Refused;
}
}
