#pragma once
// A small SMS gateway on 127.0.0.1 for the tests: it answers the client's JSON
// requests and records what it was sent.
#include <QJsonObject>
#include <QList>
#include <QTcpServer>

class TestSmsGateway : public QObject {
    Q_OBJECT
public:
    struct Request { QString path; QJsonObject body; };
    explicit TestSmsGateway(bool answer = true);
    QString endpoint() const; // "http://127.0.0.1:port" (the gateway speaks plain HTTP)
    QList<Request> requests;
    // Accounts known to the gateway, and the balance it reports.
    QString account = QStringLiteral("shop"), password = QStringLiteral("pw密码");
    int balance = 95;
    // Content holding this word is refused with "短信内容含有非法词语(word)"; numbers
    // ending in `failingDigit` are refused by a send (7061).
    QString refusedWord = QStringLiteral("违禁");
    QChar failingDigit = u'9';
    // Answers that replace the usual ones when set (0 = none): the login, a send, a
    // password change.
    int loginCode = 0, sendCode = 0, passwordCode = 0;
private:
    void serve(class QTcpSocket *s);
    QJsonObject answerFor(const QString &path, const QJsonObject &body);
    QTcpServer m_server;
    bool m_answer;
};
