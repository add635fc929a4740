#include "core/platform/cardreading.h"
#include "core/base/msg.h"
#include "core/base/settingsfiles.h"
#include "core/base/textscramble.h"
#include "core/platform/cardreader.h"
#include <stdexcept>

namespace CardReading {
namespace {
long icHandle = 0;
long rfHandle = 0;

// The card password: the unscrambled setting, or the factory value when empty.
QByteArray password(const QString &scrambled, const char *factory)
{
    QString plain;
    try {
        plain = UnscrambleText(scrambled.trimmed(), ScrambleKeys::cardKey());
    } catch (const std::invalid_argument &) {
        plain.clear();
    }
    return plain.isEmpty() ? QByteArray(factory) : plain.toLatin1();
}

// Text of the bytes up to the terminator, without blanks and control characters
// at either end.
QString memberText(const unsigned char *buf, int len, unsigned char terminator)
{
    int n = 0;
    while (n < len && buf[n] != terminator) ++n;
    QByteArray bytes(reinterpret_cast<const char *>(buf), n);
    while (!bytes.isEmpty() && quint8(bytes.front()) <= 0x20) bytes.remove(0, 1);
    while (!bytes.isEmpty() && quint8(bytes.back()) <= 0x20) bytes.chop(1);
    return QString::fromLatin1(bytes);
}

bool fail(const char *text)
{
    Msg::error(QString::fromUtf8(text));
    return false;
}
}

bool read4442(int port, const QString &scrambledPassword, QString *memberNo)
{
    CardReader::Contact4442 &r = CardReader::contact();
    r.ic_exit(icHandle);
    icHandle = r.auto_init(port, 9600);
    if (icHandle <= 0) return fail("打开读卡器失败！");
    if (r.chk_4442(icHandle) != 0) return fail("没找到卡片，请插入4442卡！");
    const QByteArray pwd = password(scrambledPassword, "ffffff");
    unsigned char psc[3] = {0, 0, 0};
    if (CardReader::asc_hex(pwd.constData(), psc, 3) != 0 || r.csc_4442(icHandle, 3, psc) != 0)
        return fail("卡片密码错误！");
    unsigned char buf[20] = {};
    if (r.srd_4442(icHandle, 32, 20, buf) != 0) return fail("读IC卡数据失败！");
    *memberNo = memberText(buf, 20, 0);
    r.dv_beep(icHandle, 10);
    return true;
}

bool readM1(int port, const QString &scrambledPassword, int sector, int block, QString *memberNo)
{
    CardReader::ContactlessM1 &r = CardReader::contactless();
    r.rf_halt(rfHandle);
    r.rf_reset(rfHandle, 10);
    if (rfHandle > 0) r.rf_exit(rfHandle);
    rfHandle = r.rf_init(port, 115200);
    if (rfHandle <= 0) return fail("打开读卡器失败！");
    const QByteArray key = password(scrambledPassword, "ffffffffffff");
    r.rf_load_key_hex(rfHandle, 0, sector, key.constData());
    unsigned long serial = 0;
    if (r.rf_card(rfHandle, 1, &serial) != 0) {
        Msg::error(QStringLiteral("没有发现IC卡或读卡器关闭！"));
        r.rf_halt(rfHandle);
        r.rf_reset(rfHandle, 10);
        return false;
    }
    if (r.rf_authentication(rfHandle, 0, sector) != 0) return false;
    unsigned char buf[16] = {};
    if (r.rf_read(rfHandle, block, buf) != 0) {
        Msg::error(QStringLiteral("读IC卡失败！"));
        r.rf_halt(rfHandle);
        r.rf_reset(rfHandle, 10);
        return false;
    }
    r.rf_halt(rfHandle);
    r.rf_reset(rfHandle, 10);
    r.rf_beep(rfHandle, 10);
    *memberNo = memberText(buf, 16, 0xff);
    return true;
}

bool Read_IC(QString *memberNo)
{
    if (!SettingsFiles::cardsInUse()) return false;
    const int kind = SettingsFiles::cardReaderKind();
    if (kind == 0) return read4442(SettingsFiles::cardReaderPort(), SettingsFiles::cardPassword(), memberNo);
    if (kind == 1)
        return readM1(SettingsFiles::cardReaderPort(), SettingsFiles::cardPassword(), SettingsFiles::cardSector(),
                      SettingsFiles::cardBlock(), memberNo);
    return false;
}
}
