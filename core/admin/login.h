#pragma once
// The operator login, without any screen: the operator list, the password check,
// the schema upgrade, the single-login marker and the login state (name, code,
// rights, warehouses, SMS settings, login time), and the background SMS login.
// The login dialogs of both programs call it.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>

namespace Login {
// Checks a typed password against the "admin" operator of another account set.
// Throws DbError when the set's operators cannot be read.
bool CheckAdminPassword(const QString &dbName, const QString &typed);
struct OperatorEntry {
    QString key;  // Users.id: the password check and every later step address this row
    QString name; // Users.U_Name
};

// Operators allowed into the program: the Users flag `rightColumn` is not 0 ("u_ht"
// the back office, "u_qt" the counter), repairing an operator table without branch
// columns first.
QList<OperatorEntry> LoadOperators(QStringView rightColumn = u"u_ht");
// True when the operator's password record is empty.
bool HasNoPassword(const QString &key);

enum class Outcome { LoggedIn, NoOperator, WrongPassword, AlreadyLoggedIn };
struct Options {
    bool changeOperator = false; // the running program changes its operator
    bool startSmsLogin = true;
    // False on a local file (the counter without its server): no schema upgrade, no
    // single-login marker, no server clean-up function.
    bool online = true;
    // Sys_Setup.ini section of this program's last operator and shift start.
    QString shiftSection = QStringLiteral("KvCS");
    // The program's own loading for operator `name` (Users.id `key`), run after the
    // common loading and before anything takes effect; throwing refuses the login and
    // frees the new marker.
    std::function<void(const QString &key, const QString &name)> programSteps;
};
// Logs the operator in. The login state (Globals) and the single-login marker change
// only when the result is LoggedIn: a refused login leaves the previous operator's
// name, rights and marker as they were. Database errors throw DbError and leave the
// state unchanged.
Outcome LogIn(const OperatorEntry &op, const QString &typedPassword, const Options &options = {});

// Where the SMS login's status text arrives on the main thread.
class SmsStatus : public QObject {
    Q_OBJECT
public:
    QString lastText() const { return m_last; }
public slots:
    void deliver(const QString &text);
signals:
    void textReady(const QString &text);
private:
    QString m_last;
};
SmsStatus *smsStatus();
}

// The SMS login worker: works only on the values handed to it, never on a form;
// its status text reaches the main thread through a queued signal.
class MyThread : public QThread {
    Q_OBJECT
public:
    MyThread(QString net, QString name, QString pass, QObject *parent = nullptr);
    // Starts a worker that deletes itself when done and reports to Login::smsStatus().
    static void Start(const QString &net, const QString &name, const QString &pass);
signals:
    void statusText(const QString &text);
protected:
    void run() override;
private:
    QString m_net, m_name, m_pass;
};
