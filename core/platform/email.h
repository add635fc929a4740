#pragma once
// The mailed backup: a worker thread that compresses a backup file to ".zipx",
// sends it as an attachment over SMTP (libcurl; STARTTLS whenever the server
// offers it) to each ";"-separated recipient, and deletes the ".zipx" again. It
// touches neither the database nor any window, works only on its own copies of
// the settings, and deletes itself when done. Failures are silent to the user;
// `done` reports them to whoever listens.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QThread>

// The sending mailbox of SysSetup.ini [F_Bf]; the password is kept sealed.
struct MailSettings {
    QString host;
    int port = 25;
    QString user;      // account name, also the sender address
    QString password;
    // Reads the mailbox from SysSetup.ini. A password an older file kept in clear
    // is sealed from now on.
    static MailSettings Load();
    // Stores the mailbox (the password sealed).
    void Save() const;
};

class TEmail : public QThread {
    Q_OBJECT
public:
    // Created suspended: give it all six values, then start() it; afterwards its
    // creator does not touch it again.
    explicit TEmail(QObject *parent = nullptr);
    void SetHost(const QString &v) { m_host = v; }
    void SetPort(int v) { m_port = v; }
    void SetUserName(const QString &v) { m_user = v; }
    void SetPassword(const QString &v) { m_password = v; }
    void SetToAddress(const QString &v) { m_to = v; }
    void SetFileName(const QString &v) { m_file = v; }
    void SetMailbox(const MailSettings &m);

    // The recipients of a ";"-separated address text, blanks and empty entries left out.
    static QStringList Recipients(const QString &addresses);
    inline static const QString Subject = QStringLiteral("岚拓软件管理软件数据备份");
    inline static const QString Body = QStringLiteral("数据备份文件在附件中，请及时下载！");

    // The value of the Date: header for `when`, as RFC 5322 writes it
    // ("Thu, 24 Dec 2026 18:12:48 +0800"), in English whatever the locale.
    static QByteArray DateHeader(const QDateTime &when);

    // Sends on the calling thread (the thread body); returns the error text, empty
    // when the server accepted the mail.
    QString Send();
signals:
    void done(bool ok, const QString &error);
protected:
    void run() override;
private:
    QString m_host, m_user, m_password, m_to, m_file;
    int m_port = 25;
};
