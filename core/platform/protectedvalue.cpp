#include "core/platform/protectedvalue.h"
#include "core/base/korvexhome.h"
#include <QByteArray>
#include <QFile>
#include <QLockFile>
#include <sodium.h>
#include <stdexcept>
#include <sys/stat.h>

namespace {
const QLatin1String kPrefix("enc:");

QByteArray loadOrCreateKey()
{
    if (sodium_init() < 0) throw std::runtime_error("libsodium init failed");
    QString path = ProtectedValue::keyFilePath();
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.tryLock(5000);
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        QByteArray key = f.readAll();
        if (key.size() == crypto_secretbox_KEYBYTES) return key;
        f.close();
    }
    QByteArray key(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    mode_t old = umask(077);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(key);
        f.close();
    }
    umask(old);
    ::chmod(QFile::encodeName(path).constData(), 0600);
    return key;
}
}

namespace ProtectedValue {
QString keyFilePath() { return KorvexHome::filePath(QStringLiteral("korvex.key")); }

QString protect(const QString &plain)
{
    QByteArray key = loadOrCreateKey();
    QByteArray msg = plain.toUtf8();
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + msg.size(), '\0');
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    randombytes_buf(o, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(o + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(msg.constData()),
                          msg.size(), o, reinterpret_cast<const unsigned char *>(key.constData()));
    return kPrefix + QString::fromLatin1(out.toBase64());
}

static bool tryUnseal(const QString &stored, QString *plain)
{
    if (!stored.startsWith(kPrefix)) return false;
    QByteArray raw = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    if (raw.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return false;
    QByteArray key = loadOrCreateKey();
    QByteArray msg(raw.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    const auto *r = reinterpret_cast<const unsigned char *>(raw.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(msg.data()), r + crypto_secretbox_NONCEBYTES,
                                   raw.size() - crypto_secretbox_NONCEBYTES, r,
                                   reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        return false;
    if (plain) *plain = QString::fromUtf8(msg);
    return true;
}

QString unprotect(const QString &stored)
{
    QString plain;
    return tryUnseal(stored, &plain) ? plain : stored;
}

bool isProtected(const QString &stored) { return tryUnseal(stored, nullptr); }
}
