#include "pos/engine/localupload.h"
#include "core/base/datetext.h"
#include "core/base/engineerror.h"
#include "core/base/inifile.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/posting/documentposting.h"
#include "pos/engine/localfile.h"
#include "pos/engine/pos_dm.h"
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace Pos {
namespace {
const QString kServer = QStringLiteral("ADOC_Server");
const QString kClient = QStringLiteral("ADOC_Client");

void logFailure(const QString &number, const QString &text)
{
    IniFile::inHome(UploadLogFile()).WriteString(DateText::today(), number, text);
}

void countFailure(UploadResult &out, const QString &number, const QString &text)
{
    logFailure(number, text);
    ++out.failed;
    out.lastError = text;
}

QSqlQuery run(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) throw DbError::fromSql(q.lastError());
    for (const QVariant &v : values) q.addBindValue(v);
    if (!q.exec()) throw DbError::fromSql(q.lastError());
    return q;
}

// The upload's objects on the server, for an account set upgraded before them: the
// keys and the claim of a receipt, and the counter's heads and one-call posting that
// store the key (with the helper that raises the posting's failure, and the refusal of
// lines the posting shares with every other).
void ensureServerObjects()
{
    TMyADOQuery q(kServer);
    q.SQL.Add(QStringLiteral(
        "select to_regprocedure('kv_posreceiptclaim(varchar,varchar,varchar,varchar,varchar,boolean)') is not null"
        " and to_regprocedure('kv_postedorraise(integer,varchar,varchar)') is not null"
        " and to_regprocedure('kv_linerefusal(numeric,numeric,numeric,boolean)') is not null"
        " and (select count(*) from pg_proc where proname in ('kv_counterhead', 'p_savedj') and prosrc like '%kv.pos_key%') = 2"));
    q.OpenQuery();
    if (q.Fields(0).AsBoolean()) return;
    QStringList scripts;
    for (const char *name : {"p_PosUploadKey", "p_SavePOSCK", "kv_LineRefusal", "p_SaveDJ"}) {
        QFile f(QStringLiteral(":/sql/objects/%1.sql").arg(QLatin1String(name)));
        if (!f.open(QIODevice::ReadOnly)) throw DbError(QString::fromLatin1(name));
        scripts << QString::fromUtf8(f.readAll());
    }
    TRmoHelper h(kServer);
    h.BeginTrans();
    try {
        for (const QString &script : scripts) h.RunScript(script);
        h.CommitTrans();
    } catch (...) {
        h.RollbackTrans();
        throw;
    }
}

// The number to take when the receipt's own is held on the server by another
// receipt: the next serial of its operator and day that no local receipt has and
// that the sale screen neither holds nor gives next. The screen's sheet is at most one
// above the highest local receipt, or has its lines waiting in T_Table; once saved,
// its next is one above the highest receipt. So the number goes one above both. Offline
// serials start at 5001.
QString fallbackNumber(QSqlDatabase &local, const QString &number)
{
    const int dash = number.lastIndexOf(u'-');
    if (dash < 0) return {};
    const QString base = number.left(dash);
    auto top = [&](const QString &table) {
        // the table names are the program's own
        QSqlQuery q = run(local, QStringLiteral("select max(id) from %1 where id >= ? and id < ?").arg(table), {base + u'-', base + u'.'});
        return q.next() ? q.value(0).toString().mid(dash + 1).toInt() : 0;
    };
    const int screen = std::max(top(QStringLiteral("PJ_CK")) + 1, top(QStringLiteral("T_Table")));
    return base + u'-' + QStringLiteral("%1").arg(std::max(5000, screen) + 1, 4, 10, QLatin1Char('0'));
}

// True while the server still answers on the upload's connection.
bool serverAnswers()
{
    QSqlDatabase db = QSqlDatabase::database(kServer, false);
    if (!db.isOpen()) return false;
    QSqlQuery q(db);
    return q.exec(QStringLiteral("select 1")) && q.next();
}

// The goods' base unit on the server, which tells a line in the auxiliary unit.
class BaseUnits {
public:
    QString of(const QString &goods)
    {
        auto it = m_units.constFind(goods);
        if (it != m_units.cend()) return *it;
        TMyADOQuery q(kServer);
        q.SQL.Add(QStringLiteral("select P_Unit from PartBasic where P_ID = :v0"));
        q.setParam(0, goods);
        q.OpenQuery();
        const QString unit = q.Eof() ? QString() : q.Fields(0).AsString();
        m_units.insert(goods, unit);
        return unit;
    }
private:
    QHash<QString, QString> m_units;
};

// The places of a receipt head's columns in the rows of PJ_CK, found once for all
// heads (a look-up by name compares every column's name).
class HeadColumns {
public:
    explicit HeadColumns(const QSqlRecord &row) : m_row(row) {}
    int operator()(const char *name)
    {
        auto it = m_at.constFind(name);
        if (it == m_at.cend()) it = m_at.insert(name, m_row.indexOf(QString::fromLatin1(name)));
        return *it;
    }
private:
    QSqlRecord m_row;
    QHash<const char *, int> m_at;
};

Posting::CounterReceipt readReceipt(QSqlQuery &lines, const QSqlRecord &h, HeadColumns &at, BaseUnits &units)
{
    auto s = [&](const char *f) { return h.value(at(f)).toString(); };
    auto m = [&](const char *f) { return LocalFile::fromLocal(h.value(at(f))); };
    Posting::CounterReceipt r;
    r.key = s("POS_Key");
    r.number = s("id");
    r.dateTime = s("Date_Time");
    r.warehouse = s("W_Name");
    r.memberId = s("C_id");
    r.memberName = s("C_Name");
    r.handler = s("Personnel_Name");
    r.operatorName = s("U_Name");
    r.chainId = s("Chain_ID");
    r.sm = s("sm");
    r.ysJe = m("YS_je");
    r.ssJe = m("SS_je");
    r.yhJe = m("YH_je");
    r.ss = m("SS");
    r.yh = m("YH_je");
    r.fkXj = m("FK_Xj");
    r.fkCzk = m("FK_Czk");
    r.fkXyk = m("FK_Xyk");
    r.fkDjq = m("FK_Djq");
    r.fkJf = m("FK_JF");
    r.points = int(m("jf").truncated(0).raw() / Currency::Scale);
    r.pointsUsed = int(m("XF_JF").truncated(0).raw() / Currency::Scale);
    lines.addBindValue(r.number);
    if (!lines.exec()) throw DbError::fromSql(lines.lastError());
    for (QSqlQuery &l = lines; l.next();) {
        Posting::Line line;
        line.goods = l.value(0).toString();
        line.sl = LocalFile::fromLocal(l.value(1));
        line.dj = LocalFile::fromLocal(l.value(2));
        line.dzl = l.value(3).isNull() ? Currency(1) : LocalFile::fromLocal(l.value(3));
        line.bz = l.value(4).toString();
        line.barcode = l.value(5).toString();
        line.auxUnit = !l.value(6).toString().isEmpty() && l.value(6).toString() != units.of(line.goods);
        r.lines << line;
    }
    return r;
}

// A receipt the server holds, to be marked at the counter.
struct Mark {
    QString number, key, serverNumber;
    bool alreadyPosted = false;
};

// After the server's commits: the local receipts take the server's numbers and are
// marked, in one local transaction. A receipt whose mark is lost stays pending and
// the next upload only marks it (its key is on the server).
void markLocal(QSqlDatabase &local, const QList<Mark> &marks)
{
    if (!local.transaction()) throw DbError(local.lastError().text());
    try {
        for (const Mark &m : marks) {
            if (m.serverNumber != m.number) {
                run(local, QStringLiteral("update StockChange set id = ? where id = ?"), {m.serverNumber, m.number});
                run(local, QStringLiteral("update PJ_CK set id = ? where POS_Key = ?"), {m.serverNumber, m.key});
            }
            run(local, QStringLiteral("update PJ_CK set POSXS_ZT = 1 where POS_Key = ?"), {m.key});
        }
        if (!local.commit()) throw DbError(local.lastError().text());
    } catch (...) {
        local.rollback();
        throw;
    }
    for (const Mark &m : marks)
        if (m.serverNumber != m.number) logFailure(m.number, QStringLiteral("服务器上已有此单号，已改为%1上传").arg(m.serverNumber));
}
}

