#pragma once
// Test support shared by every test, without widgets: the per-run database cluster,
// a fresh account-set database per test, a temporary data folder, and scripted
// answers for message boxes. Scripted modal dialogs: testsupport_ui.h.
#include "core/db/dbconnection.h"
#include "core/base/msg.h"
#include <QStringList>
#include <QVariant>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class TMyADOQuery;

namespace TestSupport {

// The server settings of this run's cluster (role "sa").
ServerSettings cluster();
// Creates a database from the run's template (the account set as the programs
// install it) or empty when `fromTemplate` is false; returns its name.
QString createDatabase(bool fromTemplate = true);
void dropDatabase(const QString &name);
// Copies a database of the cluster (e.g. "kv_catalogue"); returns the copy's name.
QString copyDatabase(const QString &source);
// Name of the run's template database.
QString templateDatabase();
// Sets up a temporary data folder for the rest of the process's test.
std::unique_ptr<QTemporaryDir> makeHome();
// Ends the server session of connection `conn` from connection `from`, as a server
// restart or an administrator does, and returns once it has ended.
void endServerSession(const QString &conn, const QString &from);

// The program's log lines (warnings and above) written while it lives, from any part
// of the program or the drivers; they still reach the log as well.
class LogLines {
public:
    LogLines();
    ~LogLines();
    LogLines(const LogLines &) = delete;
    LogLines &operator=(const LogLines &) = delete;
    // The lines written so far that contain `text`.
    QStringList containing(const QString &text) const;
};

// ---- scripted message boxes
struct ShownMessage { Msg::Request request; int answer; };
// Queues the answer to the next question box (Msg::Yes, Msg::No, Msg::Cancel).
// `expectText`, when not empty, must be contained in the question's text.
void answerNextQuestion(int answer, const QString &expectText = {});
// Every message shown since the test began.
const QList<ShownMessage> &shownMessages();
QStringList shownTexts();
bool wasShown(const QString &textPart);

// ---- paged lists
// Every row a paged list reader gives, read `size` rows at a time from the top, each
// page after the key (field `keyField`) of the last row read until a short page; each
// row as `row` writes the current row of the query.
using PageReader = std::function<void(TMyADOQuery &q, const QVariant &after, int limit)>;
QStringList readPages(const PageReader &read, int size, const std::function<QString(TMyADOQuery &q)> &row,
                      const QString &keyField = QStringLiteral("kv_key"));

// Resets the scripts (done before every test).
void resetScripts();
// Runs `hook` whenever the scripts are reset (the widget part adds its dialog scripts).
void addResetHook(std::function<void()> hook);

// A test with its own data folder and a fresh account-set database opened as the
// program's main connection (ADOConnection1) with the transaction facade bound.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens a second connection to the same database (another program or counter).
    QSqlDatabase openSecondConnection(const QString &name);
    std::unique_ptr<QTemporaryDir> home;
    QString dbName;
    QString catalogueName; // this test's own catalogue (marks and DBSet rows)
    virtual bool useTemplate() const { return true; }
};

// A DbTest with the operator "admin" logged in, holding every right.
class AdminTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A test with only its own data folder.
class HomeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<QTemporaryDir> home;
};
}
