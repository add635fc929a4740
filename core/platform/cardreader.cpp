#include "core/platform/cardreader.h"
#include "core/base/settingsfiles.h"
#include <QFile>
#include <QSaveFile>

namespace CardReader {

int asc_hex(const char *asc, unsigned char *hex, int len)
{
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (int i = 0; i < len; ++i) {
        if (!asc[2 * i] || !asc[2 * i + 1]) return 1;
        const int hi = nibble(asc[2 * i]), lo = nibble(asc[2 * i + 1]);
        if (hi < 0 || lo < 0) return 1;
        hex[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return 0;
}

namespace {
constexpr int k4442Size = 259, kM1Size = 1024;
bool writeAll(const QString &path, const QByteArray &data)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit();
}
}

bool SimulatedReader::write4442(const QString &path, const QByteArray &memoryAt32, const QByteArray &psc3)
{
    QByteArray img(k4442Size, '\0');
    img.replace(32, std::min<qsizetype>(memoryAt32.size(), 256 - 32), memoryAt32.left(256 - 32));
    img.replace(256, 3, psc3.left(3).leftJustified(3, '\0'));
    return writeAll(path, img);
}

bool SimulatedReader::writeM1(const QString &path, int block, const QByteArray &data16, int sector, const QByteArray &keyA6)
{
    QByteArray img(kM1Size, '\0');
    for (int s = 0; s < 16; ++s) img.replace((s * 4 + 3) * 16, 6, QByteArray(6, char(0xff))); // factory keys
    img.replace((sector * 4 + 3) * 16, 6, keyA6.left(6).leftJustified(6, '\0'));
    img.replace(block * 16, 16, data16.left(16).leftJustified(16, '\0'));
    return writeAll(path, img);
}

QByteArray SimulatedReader::image(int size) const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray data = f.read(size + 1);
    return data.size() == size ? data : QByteArray();
}

long SimulatedReader::auto_init(int, long)
{
    m_pscOk = false;
    return m_handle = 1;
}
int SimulatedReader::ic_exit(long) { m_handle = 0; m_pscOk = false; return 0; }
int SimulatedReader::chk_4442(long h) { return h > 0 && h == m_handle && !image(k4442Size).isEmpty() ? 0 : 1; }
int SimulatedReader::csc_4442(long h, int len, const unsigned char *psc)
{
    const QByteArray img = image(k4442Size);
    if (h != m_handle || img.isEmpty() || len != 3) return 1;
    m_pscOk = img.mid(256, 3) == QByteArray(reinterpret_cast<const char *>(psc), 3);
    return m_pscOk ? 0 : 1;
}
int SimulatedReader::srd_4442(long h, int offset, int len, unsigned char *buf)
{
    const QByteArray img = image(k4442Size);
    if (h != m_handle || img.isEmpty() || offset < 0 || len < 0 || offset + len > 256) return 1;
    std::copy_n(reinterpret_cast<const unsigned char *>(img.constData()) + offset, len, buf);
    return 0;
}

long SimulatedReader::rf_init(int, long)
{
    m_loadedSector = m_authSector = -1;
    m_cardSelected = false;
    return m_handle = 2;
}
int SimulatedReader::rf_exit(long) { m_handle = 0; return 0; }
int SimulatedReader::rf_card(long h, int, unsigned long *serial)
{
    m_cardSelected = h > 0 && h == m_handle && !image(kM1Size).isEmpty();
    if (m_cardSelected && serial) *serial = 0x12345678UL;
    return m_cardSelected ? 0 : 1;
}
int SimulatedReader::rf_load_key_hex(long h, int, int sector, const char *key12)
{
    unsigned char key[6];
    if (h != m_handle || sector < 0 || sector > 15 || asc_hex(key12, key, 6) != 0) return 1;
    m_loadedSector = sector;
    m_loadedKey = QByteArray(reinterpret_cast<const char *>(key), 6);
    return 0;
}
int SimulatedReader::rf_authentication(long h, int, int sector)
{
    const QByteArray img = image(kM1Size);
    m_authSector = -1;
    if (h != m_handle || !m_cardSelected || img.isEmpty() || sector != m_loadedSector) return 1;
    if (img.mid((sector * 4 + 3) * 16, 6) != m_loadedKey) return 1;
    m_authSector = sector;
    return 0;
}
int SimulatedReader::rf_read(long h, int block, unsigned char *buf16)
{
    const QByteArray img = image(kM1Size);
    if (h != m_handle || img.isEmpty() || block < 0 || block > 63 || block / 4 != m_authSector) return 1;
    std::copy_n(reinterpret_cast<const unsigned char *>(img.constData()) + block * 16, 16, buf16);
    return 0;
}
int SimulatedReader::rf_halt(long) { m_cardSelected = false; m_authSector = -1; return 0; }

namespace {
struct Installed {
    std::shared_ptr<Contact4442> contact;
    std::shared_ptr<ContactlessM1> contactless;
    QString simImage; // the image the default backend was made for
};
Installed &installed()
{
    static Installed i;
    return i;
}
bool userInstalled = false;

void ensureDefault()
{
    if (userInstalled) return;
    Installed &i = installed();
    const QString sim = SettingsFiles::sys_Setup().ReadString(QStringLiteral("IC"), QStringLiteral("SimImage")).trimmed();
    if (i.contact && sim == i.simImage) return;
    i.simImage = sim;
    if (sim.isEmpty()) {
        auto none = std::make_shared<NoReader>();
        i.contact = none;
        i.contactless = none;
    } else {
        auto r = std::make_shared<SimulatedReader>(sim);
        i.contact = r;
        i.contactless = r;
    }
}
}

Contact4442 &contact()
{
    ensureDefault();
    return *installed().contact;
}

ContactlessM1 &contactless()
{
    ensureDefault();
    return *installed().contactless;
}

void install(std::shared_ptr<Contact4442> c, std::shared_ptr<ContactlessM1> cl)
{
    userInstalled = c && cl;
    installed().contact = std::move(c);
    installed().contactless = std::move(cl);
    installed().simImage.clear();
    if (!userInstalled) ensureDefault();
}
}
