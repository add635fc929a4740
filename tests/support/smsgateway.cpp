#include "tests/support/smsgateway.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>

TestSmsGateway::TestSmsGateway(bool answer) : m_answer(answer)
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_server.nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
        }
    });
}

QString TestSmsGateway::endpoint() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

void TestSmsGateway::serve(QTcpSocket *s)
{
    QByteArray buf = s->property("buf").toByteArray() + s->readAll();
    s->setProperty("buf", buf);
    const int end = buf.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray head = buf.left(end);
    int length = 0;
    for (const QByteArray &line : head.split('\n'))
        if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toInt();
    if (buf.size() < end + 4 + length) return;
    if (!m_answer) return; // a gateway that accepts and never answers
    const QString path = QString::fromLatin1(head.split(' ').value(1));
    const QJsonObject body = QJsonDocument::fromJson(buf.mid(end + 4, length)).object();
    requests << Request{path, body};
    const QByteArray out = QJsonDocument(answerFor(path, body)).toJson(QJsonDocument::Compact);
    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
             QByteArray::number(out.size()) + "\r\n\r\n" + out);
    s->disconnectFromHost();
}

QJsonObject TestSmsGateway::answerFor(const QString &path, const QJsonObject &body)
{
    if (path == QLatin1String("/login")) {
        if (loginCode != 0) return {{QStringLiteral("code"), loginCode}};
        if (body.value(QStringLiteral("account")).toString() != account) return {{QStringLiteral("code"), 7010}};
        if (body.value(QStringLiteral("password")).toString() != password) return {{QStringLiteral("code"), 7011}};
        return {{QStringLiteral("code"), 0}, {QStringLiteral("token"), QStringLiteral("tok-1")}};
    }
    if (body.value(QStringLiteral("token")).toString() != QLatin1String("tok-1")) return {{QStringLiteral("code"), 10054}};
    if (path == QLatin1String("/balance")) return {{QStringLiteral("code"), 0}, {QStringLiteral("balance"), balance}};
    if (path == QLatin1String("/check")) {
        if (!refusedWord.isEmpty() && body.value(QStringLiteral("content")).toString().contains(refusedWord))
            return {{QStringLiteral("code"), 1}, {QStringLiteral("message"), QStringLiteral("短信内容含有非法词语(%1)").arg(refusedWord)}};
        return {{QStringLiteral("code"), 0}};
    }
    if (path == QLatin1String("/send")) {
        QJsonArray failed;
        for (const QJsonValue &m : body.value(QStringLiteral("mobiles")).toArray())
            if (m.toString().endsWith(failingDigit)) failed.append(m);
        const int code = sendCode != 0 ? sendCode : failed.isEmpty() ? 0 : 7061;
        return {{QStringLiteral("code"), code}, {QStringLiteral("failed"), failed}};
    }
    if (path == QLatin1String("/password")) {
        if (passwordCode != 0) return {{QStringLiteral("code"), passwordCode}};
        password = body.value(QStringLiteral("password")).toString();
        return {{QStringLiteral("code"), 0}};
    }
    return {{QStringLiteral("code"), 7001}};
}
