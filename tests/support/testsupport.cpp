#include "tests/support/testsupport.h"
#include "core/base/globals.h"
#include "core/startup/dm.h"
#include "core/base/inifile.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QSqlDatabase>
#include <deque>
#include <vector>

namespace TestSupport {
namespace {
struct QuestionAnswer { int answer; QString expect; };
std::deque<QuestionAnswer> g_questions;
std::vector<std::function<void()>> g_resetHooks;
QList<ShownMessage> g_shown;
int g_dbCounter = 0;

QString clusterDir()
{
    QString d = qEnvironmentVariable("KORVEX_TEST_CLUSTER");
    return d;
}

void installBackends()
{
    Msg::setBackend([](const Msg::Request &r) -> int {
        int answer = Msg::Ok;
        if (r.question) {
            if (g_questions.empty()) {
                ADD_FAILURE() << "unanswered question box: [" << r.caption.toStdString() << "] " << r.text.toStdString();
                answer = r.defaultButton;
            } else {
                QuestionAnswer a = g_questions.front();
                g_questions.pop_front();
                if (!a.expect.isEmpty())
                    EXPECT_TRUE(r.text.contains(a.expect)) << "question was: " << r.text.toStdString()
                                                           << " expected to contain: " << a.expect.toStdString();
                answer = a.answer;
            }
        }
        g_shown.append({r, answer});
        return answer;
    });
}
}

void resetScripts()
{
    if (!g_questions.empty()) ADD_FAILURE() << g_questions.size() << " scripted question answer(s) left unused";
    g_questions.clear();
    g_shown.clear();
    installBackends();
    for (const auto &h : g_resetHooks) h();
}

void addResetHook(std::function<void()> hook) { g_resetHooks.push_back(std::move(hook)); }

void answerNextQuestion(int answer, const QString &expectText) { g_questions.push_back({answer, expectText}); }
const QList<ShownMessage> &shownMessages() { return g_shown; }
QStringList shownTexts()
{
    QStringList out;
    for (const auto &m : g_shown) out << m.request.text;
    return out;
}
bool wasShown(const QString &textPart)
{
    for (const auto &m : g_shown)
        if (m.request.text.contains(textPart)) return true;
    return false;
}

ServerSettings cluster()
{
    IniFile ini(clusterDir() + QStringLiteral("/cluster.ini"));
    ServerSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = ini.ReadInteger(QStringLiteral("Cluster"), QStringLiteral("Port"), 0);
    s.password = ini.ReadString(QStringLiteral("Cluster"), QStringLiteral("Password"));
    s.user = QStringLiteral("sa");
    s.privateCluster = false;
    if (s.port == 0) ADD_FAILURE() << "the test cluster is not running (KORVEX_TEST_CLUSTER=" << clusterDir().toStdString() << ")";
    return s;
}

QString templateDatabase() { return QStringLiteral("kv_template"); }

static QSqlDatabase adminConnection()
{
    const QString name = QStringLiteral("kv-test-admin");
    if (QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen()) return QSqlDatabase::database(name, false);
    return DbConnection::open(name, cluster(), QStringLiteral("postgres"));
}

static QString uniqueName()
{
    return QStringLiteral("kvt_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
        .arg(++g_dbCounter);
}

QString copyDatabase(const QString &source)
{
    const QString name = uniqueName();
    TMyADOQuery q(adminConnection());
    q.SQL.Add(QStringLiteral("create database %1 template %2").arg(name, DbConnection::quoteIdent(source)));
    q.ExecQuery();
    return name;
}

QString createDatabase(bool fromTemplate)
{
    const QString name = uniqueName();
    TMyADOQuery q(adminConnection());
    q.SQL.Add(QStringLiteral("create database %1 %2").arg(name,
        fromTemplate ? QStringLiteral("template kv_template")
                     : QStringLiteral("encoding 'UTF8' lc_collate 'C.UTF-8' lc_ctype 'C.UTF-8' template template0")));
    q.ExecQuery();
    return name;
}

void dropDatabase(const QString &name)
{
    TMyADOQuery q(adminConnection());
    q.SQL.Add(QStringLiteral("drop database if exists %1 with (force)").arg(DbConnection::quoteIdent(name)));
    try {
        q.ExecQuery();
    } catch (const DbError &) {
    }
}

std::unique_ptr<QTemporaryDir> makeHome()
{
    auto dir = std::make_unique<QTemporaryDir>();
    QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ExeGroup | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    qputenv("KORVEX_HOME", dir->path().toLocal8Bit());
    return dir;
}

void HomeTest::SetUp() { home = makeHome(); }
void HomeTest::TearDown() { home.reset(); }

void DbTest::SetUp()
{
    home = makeHome();
    dbName = createDatabase(useTemplate());
    auto *dm = DM();
    if (!dm) dm = new TDM(QCoreApplication::instance());
    dm->setServer(cluster());
    dm->OpenAccountSet(dbName);
    catalogueName = copyDatabase(QStringLiteral("kv_catalogue"));
    DbConnection::setCatalogueDatabase(catalogueName);
    dm->OpenCatalogue(catalogueName);
}

void DbTest::TearDown()
{
    RmoHelper().RollbackTrans();
    DbConnection::close(DbConnection::mainConnectionName());
    DbConnection::close(DbConnection::catalogueConnectionName());
    dropDatabase(dbName);
    dropDatabase(catalogueName);
    home.reset();
}

void AdminTest::SetUp()
{
    DbTest::SetUp();
    Globals::CurrentUserName = QStringLiteral("admin");
    for (int k = 1; k <= 7; ++k) Globals::UserRights[size_t(k)] = QString(65, u'1');
}

void AdminTest::TearDown()
{
    Globals::CurrentUserName.clear();
    DbTest::TearDown();
}

QSqlDatabase DbTest::openSecondConnection(const QString &name) { return DbConnection::open(name, cluster(), dbName); }

void endServerSession(const QString &conn, const QString &from)
{
    QSqlQuery pid(QSqlDatabase::database(conn, false));
    ASSERT_TRUE(pid.exec(QStringLiteral("select pg_backend_pid()")) && pid.next()) << qPrintable(conn);
    QSqlQuery end(QSqlDatabase::database(from, false));
    end.prepare(QStringLiteral("select pg_terminate_backend(?, 5000)"));
    end.addBindValue(pid.value(0).toInt());
    ASSERT_TRUE(end.exec() && end.next() && end.value(0).toBool()) << qPrintable(conn);
}
}

namespace {
QMutex g_logLock;
QStringList g_logLines;
QtMessageHandler g_logOuter = nullptr;
void logLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        QMutexLocker l(&g_logLock);
        g_logLines << message;
    }
    if (g_logOuter) g_logOuter(type, context, message);
}
}

TestSupport::LogLines::LogLines()
{
    {
        QMutexLocker l(&g_logLock);
        g_logLines.clear();
    }
    g_logOuter = qInstallMessageHandler(logLine);
}

TestSupport::LogLines::~LogLines() { qInstallMessageHandler(g_logOuter); }

QStringList TestSupport::LogLines::containing(const QString &text) const
{
    QMutexLocker l(&g_logLock);
    return g_logLines.filter(text);
}

QStringList TestSupport::readPages(const PageReader &read, int size, const std::function<QString(TMyADOQuery &q)> &row,
                                   const QString &keyField)
{
    QStringList out;
    QVariant after;
    for (int page = 0; page < 10000; ++page) {
        TMyADOQuery q;
        read(q, after, size);
        int n = 0;
        for (; !q.Eof(); q.Next(), ++n) {
            out << row(q);
            after = q.FieldByName(keyField).Value();
        }
        if (n < size) break;
    }
    return out;
}
