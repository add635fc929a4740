#include "core/platform/sms.h"
#include "core/base/gbcodec.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <optional>

namespace Sms {
namespace {
// The process's session, shared by the start-up worker and the main thread.
struct Session {
    QMutex mutex;
    QString endpoint; // base URL of the endpoint that granted the session
    QString token;
    bool loggedIn = false;
};
Session &session()
{
    static Session s;
    return s;
}
std::atomic<int> g_timeoutMs{10000};

QString baseUrl(QString entry)
{
    entry = entry.trimmed();
    if (entry.isEmpty()) return {};
    // The login carries the password: https unless the setting names a scheme itself.
    if (!entry.contains(QLatin1String("://"))) entry.prepend(QLatin1String("https://"));
    while (entry.endsWith(u'/')) entry.chop(1);
    return entry;
}

// One POST with a bounded wait; nothing when the endpoint does not answer with a
// JSON object carrying "code". Runs a local event loop that takes no user input,
// so it works on a worker thread and never lets a click re-enter the caller.
std::optional<QJsonObject> post(const QString &base, const QString &path, const QJsonObject &body)
{
    if (base.isEmpty()) return std::nullopt;
    const QUrl url(base + path);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    QNetworkAccessManager nam;
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const int timeout = g_timeoutMs.load();
    req.setTransferTimeout(timeout);
    QNetworkReply *reply = nam.post(req, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeout);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    std::optional<QJsonObject> out;
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError) {
        const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
        if (doc.isObject() && doc.object().value(QStringLiteral("code")).isDouble()) out = doc.object();
    } else if (!reply->isFinished()) {
        reply->abort();
    }
    delete reply;
    return out;
}

int codeOf(const QJsonObject &o) { return o.value(QStringLiteral("code")).toInt(NetworkError); }

// The session's endpoint and token, or nothing when not logged in.
bool currentSession(QString *base, QString *token)
{
    Session &s = session();
    QMutexLocker lock(&s.mutex);
    if (!s.loggedIn) return false;
    *base = s.endpoint;
    *token = s.token;
    return true;
}

void writeZeroTerminated(QByteArray &buffer, const QByteArray &text, int *written = nullptr)
{
    if (buffer.isEmpty()) {
        if (written) *written = 0;
        return;
    }
    buffer.fill('\0');
    const int n = int(qMin<qsizetype>(text.size(), buffer.size() - 1));
    memcpy(buffer.data(), text.constData(), size_t(n));
    if (written) *written = n;
}

}

QByteArray toGbk(const QString &s) { return GbCodec::toGbk(s); }
QString fromGbk(const QByteArray &b) { return GbCodec::fromGbk(b); }

QByteArray toGbkCut(const QString &s, int maxBytes)
{
    const QByteArray g = toGbk(s);
    if (g.size() <= maxBytes) return g;
    int i = 0;
    while (i < g.size()) {
        const int len = static_cast<unsigned char>(g.at(i)) < 0x80 ? 1 : 2;
        if (i + len > maxBytes) break;
        i += len;
    }
    return g.left(i);
}

void setTimeoutMs(int ms) { g_timeoutMs = ms > 0 ? ms : 10000; }
int timeoutMs() { return g_timeoutMs.load(); }

void SkLogout()
{
    Session &s = session();
    QMutexLocker lock(&s.mutex);
    s.loggedIn = false;
    s.token.clear();
    s.endpoint.clear();
}

bool LoggedIn()
{
    Session &s = session();
    QMutexLocker lock(&s.mutex);
    return s.loggedIn;
}

int SkInit(const QString &endpoints, const QString &name, const QString &pass, int, const QString &, int, const QString &,
           const QString &)
{
    const QStringList entries = endpoints.split(u';', Qt::SkipEmptyParts);
    for (const QString &e : entries) {
        const QString base = baseUrl(e);
        auto answer = post(base, QStringLiteral("/login"),
                           QJsonObject{{QStringLiteral("account"), name.trimmed()}, {QStringLiteral("password"), pass.trimmed()}});
        if (!answer) continue; // try the next endpoint
        const int code = codeOf(*answer);
        Session &s = session();
        QMutexLocker lock(&s.mutex);
        s.loggedIn = code == 0;
        s.endpoint = code == 0 ? base : QString();
        s.token = code == 0 ? answer->value(QStringLiteral("token")).toString() : QString();
        return code;
    }
    SkLogout();
    return NetworkError;
}

int SkQueryAccu(int &balance)
{
    QString base, token;
    if (!currentSession(&base, &token)) return NotLoggedIn;
    auto answer = post(base, QStringLiteral("/balance"), QJsonObject{{QStringLiteral("token"), token}});
    if (!answer) return NetworkError;
    const int code = codeOf(*answer);
    if (code == 0) balance = answer->value(QStringLiteral("balance")).toInt();
    return code;
}

int SkCheckContent(const QString &content, QByteArray &buffer)
{
    QString base, token;
    if (!currentSession(&base, &token)) return NotLoggedIn;
    auto answer = post(base, QStringLiteral("/check"),
                       QJsonObject{{QStringLiteral("token"), token}, {QStringLiteral("content"), content.trimmed()}});
    if (!answer) {
        writeZeroTerminated(buffer, toGbkCut(SendResultText(NetworkError), int(buffer.size()) - 1));
        return NetworkError;
    }
    const int code = codeOf(*answer);
    if (code != 0 && code != NotLoggedIn)
        writeZeroTerminated(buffer, toGbkCut(answer->value(QStringLiteral("message")).toString(), int(buffer.size()) - 1));
    return code;
}

