#include "core/platform/oemname.h"
#include "core/base/korvexhome.h"
#include <QCryptographicHash>
#include <QFile>
#include <stdexcept>

namespace DmServices {

namespace {
// The data file holds 64-byte records, each byte xor-ed with its position and a
// constant: record 0 the check value (16 hex digits of the name's SHA-1), record 1
// the name in UTF-8 padded with zero bytes.
constexpr int kRecord = 64;
QByteArray scramble(QByteArray data)
{
    for (int i = 0; i < data.size(); ++i) data[i] = char(uchar(data[i]) ^ uchar(0xA5 ^ (i & 0x3F)));
    return data;
}
QByteArray checkValue(const QByteArray &name)
{
    return QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(16);
}
}

QString ReadOEMName() { return ReadOEMName(KorvexHome::programDir() + QStringLiteral("/API_USB.DLL")); }

QString ReadOEMName(const QString &path)
{
    QFile f(path);
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + path).toStdString());
    const QByteArray data = scramble(f.readAll());
    if (data.size() < 2 * kRecord) return {};
    QByteArray check = data.left(kRecord), name = data.mid(kRecord, kRecord);
    check.truncate(check.indexOf('\0') < 0 ? check.size() : check.indexOf('\0'));
    name.truncate(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0'));
    if (check != checkValue(name)) return {};
    return QString::fromUtf8(name).trimmed();
}

void WriteOEMName(const QString &path, const QString &name)
{
    QByteArray n = name.toUtf8().left(kRecord - 1);
    QByteArray rec0 = checkValue(n), rec1 = n;
    rec0.resize(kRecord, '\0');
    rec1.resize(kRecord, '\0');
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error(("cannot write " + path).toStdString());
    f.write(scramble(rec0 + rec1));
}
}
