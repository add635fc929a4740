#include "core/platform/email.h"
#include "core/base/inifile.h"
#include "core/platform/protectedvalue.h"
#include "core/platform/zipx.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>
#include <curl/curl.h>
#include <mutex>

namespace {
const QString kSection = QStringLiteral("F_Bf");

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// An RFC 2047 word, so the Chinese subject survives every mail server.
QByteArray encodedWord(const QString &text) { return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?="; }
}

MailSettings MailSettings::Load()
{
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    MailSettings m;
    m.host = ini.ReadString(kSection, QStringLiteral("MailHost")).trimmed();
    m.port = ini.ReadInteger(kSection, QStringLiteral("MailPort"), 25);
    m.user = ini.ReadString(kSection, QStringLiteral("MailUser")).trimmed();
    const QString stored = ini.ReadString(kSection, QStringLiteral("MailPassword"));
    m.password = ProtectedValue::unprotect(stored);
    if (!stored.isEmpty() && !ProtectedValue::isProtected(stored))
        ini.WriteString(kSection, QStringLiteral("MailPassword"), ProtectedValue::protect(m.password));
    return m;
}

void MailSettings::Save() const
{
    IniFile ini = IniFile::inHome(QStringLiteral("SysSetup.ini"));
    ini.WriteString(kSection, QStringLiteral("MailHost"), host);
    ini.WriteInteger(kSection, QStringLiteral("MailPort"), port);
    ini.WriteString(kSection, QStringLiteral("MailUser"), user);
    ini.WriteString(kSection, QStringLiteral("MailPassword"), ProtectedValue::protect(password));
}

TEmail::TEmail(QObject *parent) : QThread(parent)
{
    globalInit();
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TEmail::SetMailbox(const MailSettings &m)
{
    SetHost(m.host);
    SetPort(m.port);
    SetUserName(m.user);
    SetPassword(m.password);
}

QStringList TEmail::Recipients(const QString &addresses)
{
    QStringList out;
    for (const QString &a : addresses.split(u';'))
        if (!a.trimmed().isEmpty()) out << a.trimmed();
    return out;
}

void TEmail::run()
{
    const QString error = Send();
    emit done(error.isEmpty(), error);
}

QByteArray TEmail::DateHeader(const QDateTime &when)
{
    const int off = when.offsetFromUtc();
    const int minutes = qAbs(off) / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(QLatin1Char(off < 0 ? '-' : '+'))
                             .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                             .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}

QString TEmail::Send()
{
    const QStringList to = Recipients(m_to);
    if (m_host.isEmpty()) return QStringLiteral("未设置发送邮件服务器");
    if (to.isEmpty()) return QStringLiteral("未设置接收邮箱地址");
    if (!QFileInfo(m_file).isFile()) return QStringLiteral("备份文件不存在：") + m_file;

    const QString attachment = Zipx::ZipxFile(m_file);
    QString error;
    CURL *curl = curl_easy_init();
    if (!curl) error = QStringLiteral("无法初始化邮件发送");
    curl_slist *rcpt = nullptr, *headers = nullptr;
    curl_mime *mime = nullptr;
    if (curl) {
        const QByteArray scheme = m_port == 465 ? "smtps://" : "smtp://";
        const QByteArray url = scheme + m_host.toUtf8() + ':' + QByteArray::number(m_port);
        const QByteArray user = m_user.toUtf8(), pass = m_password.toUtf8();
        const QByteArray from = '<' + m_user.toUtf8() + '>';
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY)); // STARTTLS whenever offered
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 120L);
        if (!m_user.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, pass.constData());
            curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
        }
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        QByteArrayList toHeader;
        for (const QString &a : to) {
            const QByteArray addr = '<' + a.toUtf8() + '>';
            rcpt = curl_slist_append(rcpt, addr.constData());
            toHeader << a.toUtf8();
        }
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);

        const QByteArray lines[] = {
            "Date: " + DateHeader(QDateTime::currentDateTime()),
            "From: " + m_user.toUtf8(),
            "To: " + toHeader.join(", "),
            "Subject: " + encodedWord(Subject),
            "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' + m_host.toUtf8() + '>',
        };
        for (const QByteArray &h : lines) headers = curl_slist_append(headers, h.constData());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

        mime = curl_mime_init(curl);
        curl_mimepart *text = curl_mime_addpart(mime);
        const QByteArray body = Body.toUtf8();
        curl_mime_data(text, body.constData(), size_t(body.size()));
        curl_mime_type(text, "text/plain; charset=UTF-8");
        curl_mime_encoder(text, "base64");
        curl_mimepart *file = curl_mime_addpart(mime);
        const QByteArray path = QFile::encodeName(attachment);
        curl_mime_filedata(file, path.constData());
        curl_mime_type(file, "application/octet-stream");
        curl_mime_encoder(file, "base64");
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);

        const CURLcode rc = curl_easy_perform(curl);
        if (rc != CURLE_OK) error = QString::fromUtf8(curl_easy_strerror(rc));
    }
    if (mime) curl_mime_free(mime);
    curl_slist_free_all(rcpt);
    curl_slist_free_all(headers);
    if (curl) curl_easy_cleanup(curl);
    if (attachment != m_file) QFile::remove(attachment); // never the backup itself
    return error;
}
