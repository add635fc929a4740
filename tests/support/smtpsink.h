#pragma once
// A local SMTP server for tests of the mailed backup: it offers AUTH LOGIN (no
// TLS), accepts every message and keeps what it was told. It runs on the event loop
// of the thread that made it; wait with QTest::qWaitFor while a sender works.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>

class QTcpServer;

class SmtpSink : public QObject {
    Q_OBJECT
public:
    struct Mail {
        QString user, password, from;
        QStringList recipients;
        QByteArray data; // the message as sent, dot-stuffing undone
    };
    explicit SmtpSink(QObject *parent = nullptr);
    ~SmtpSink() override;
    quint16 port() const;
    QList<Mail> mails;
    // The decoded body of the MIME part whose headers contain `headerPart`
    // (e.g. "filename="), empty when there is none.
    static QByteArray part(const QByteArray &message, const QByteArray &headerPart);
    static QString decodedSubject(const QByteArray &message);
private:
    QTcpServer *m_server;
};
