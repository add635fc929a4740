#include "core/admin/login.h"
#include "core/admin/uselog.h"
#include "core/admin/userwares.h"
#include "core/base/datetext.h"
#include "core/startup/accountsets.h"
#include "core/startup/dm.h"
#include "core/base/globals.h"
#include "core/base/inifile.h"
#include "core/base/settingsfiles.h"
#include "core/db/myadoquery.h"
#include "core/admin/passwords.h"
#include "core/platform/sms.h"
#include "core/admin/rights.h"
#include "core/db/rmohelper.h"
#include "core/db/schemaupgrade.h"
#include "core/platform/setsecret.h"
#include <QCoreApplication>

namespace Login {
bool CheckAdminPassword(const QString &dbName, const QString &typed)
{
    const auto record = AccountSets::AdminPasswordRecord(dbName);
    return record && Passwords::Matches(typed, *record);
}

namespace {
QString text(const TMyADOQuery &q, const QString &field)
{
    return q.HasField(field) ? q.FieldByName(field).AsString() : QString();
}
bool flag(const TMyADOQuery &q, const QString &field) { return q.HasField(field) && q.FieldByName(field).AsBoolean(); }

// Everything a successful login sets, gathered before any of it takes effect.
struct State {
    QString name, id;
    std::array<QString, 8> rights;
    QStringList wares;
    QString smsName, smsPass, smsNet;
    int smsNetType = 0;
    bool smsHysr = false, smsHyxf = false, smsHyjf = false, smsDhjf = false, smsKhxf = false, smsAuto = false;
    QString smsHysrText, smsHyjfText, smsHyxfText, smsDhjfText, smsKhxfText;
};

void readRights(const QString &key, State &st)
{
    if (st.name == Rights::AdminName) {
        for (int k = 1; k <= 7; ++k) st.rights[size_t(k)] = QString(Rights::AdminLength, u'1');
        st.id = QStringLiteral("01");
        return;
    }
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select * from Users where id=:v0"));
    q.setParam(0, key);
    q.OpenQuery();
    static const char *cols[8] = {nullptr, "U_Setup", "U_Purchase", "U_Sale", "U_Kc", "U_Money", "U_Other", "U_Member"};
    for (int k = 1; k <= 7; ++k) st.rights[size_t(k)] = q.Eof() ? QString() : text(q, QString::fromLatin1(cols[k]));
    QString id = q.Eof() ? key : text(q, QStringLiteral("id"));
    if (id.size() > 2) id = id.right(2);
    st.id = id;
}

void readSms(State &st)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select * from SMS_SYS "));
    q.OpenQuery();
    if (!q.Eof()) {
        st.smsName = text(q, QStringLiteral("SMS_Name"));
        // Every workstation and counter of the account set reads this one value, sealed
        // under the catalogue's key (the counter's local copy: under its own key).
        st.smsPass = SetSecret::unseal(text(q, QStringLiteral("SMS_Pass")));
        st.smsNetType = q.HasField(QStringLiteral("net")) ? q.FieldByName(QStringLiteral("net")).AsInteger() : 0;
        st.smsHysr = flag(q, QStringLiteral("hysr"));
        st.smsHyxf = flag(q, QStringLiteral("hyxf"));
        st.smsHyjf = flag(q, QStringLiteral("hyjf"));
        st.smsDhjf = flag(q, QStringLiteral("dhjf"));
        st.smsKhxf = flag(q, QStringLiteral("khxf"));
        st.smsAuto = flag(q, QStringLiteral("Auto_dl"));
        st.smsHysrText = text(q, QStringLiteral("hysr_nr"));
        st.smsHyjfText = text(q, QStringLiteral("hyjf_nr"));
        st.smsHyxfText = text(q, QStringLiteral("hyxf_nr"));
        st.smsDhjfText = text(q, QStringLiteral("dhjf_nr"));
        st.smsKhxfText = text(q, QStringLiteral("khxf_nr"));
    }
    st.smsNet = SettingsFiles::smsGateway();
}

void commit(const State &st)
{
    Globals::CurrentUserName = st.name;
    Globals::CurrentUserId = st.id;
    Globals::UserRights = st.rights;
    Globals::UserWareList = st.wares;
    Globals::SmsName = st.smsName;
    Globals::SmsPass = st.smsPass;
    Globals::SmsNetType = st.smsNetType;
    Globals::SmsHysr = st.smsHysr;
    Globals::SmsHyxf = st.smsHyxf;
    Globals::SmsHyjf = st.smsHyjf;
    Globals::SmsDhjf = st.smsDhjf;
    Globals::SmsKhxf = st.smsKhxf;
    Globals::SmsHysrText = st.smsHysrText;
    Globals::SmsHyjfText = st.smsHyjfText;
    Globals::SmsHyxfText = st.smsHyxfText;
    Globals::SmsDhjfText = st.smsDhjfText;
    Globals::SmsKhxfText = st.smsKhxfText;
    Globals::SmsNet = st.smsNet;
}
}

