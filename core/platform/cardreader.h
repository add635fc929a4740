#pragma once
// Member-card readers. Two reader kinds with the calls of their makers' libraries:
// contact 4442 memory cards and contactless M1 (MIFARE Classic 1K) cards. Every
// call answers 0 for success; the open calls answer a handle, > 0 when a reader
// answered. Backends: no reader (every open fails), and a simulated reader over a
// card-image file for tests and demonstrations. CardReading (cardreading.h) reads
// the member number with them.
#include <QString>
#include <memory>

namespace CardReader {

class Contact4442 {
public:
    virtual ~Contact4442() = default;
    virtual long auto_init(int port, long baud) = 0;
    virtual int ic_exit(long handle) = 0;
    virtual int chk_4442(long handle) = 0;                                   // 0: a 4442 card is inserted
    virtual int csc_4442(long handle, int len, const unsigned char *psc) = 0; // 0: password accepted
    virtual int srd_4442(long handle, int offset, int len, unsigned char *buf) = 0;
    virtual int dv_beep(long handle, int time) = 0;
};

class ContactlessM1 {
public:
    virtual ~ContactlessM1() = default;
    virtual long rf_init(int port, long baud) = 0;
    virtual int rf_exit(long handle) = 0;
    virtual int rf_card(long handle, int mode, unsigned long *serial) = 0;       // 0: a card is in the field
    virtual int rf_load_key_hex(long handle, int mode, int sector, const char *key12) = 0;
    virtual int rf_authentication(long handle, int mode, int sector) = 0;
    virtual int rf_read(long handle, int block, unsigned char *buf16) = 0;
    virtual int rf_halt(long handle) = 0;
    virtual int rf_reset(long handle, int time) = 0;
    virtual int rf_beep(long handle, int time) = 0;
};

// Hexadecimal text to bytes: `len` bytes from 2 × len characters; 0 on success,
// non-zero when a character is not hexadecimal or the text is short.
int asc_hex(const char *asc, unsigned char *hex, int len);

// Answers "no reader" to every open.
class NoReader : public Contact4442, public ContactlessM1 {
public:
    long auto_init(int, long) override { return 0; }
    int ic_exit(long) override { return 0; }
    int chk_4442(long) override { return 1; }
    int csc_4442(long, int, const unsigned char *) override { return 1; }
    int srd_4442(long, int, int, unsigned char *) override { return 1; }
    int dv_beep(long, int) override { return 0; }
    long rf_init(int, long) override { return 0; }
    int rf_exit(long) override { return 0; }
    int rf_card(long, int, unsigned long *) override { return 1; }
    int rf_load_key_hex(long, int, int, const char *) override { return 1; }
    int rf_authentication(long, int, int) override { return 1; }
    int rf_read(long, int, unsigned char *) override { return 1; }
    int rf_halt(long) override { return 0; }
    int rf_reset(long, int) override { return 0; }
    int rf_beep(long, int) override { return 0; }
};

// A reader with the card whose image is in a file; the file is read at every call,
// so replacing or removing it is changing or taking out the card.
//   4442 card image: 259 bytes: the 256 bytes of main memory, then the 3 bytes of
//   the password (PSC).
//   M1 card image: 1024 bytes: 64 blocks of 16 bytes; key A of a sector is the
//   first 6 bytes of its last block.
// Any other size, or no file, is no card.
class SimulatedReader : public Contact4442, public ContactlessM1 {
public:
    explicit SimulatedReader(QString imagePath) : m_path(std::move(imagePath)) {}
    // Writes a card image (tests, demonstrations).
    static bool write4442(const QString &path, const QByteArray &memoryAt32, const QByteArray &psc3);
    static bool writeM1(const QString &path, int block, const QByteArray &data16, int sector, const QByteArray &keyA6);

    long auto_init(int port, long baud) override;
    int ic_exit(long handle) override;
    int chk_4442(long handle) override;
    int csc_4442(long handle, int len, const unsigned char *psc) override;
    int srd_4442(long handle, int offset, int len, unsigned char *buf) override;
    int dv_beep(long, int) override { return 0; }
    long rf_init(int port, long baud) override;
    int rf_exit(long handle) override;
    int rf_card(long handle, int mode, unsigned long *serial) override;
    int rf_load_key_hex(long handle, int mode, int sector, const char *key12) override;
    int rf_authentication(long handle, int mode, int sector) override;
    int rf_read(long handle, int block, unsigned char *buf16) override;
    int rf_halt(long handle) override;
    int rf_reset(long, int) override { return 0; }
    int rf_beep(long, int) override { return 0; }

private:
    QByteArray image(int size) const; // the card image when it has that size
    QString m_path;
    long m_handle = 0;
    bool m_pscOk = false;
    int m_loadedSector = -1, m_authSector = -1;
    QByteArray m_loadedKey;
    bool m_cardSelected = false;
};

// The readers the program uses. By default the simulated reader when Sys_Setup.ini
// [IC] SimImage names a card image, else none. Tests install their own.
Contact4442 &contact();
ContactlessM1 &contactless();
// Installs a backend for both kinds (null: back to the default choice).
void install(std::shared_ptr<Contact4442> contact, std::shared_ptr<ContactlessM1> contactless);
}
