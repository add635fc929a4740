#include "core/base/textscramble.h"
#include "core/base/settingsfiles.h"
#include <QRandomGenerator>
#include <stdexcept>

namespace ScrambleKeys {
QString cardKey()
{
    const QString k = SettingsFiles::sys_Setup().ReadString(QStringLiteral("Scramble"), QStringLiteral("CardKey"));
    return k.isEmpty() ? QStringLiteral("qendur") : k;
}
QString defaultKey()
{
    const QString k = SettingsFiles::sys_Setup().ReadString(QStringLiteral("Scramble"), QStringLiteral("DefaultKey"));
    return k.isEmpty() ? QStringLiteral("fenrow") : k;
}
}

namespace {
QByteArray keyBytes(const QString &key)
{
    const QByteArray k = (key.isEmpty() ? ScrambleKeys::defaultKey() : key).toUtf8();
    return k.isEmpty() ? QByteArrayLiteral("fenrow") : k;
}
QString hexByte(int v) { return QStringLiteral("%1").arg(v & 0xff, 2, 16, QChar(u'0')).toUpper(); }
}

QString ScrambleText(const QString &text, const QString &key)
{
    const QByteArray k = keyBytes(key);
    int s = int(QRandomGenerator::system()->bounded(256));
    QString out = hexByte(s);
    const QByteArray bytes = text.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const int b = quint8(bytes.at(i));
        s = ((s + b) % 255) ^ quint8(k.at(i % k.size()));
        out += hexByte(s);
    }
    return out;
}

QString UnscrambleText(const QString &scrambled, const QString &key)
{
    if (scrambled.isEmpty()) return {};
    const QByteArray k = keyBytes(key);
    auto pair = [&](qsizetype at) {
        bool ok = false;
        const int v = scrambled.mid(at, 2).toInt(&ok, 16);
        if (!ok || scrambled.mid(at, 2).size() != 2 || scrambled.mid(at, 2).startsWith(u'-') || scrambled.mid(at, 2).startsWith(u'+'))
            throw std::invalid_argument("scrambled text is not hexadecimal");
        return v;
    };
    int a = pair(0);
    QByteArray out;
    for (qsizetype at = 2, i = 0; at < scrambled.size(); at += 2, ++i) {
        const int b = pair(at);
        const int c = b ^ quint8(k.at(i % k.size()));
        out += char(a < c ? c - a : c - a + 255);
        a = b;
    }
    return QString::fromUtf8(out);
}
