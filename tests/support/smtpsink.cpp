#include "tests/support/smtpsink.h"
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
struct Session {
    enum class Want { Command, User, Password, Data } want = Want::Command;
    QByteArray buffer;
    SmtpSink::Mail mail;
};
}

SmtpSink::SmtpSink(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_server->nextPendingConnection()) {
            auto *session = new Session;
            connect(s, &QObject::destroyed, [session] { delete session; });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            s->write("220 sink ESMTP\r\n");
            connect(s, &QTcpSocket::readyRead, this, [this, s, session] {
                session->buffer += s->readAll();
                for (;;) {
                    if (session->want == Session::Want::Data) {
                        const int end = session->buffer.indexOf("\r\n.\r\n");
                        if (end < 0) return;
                        QByteArray data = session->buffer.left(end + 2);
                        session->buffer.remove(0, end + 5);
                        data.replace("\r\n..", "\r\n.");
                        session->mail.data = data;
                        mails << session->mail;
                        session->mail.recipients.clear();
                        session->want = Session::Want::Command;
                        s->write("250 queued\r\n");
                        continue;
                    }
                    const int nl = session->buffer.indexOf("\r\n");
                    if (nl < 0) return;
                    const QByteArray line = session->buffer.left(nl);
                    session->buffer.remove(0, nl + 2);
                    const QByteArray upper = line.toUpper();
                    if (session->want == Session::Want::User) {
                        session->mail.user = QString::fromUtf8(QByteArray::fromBase64(line));
                        session->want = Session::Want::Password;
                        s->write("334 UGFzc3dvcmQ6\r\n");
                    } else if (session->want == Session::Want::Password) {
                        session->mail.password = QString::fromUtf8(QByteArray::fromBase64(line));
                        session->want = Session::Want::Command;
                        s->write("235 accepted\r\n");
                    } else if (upper.startsWith("EHLO")) {
                        s->write("250-sink\r\n250-AUTH LOGIN\r\n250 SIZE 200000000\r\n");
                    } else if (upper.startsWith("HELO")) {
                        s->write("250 sink\r\n");
                    } else if (upper.startsWith("AUTH LOGIN")) {
                        const QByteArray initial = line.mid(10).trimmed();
                        if (initial.isEmpty()) {
                            session->want = Session::Want::User;
                            s->write("334 VXNlcm5hbWU6\r\n");
                        } else {
                            session->mail.user = QString::fromUtf8(QByteArray::fromBase64(initial));
                            session->want = Session::Want::Password;
                            s->write("334 UGFzc3dvcmQ6\r\n");
                        }
                    } else if (upper.startsWith("MAIL FROM:")) {
                        session->mail.from = QString::fromUtf8(line.mid(10).trimmed().split(' ').first()); // without SIZE=
                        s->write("250 ok\r\n");
                    } else if (upper.startsWith("RCPT TO:")) {
                        session->mail.recipients << QString::fromUtf8(line.mid(8).trimmed());
                        s->write("250 ok\r\n");
                    } else if (upper == "DATA") {
                        session->want = Session::Want::Data;
                        s->write("354 go on\r\n");
                    } else if (upper == "QUIT") {
                        s->write("221 bye\r\n");
                        s->disconnectFromHost();
                        return;
                    } else {
                        s->write("250 ok\r\n");
                    }
                }
            });
        }
    });
}

SmtpSink::~SmtpSink() = default;

quint16 SmtpSink::port() const { return m_server->serverPort(); }

QByteArray SmtpSink::part(const QByteArray &message, const QByteArray &headerPart)
{
    const int h = message.indexOf(headerPart);
    if (h < 0) return {};
    const int start = message.indexOf("\r\n\r\n", h);
    if (start < 0) return {};
    const int end = message.indexOf("\r\n--", start + 4);
    QByteArray body = message.mid(start + 4, end < 0 ? -1 : end - start - 4);
    body.replace("\r\n", "");
    return QByteArray::fromBase64(body);
}

QString SmtpSink::decodedSubject(const QByteArray &message)
{
    static const QRegularExpression re(QStringLiteral("Subject: =\\?UTF-8\\?B\\?([A-Za-z0-9+/=]+)\\?="));
    const auto m = re.match(QString::fromLatin1(message));
    return m.hasMatch() ? QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1())) : QString();
}