QList<OperatorEntry> LoadOperators(QStringView rightColumn)
{
    // the column is one of the program's own names, never typed text
    const QString sql = QStringLiteral("select * from Users where %1<>0 order by id").arg(rightColumn);
    auto read = [&sql](bool *hasChain) {
        QList<OperatorEntry> out;
        TMyADOQuery q;
        q.SQL.Add(sql);
        q.OpenQuery();
        *hasChain = q.HasField(QStringLiteral("Chain_id"));
        for (; !q.Eof(); q.Next())
            out << OperatorEntry{q.FieldByName(QStringLiteral("id")).AsString(), q.FieldByName(QStringLiteral("U_Name")).AsString()};
        return out;
    };
    bool hasChain = true;
    QList<OperatorEntry> ops = read(&hasChain);
    if (!hasChain) {
        RmoHelper().TryExec(QStringLiteral("ALTER TABLE Users ADD Chain_ID varchar(50)"));
        RmoHelper().TryExec(QStringLiteral("ALTER TABLE Users ADD Chain_Name varchar(250)"));
        RmoHelper().TryExec(QStringLiteral("update Users set Chain_ID='01',Chain_Name='总店' where u_name ='admin'"));
        ops = read(&hasChain);
    }
    return ops;
}

bool HasNoPassword(const QString &key)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select U_Pass from Users where id=:v0"));
    q.setParam(0, key);
    q.OpenQuery();
    return !q.Eof() && q.Fields(0).AsString().isEmpty();
}

Outcome LogIn(const OperatorEntry &op, const QString &typedPassword, const Options &options)
{
    if (op.key.isEmpty()) return Outcome::NoOperator;
    // 1. The password, exactly as typed, against the chosen row's record.
    QString name;
    {
        TMyADOQuery u;
        u.SQL.Add(QStringLiteral("select U_Name, U_Pass from Users where id=:v0"));
        u.setParam(0, op.key);
        u.OpenQuery();
        if (u.Eof()) return Outcome::NoOperator;
        name = u.Fields(0).AsString();
        const Passwords::Check check = Passwords::Verify(typedPassword, u.Fields(1).AsString());
        if (check == Passwords::Check::Refused) return Outcome::WrongPassword;
        if (check == Passwords::Check::AcceptedPlain) {
            // An old plain password is replaced by its record at its first use.
            TMyADOQuery up;
            up.SQL.Add(QStringLiteral("update Users set U_Pass=:v0 where id=:v1"));
            up.setParams(Passwords::MakeRecord(typedPassword), op.key);
            RmoHelper().TryExec(up);
        }
    }

    // 2. The schema, brought to the current version.
    if (options.online) {
        SchemaUpgrade::Upgrade();
        // an SMS password still stored in clear is sealed on the way
        SetSecret::sealStoredSmsPassword();
    }

    // 3. The single-login marker of the new operator; the previous operator's stays
    // until the new login has succeeded.
    const QString previous = Globals::CurrentUserName;
    const bool alreadyHeld = !options.online || (options.changeOperator && previous == name);
    if (!alreadyHeld && !DM()->GetUse(name)) return Outcome::AlreadyLoggedIn;

    // 4. Everything the login loads, before any of it takes effect.
    State st;
    st.name = name;
    try {
        readRights(op.key, st);
        if (options.online) {
            TMyADOQuery clear;
            clear.SQL.Add(QStringLiteral("select p_LoginClear(:v0,:v1)"));
            clear.setParams(name, DateText::today());
            clear.OpenQuery();
        }
        st.wares = DmServices::UserWares(name);
        readSms(st);
        if (options.programSteps) options.programSteps(op.key, name);
    } catch (...) {
        if (!alreadyHeld) DM()->ExitUse(name);
        throw;
    }

    // 5. The switch: previous marker released, the new state in place.
    if (options.online && options.changeOperator && !previous.isEmpty() && previous != name) DM()->ExitUse(previous);
    commit(st);
    DmServices::WriteUseLog(QStringLiteral("登录程序"));
    if (options.startSmsLogin && !st.smsName.isEmpty() && st.smsAuto) MyThread::Start(st.smsNet, st.smsName, st.smsPass);
    const QString now = DateText::now();
    Globals::LoginTime = now;

    // The last operator of this computer; a new operator starts a new shift.
    IniFile ini = IniFile::inHome(QStringLiteral("Sys_Setup.ini"));
    const QString last = ini.ReadString(options.shiftSection, QStringLiteral("DL_Czy"));
    if (last.isEmpty() || last != name) {
        ini.WriteString(options.shiftSection, QStringLiteral("DL_Czy"), name);
        ini.WriteString(options.shiftSection, QStringLiteral("DL_sj"), now);
    }
    return Outcome::LoggedIn;
}

void SmsStatus::deliver(const QString &text)
{
    m_last = text;
    emit textReady(text);
}

SmsStatus *smsStatus()
{
    static SmsStatus *s = [] {
        auto *o = new SmsStatus;
        if (QCoreApplication::instance()) o->moveToThread(QCoreApplication::instance()->thread());
        return o;
    }();
    return s;
}
}

MyThread::MyThread(QString net, QString name, QString pass, QObject *parent)
    : QThread(parent), m_net(std::move(net)), m_name(std::move(name)), m_pass(std::move(pass))
{
}

void MyThread::Start(const QString &net, const QString &name, const QString &pass)
{
    auto *t = new MyThread(net, name.trimmed(), pass.trimmed());
    QObject::connect(t, &MyThread::statusText, Login::smsStatus(), &Login::SmsStatus::deliver, Qt::QueuedConnection);
    QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
}

void MyThread::run()
{
    const int r = Sms::SkInit(m_net, m_name, m_pass, 0, QString(), 0, QString(), QString());
    int balance = 0;
    if (r == 0 && Sms::SkQueryAccu(balance) != 0) balance = 0;
    const QString t = Sms::LoginStatusText(r, balance);
    if (!t.isEmpty()) emit statusText(t);
}
