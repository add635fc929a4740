#include "core/platform/setsecret.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/platform/protectedvalue.h"
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <sodium.h>
#include <stdexcept>

namespace SetSecret {
namespace {
const QLatin1String kPrefix("kvset:");

// The catalogue a connection stands for: its server and database.
QString catalogueIdentity(const QString &conn)
{
    const QSqlDatabase db = QSqlDatabase::database(conn, false);
    return db.hostName() + u':' + QString::number(db.port()) + u'/' + db.databaseName();
}

QMutex g_lock;
QHash<QString, QByteArray> g_keys; // catalogue identity -> key

// The catalogue's key, made on first use. Two programs making it at the same time
// keep the one written first.
QByteArray catalogueKey(const QString &conn)
{
    if (sodium_init() < 0) throw std::runtime_error("libsodium init failed");
    const QString id = catalogueIdentity(conn);
    QMutexLocker locker(&g_lock);
    if (const auto it = g_keys.constFind(id); it != g_keys.constEnd()) return *it;
    DMx::ExeSQL(QStringLiteral("create table if not exists KvSetKey (id int primary key, k text not null)"), {}, conn);
    QByteArray fresh(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(fresh.data()));
    DMx::ExeSQL(QStringLiteral("insert into KvSetKey (id, k) values (1, :v0) on conflict (id) do nothing"),
                {QString::fromLatin1(fresh.toBase64())}, conn);
    sodium_memzero(fresh.data(), size_t(fresh.size()));
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select k from KvSetKey where id = 1"));
    const QByteArray key = QByteArray::fromBase64(q.Fields(0).AsString().toLatin1());
    if (key.size() != int(crypto_secretbox_KEYBYTES)) throw DbError(QStringLiteral("账套密钥已损坏"));
    g_keys.insert(id, key);
    return key;
}
} // namespace

bool isSealed(const QString &stored) { return stored.startsWith(kPrefix); }

QString seal(const QString &plain, const QString &catalogueConn)
{
    if (plain.isEmpty()) return {};
    const QByteArray key = catalogueKey(catalogueConn);
    const QByteArray msg = plain.toUtf8();
    QByteArray out(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + msg.size(), '\0');
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    randombytes_buf(o, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(o + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(msg.constData()),
                          size_t(msg.size()), o, reinterpret_cast<const unsigned char *>(key.constData()));
    return kPrefix + QString::fromLatin1(out.toBase64());
}

QString unseal(const QString &stored, const QString &catalogueConn)
{
    if (ProtectedValue::isProtected(stored)) return ProtectedValue::unprotect(stored);
    if (stored.startsWith(QLatin1String("enc:"))) return {}; // another machine's key
    if (!isSealed(stored)) return stored;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    if (raw.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return {};
    QByteArray key;
    try {
        key = catalogueKey(catalogueConn);
    } catch (const std::exception &) {
        return {};
    }
    QByteArray msg(raw.size() - int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES), '\0');
    const auto *r = reinterpret_cast<const unsigned char *>(raw.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(msg.data()), r + crypto_secretbox_NONCEBYTES,
                                   size_t(raw.size()) - crypto_secretbox_NONCEBYTES, r,
                                   reinterpret_cast<const unsigned char *>(key.constData())) != 0)
        return {};
    return QString::fromUtf8(msg);
}

void sealStoredSmsPassword(const QString &conn, const QString &catalogueConn)
{
    try {
        TMyADOQuery q(conn);
        DMx::OpenSQL(q, QStringLiteral("select SMS_Pass from SMS_SYS"));
        QStringList clear;
        for (; !q.Eof(); q.Next()) {
            const QString v = q.Fields(0).AsString();
            if (!v.isEmpty() && !isSealed(v)) clear << v;
        }
        q.CloseQuery();
        for (const QString &v : clear)
            DMx::ExeSQL(QStringLiteral("update SMS_SYS set SMS_Pass = :v0 where SMS_Pass = :v1"),
                        {seal(unseal(v, catalogueConn), catalogueConn), v}, conn);
    } catch (const std::exception &) {
        // the next login tries again; the value stays readable meanwhile
    }
}
}