int SkMultiSend(int kind, const QString &, const QString &, const QString &numbers, const QString &content,
                QByteArray &reply, QByteArray &failed, int &replySize, int &failedSize)
{
    replySize = 0;
    const int capacity = failedSize;
    failedSize = 0;
    const QStringList list = numbers.split(QRegularExpression(QStringLiteral("[\\r\\n,;]+")), Qt::SkipEmptyParts);
    QJsonArray mobiles;
    for (const QString &n : list)
        if (!n.trimmed().isEmpty()) mobiles.append(n.trimmed());
    if (mobiles.isEmpty() || content.trimmed().isEmpty()) return -2;
    QString base, token;
    if (!currentSession(&base, &token)) return -NotLoggedIn;
    auto answer = post(base, QStringLiteral("/send"),
                       QJsonObject{{QStringLiteral("token"), token}, {QStringLiteral("kind"), kind},
                                   {QStringLiteral("mobiles"), mobiles}, {QStringLiteral("content"), content.trimmed()}});
    if (!answer) return NetworkError;
    QStringList bad;
    for (const QJsonValue &v : answer->value(QStringLiteral("failed")).toArray()) bad << v.toString();
    if (!bad.isEmpty() && capacity > 0) {
        if (failed.size() < capacity) failed.resize(capacity);
        writeZeroTerminated(failed, toGbkCut(bad.join(u','), capacity - 1), &failedSize);
    }
    Q_UNUSED(reply);
    return codeOf(*answer);
}

int SkModifyPwd(const QString &newPass)
{
    QString base, token;
    if (!currentSession(&base, &token)) return NotLoggedIn;
    auto answer = post(base, QStringLiteral("/password"),
                       QJsonObject{{QStringLiteral("token"), token}, {QStringLiteral("password"), newPass.trimmed()}});
    if (!answer) return NetworkError;
    return codeOf(*answer);
}

QString SendResultText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("发送完成！");
    case 7001: return QStringLiteral("数据校验错误！");
    case 7020: return QStringLiteral("余额不足！");
    case 7035: return QStringLiteral("短信内容无效！");
    case 7061: return QStringLiteral("部分号码或全部号码群发被拒绝！");
    case -NotLoggedIn: return QStringLiteral("用户未登录，请先登录！");
    case -3: return QStringLiteral("发送格式不正确！");
    case -2: return QStringLiteral("号码为空或发送内容为空！");
    case -1: return QStringLiteral("网络错误，或调用组件错误！");
    default: return {};
    }
}

QString LoginStatusText(int initResult, int balance)
{
    switch (initResult) {
    case 0: return QStringLiteral("短信用户登录成功;剩余条数:") + QString::number(balance / 10) + QStringLiteral("条");
    case UnknownAccount: return QStringLiteral("短信用户登录失败:用户名不存在或错误！");
    case WrongPassword: return QStringLiteral("短信用户登录失败:密码错误！");
    case NetworkError: return QStringLiteral("短信用户登录失败:") + SendResultText(NetworkError);
    default: return {};
    }
}

QString Get_Str(const QString &text)
{
    QByteArray buffer(200, '\0');
    const int r = SkCheckContent(text.trimmed(), buffer);
    if (r == 0) return {};
    if (r == NotLoggedIn) return QStringLiteral("用户未登录，请先登录！");
    return fromGbk(QByteArray(buffer.constData())); // up to the first zero
}

bool SMS_Send(const QString &numbers, const QString &text, QString &message)
{
    const QString nums = numbers.trimmed();
    const QString body = text.trimmed();
    if (nums.isEmpty()) {
        message = QStringLiteral("发送手机号为空");
        return false;
    }
    if (body.isEmpty()) {
        message = QStringLiteral("短信内容为空");
        return false;
    }
    const QString refused = Get_Str(body);
    if (!refused.isEmpty()) {
        message = refused;
        return false;
    }
    const SendOutcome r = MultiSend(nums, body, body);
    if (!r.text.isEmpty()) message = r.text;
    if (!r.failed.isEmpty()) message += QStringLiteral(";发送失败的手机号：") + r.failed;
    return true;
}

SendOutcome MultiSend(const QString &numbers, const QString &content, const QString &bufferBasis)
{
    const int size = int(toGbk(bufferBasis).size()) * 2;
    QByteArray reply(size, '\0'), failed(size, '\0');
    int replySize = size, failedSize = size;
    SendOutcome r;
    r.code = SkMultiSend(101, QString(), QString(), numbers.trimmed(), content.trimmed(), reply, failed, replySize, failedSize);
    r.text = SendResultText(r.code);
    if (failedSize > 0) r.failed = fromGbk(failed.left(failedSize));
    return r;
}

int CharsLeft(const QString &text) { return 60 - int(text.trimmed().toUcs4().size()); }

QString CharsLeftText(const QString &text) { return QStringLiteral("您还可以输入%1个字").arg(CharsLeft(text)); }

int CounterCharsLeft(const QString &text) { return 60 - int(GbCodec::toGbk(text.trimmed()).size() / 2); }

QString CounterCharsLeftText(const QString &text)
{
    return QStringLiteral("您还可以输入%1个汉字").arg(CounterCharsLeft(text));
}

RefusedChar FirstRefusedChar(const QString &text)
{
    for (const QChar c : QStringLiteral("#%&[]")) {
        const int at = int(text.indexOf(c));
        if (at >= 0) return {c, at};
    }
    return {};
}

QString RefusedCharText(QChar c) { return QStringLiteral("短信内容中存在非法字符“%1”，请修改后再保存！").arg(c); }

bool TooLongForOneMessage(const QString &text) { return toGbk(text.trimmed()).size() > 120; }
}