QString UploadLogFile() { return QStringLiteral("POS_Update.ini"); }

QString UploadSummary(const UploadResult &r)
{
    QStringList lines;
    const int up = r.uploaded + r.marked;
    if (up > 0 && r.renumbered > 0) lines << QStringLiteral("已上传%1张单据，其中%2张改了单号（见POS_Update.ini）。").arg(up).arg(r.renumbered);
    else lines << QStringLiteral("已上传%1张单据。").arg(up);
    if (r.failed == 1) lines << QStringLiteral("1张单据上传失败：%1（已记入POS_Update.ini，下次上传时再试）").arg(r.lastError);
    else if (r.failed > 1) lines << QStringLiteral("%1张单据上传失败，原因见POS_Update.ini，下次上传时再试。").arg(r.failed);
    if (r.connectionLost) lines << QStringLiteral("与服务器的连接已断开，上传已停止，其余%1张单据下次上传。").arg(r.left);
    return lines.join(u'\n');
}

UploadResult UploadLocalData(const QString &number, const std::function<void(int)> &progress, const UploadOptions &options)
{
    auto step = [&](int p) {
        if (progress) progress(p);
    };
    UploadResult out;
    step(0);
    try {
        const QString db = IniFile::inHome(QStringLiteral("SysSetup.ini")).ReadString(QStringLiteral("POS"), QStringLiteral("DateZT_Name"));
        if (db.isEmpty()) throw DbError(QStringLiteral("没有选择过帐套，请先使用联网状态登录"));
        DbConnection::open(kServer, TDM::StoredServer(), db);
        ensureServerObjects();
    } catch (const std::exception &e) {
        DbConnection::close(kServer);
        out.message = QStringLiteral("连接服务器数据库失败：") + QString::fromUtf8(e.what());
        return out;
    }
    step(10);
    QSqlDatabase local;
    bool ownLocal = false;
    try {
        local = LocalFile::openForWork(kClient, &ownLocal);
    } catch (const std::exception &e) {
        out.message = QStringLiteral("连接本地数据库失败：") + QString::fromUtf8(e.what());
        return out;
    }
    step(20);
    QList<QSqlRecord> heads;
    // the lines of a receipt, prepared once for all of them
    QSqlQuery lines(local);
    lines.setForwardOnly(true);
    try {
        if (!lines.prepare(QStringLiteral("select P_ID, Sl, Dj, dzl, bz, T_P_Tm, T_P_Unit from StockChange where id = ? order by Auto_ID")))
            throw DbError::fromSql(lines.lastError());
        // a receipt saved without a key gets one now, before anything goes to the server
        QSqlQuery keyless = run(local, QStringLiteral("select rowid from PJ_CK where POS_Key is null and coalesce(POSXS_ZT, 0) = 0"), {});
        QVariantList rows;
        while (keyless.next()) rows << keyless.value(0);
        if (!rows.isEmpty()) {
            if (!local.transaction()) throw DbError(local.lastError().text());
            try {
                for (const QVariant &row : rows) run(local, QStringLiteral("update PJ_CK set POS_Key = ? where rowid = ?"), {LocalFile::newKey(), row});
                if (!local.commit()) throw DbError(local.lastError().text());
            } catch (...) {
                local.rollback();
                throw;
            }
        }
        QSqlQuery q = number.isEmpty()
                          ? run(local, QStringLiteral("select * from PJ_CK where coalesce(POSXS_ZT, 0) = 0 order by Date_Time, id"), {})
                          : run(local, QStringLiteral("select * from PJ_CK where id = ?"), {number});
        while (q.next()) heads << q.record();
    } catch (const std::exception &e) {
        lines.finish();
        LocalFile::closeWork(local, ownLocal);
        out.message = QStringLiteral("连接本地数据库失败：") + QString::fromUtf8(e.what());
        return out;
    }
    step(30);
    out.ok = true;
    int done = 0;
    Posting::Session session(kServer);
    BaseUnits units;
    HeadColumns columns(heads.isEmpty() ? QSqlRecord() : heads.first());
    QList<Mark> marks;
    // The receipts of `marks` are committed on the server: made durable there, then
    // marked at the counter. Without the server they stay pending, unconfirmed.
    auto flush = [&] {
        if (marks.isEmpty()) return;
        try {
            // the receipts were committed without waiting for the server's disk; one
            // durable write makes them all durable before the counter forgets them
            TMyADOQuery durable(kServer);
            durable.SQL.Add(QStringLiteral("update POS_UploadKey set Date_Time = Date_Time where POS_Key = :v0"));
            durable.setParam(0, marks.last().key);
            durable.ExecQuery();
        } catch (const std::exception &) {
            if (!serverAnswers()) {
                out.connectionLost = true;
                out.left += int(marks.size());
                marks.clear();
                return;
            }
            throw;
        }
        markLocal(local, marks);
        for (const Mark &m : marks) {
            ++(m.alreadyPosted ? out.marked : out.uploaded);
            if (m.serverNumber != m.number) ++out.renumbered;
        }
        marks.clear();
    };
    auto flushOrLog = [&] {
        try {
            flush();
        } catch (const std::exception &e) {
            for (const Mark &m : marks) countFailure(out, m.number, QString::fromUtf8(e.what()));
            marks.clear();
        }
    };
    for (const QSqlRecord &h : heads) {
        const QString id = h.value(QStringLiteral("id")).toString();
        try {
            Posting::CounterReceipt r = readReceipt(lines, h, columns, units);
            r.fallbackNumber = [&local, number = r.number] { return fallbackNumber(local, number); };
            r.durable = false;
            r.linesInCall = options.linesInCall;
            const Posting::CounterReceiptResult res = session.postCounterReceipt(r);
            marks << Mark{r.number, r.key, res.number, res.alreadyPosted};
        } catch (const Refusal &e) {
            countFailure(out, id, e.message());
        } catch (const std::exception &e) {
            if (!serverAnswers()) {
                // the server went away: this receipt and the rest wait for the next upload
                out.connectionLost = true;
                logFailure(id, QStringLiteral("与服务器的连接已断开：") + QString::fromUtf8(e.what()));
                out.left += int(heads.size()) - done + int(marks.size());
                marks.clear();
                break;
            }
            countFailure(out, id, QString::fromUtf8(e.what()));
        }
        // the marks go down in batches: one local commit for many receipts
        if (marks.size() >= 200) {
            flushOrLog();
            if (out.connectionLost) {
                out.left += int(heads.size()) - done - 1;
                break;
            }
        }
        ++done;
        step(30 + 70 * done / std::max<qsizetype>(1, heads.size()));
    }
    if (!out.connectionLost) flushOrLog();
    lines.finish();
    LocalFile::closeWork(local, ownLocal);
    if (out.connectionLost) out.message = QStringLiteral("与服务器的连接已断开，上传已停止。");
    step(100);
    return out;
}
}
