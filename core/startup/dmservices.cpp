#include "core/startup/dmservices.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/base/korvexhome.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <stdexcept>
#include <sys/types.h>
#include <unistd.h>

namespace DmServices {

void WriteUseLog(const QString &content)
{
    try {
        TMyADOQuery q;
        q.SQL.Add(QStringLiteral("insert into UseLog(Date_Time,U_Name,Content) values(:v0,:v1,:v2)"));
        q.setParams(DateText::now(), Globals::CurrentUserName, content);
        RmoHelper().TryExec(q);
    } catch (...) {
        // the operation log never stops the operation it records
    }
}

void AddOften(const QString &formName, const QString &buttonName, const QString &caption)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("insert into Often(Form,Sender,zt,Caption) values(:v0,:v1,2,:v2)"));
    q.setParams(formName, buttonName, caption);
    q.ExecQuery();
}

QStringList UserWares(const QString &userName)
{
    // The operator's own warehouses; one without any may use every warehouse.
    QStringList wares;
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select w_name from U_Ware where U_Name=:v0 order by id"));
    q.setParam(0, userName);
    q.OpenQuery();
    for (; !q.Eof(); q.Next()) wares << q.Fields(0).AsString();
    if (!wares.isEmpty()) return wares;
    TMyADOQuery all;
    all.SQL.Add(QStringLiteral("select W_Name from WareBasic"));
    all.OpenQuery();
    for (; !all.Eof(); all.Next()) wares << all.Fields(0).AsString();
    return wares;
}

void LoadUserWares() { Globals::UserWareList = UserWares(Globals::CurrentUserName); }

QDateTime ChangeDateTime(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{1,2}):(\d{1,2}))?\s*$)"));
    auto m = re.match(text);
    if (!m.hasMatch()) throw std::invalid_argument(("'" + text + "' is not a valid date").toStdString());
    QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime t(0, 0, 0);
    if (!m.captured(4).isEmpty()) t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!d.isValid() || !t.isValid()) throw std::invalid_argument(("'" + text + "' is not a valid date").toStdString());
    return QDateTime(d, t);
}

Currency VariantToFloat(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.canConvert<Currency>() && v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>();
    const QString s = v.toString().trimmed();
    if (s.isEmpty()) return {};
    auto c = Currency::parse(s);
    if (!c) {
        bool ok = false;
        double d = s.toDouble(&ok);
        if (!ok) throw std::invalid_argument(("'" + s + "' is not a valid number").toStdString());
        return Currency::fromDouble(d);
    }
    return *c;
}

bool VariantToBoolean(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        bool ok = false;
        double d = s.toDouble(&ok);
        if (!ok) throw std::invalid_argument(("'" + s + "' is not a valid boolean").toStdString());
        return d != 0;
    }
    return v.toBool();
}

// DXRmb lives in chinesemoney.cpp.


std::array<LabelRecord, LabelRecordCount> &LabelRecords()
{
    static std::array<LabelRecord, LabelRecordCount> records;
    return records;
}

bool frxReport4GetValue(const QString &name, int n, QString *value)
{
    static const QStringList names{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("条码"),
                                   QStringLiteral("单价"), QStringLiteral("会员价"), QStringLiteral("单位"),
                                   QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("产地"),
                                   QStringLiteral("类型")};
    const qsizetype field = names.indexOf(name);
    if (field < 0 || n < 0 || n + 1 >= LabelRecordCount) return false;
    *value = LabelRecords()[size_t(n + 1)][size_t(field)];
    return true;
}

void TerminateApp(qint64 pid, int waitMs)
{
    if (pid <= 0 || pid == qint64(::getpid())) return;
    if (::kill(pid_t(pid), SIGTERM) != 0) return;
    QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        if (::kill(pid_t(pid), 0) != 0) return;
        QThread::msleep(20);
    }
    ::kill(pid_t(pid), SIGKILL);
}

namespace {
// The data file holds 64-byte records, each byte xor-ed with its position and a
// constant: record 0 the check value (16 hex digits of the name's SHA-1), record 1
// the name in UTF-8 padded with zero bytes.
constexpr int kRecord = 64;
QByteArray scramble(QByteArray data)
{
    for (int i = 0; i < data.size(); ++i) data[i] = char(uchar(data[i]) ^ uchar(0xA5 ^ (i & 0x3F)));
    return data;
}
QByteArray checkValue(const QByteArray &name)
{
    return QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex().left(16);
}
}

QString ReadOEMName() { return ReadOEMName(KorvexHome::programDir() + QStringLiteral("/API_USB.DLL")); }

QString ReadOEMName(const QString &path)
{
    QFile f(path);
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + path).toStdString());
    const QByteArray data = scramble(f.readAll());
    if (data.size() < 2 * kRecord) return {};
    QByteArray check = data.left(kRecord), name = data.mid(kRecord, kRecord);
    check.truncate(check.indexOf('\0') < 0 ? check.size() : check.indexOf('\0'));
    name.truncate(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0'));
    if (check != checkValue(name)) return {};
    return QString::fromUtf8(name).trimmed();
}

void WriteOEMName(const QString &path, const QString &name)
{
    QByteArray n = name.toUtf8().left(kRecord - 1);
    QByteArray rec0 = checkValue(n), rec1 = n;
    rec0.resize(kRecord, '\0');
    rec1.resize(kRecord, '\0');
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error(("cannot write " + path).toStdString());
    f.write(scramble(rec0 + rec1));
}
}
