#include "core/db/myadoquery.h"
#include <QRegularExpression>
#include "core/db/dbconnection.h"
#include <QSqlError>
#include <QSqlRecord>

QString TField::AsString() const
{
    if (IsNull()) return {};
    return m_v.toString();
}

int TField::AsInteger() const
{
    if (IsNull()) return 0;
    bool ok = false;
    int n = m_v.toInt(&ok);
    if (!ok) n = int(Currency::fromVariant(m_v).rounded(0).raw() / Currency::Scale);
    return n;
}

qint64 TField::AsLargeInt() const
{
    if (IsNull()) return 0;
    bool ok = false;
    qint64 n = m_v.toLongLong(&ok);
    if (!ok) n = Currency::fromVariant(m_v).rounded(0).raw() / Currency::Scale;
    return n;
}

double TField::AsFloat() const
{
    if (IsNull()) return 0;
    return m_v.toString().toDouble();
}

bool TField::AsBoolean() const
{
    if (IsNull()) return false;
    if (m_v.typeId() == QMetaType::Bool) return m_v.toBool();
    QString s = m_v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("t")) return true;
    return !Currency::fromString(s).isZero();
}

TMyADOQuery::TMyADOQuery() : TMyADOQuery(DbConnection::mainConnectionName()) {}

TMyADOQuery::TMyADOQuery(const QString &connectionName) : m_db(QSqlDatabase::database(connectionName, false)) {}

TMyADOQuery::TMyADOQuery(const QSqlDatabase &db) : m_db(db) {}

TMyADOQuery::~TMyADOQuery() { dropQuery(); }

// A query made in a session that has ended (the connection opened anew since, or
// found ended and not open yet) is retired instead of freed now (DbConnection::retire).
void TMyADOQuery::dropQuery()
{
    if (!m_query) return;
    const QString conn = m_db.connectionName();
    if (m_session != DbConnection::session(conn) || !m_db.isOpen()) DbConnection::retire(conn, std::move(*m_query));
    m_query.reset();
}

void TMyADOQuery::setConnection(const QSqlDatabase &db)
{
    CloseQuery();
    dropQuery();
    m_preparedOn.clear();
    m_db = db;
}

QString TMyADOQuery::rewriteParameters(const QString &sql, QStringList *names)
{
    QString out;
    out.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    auto isIdentStart = [](QChar c) { return c.isLetter() || c == u'_'; };
    auto isIdent = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    qsizetype i = 0;
    while (i < n) {
        QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // quoted literal or identifier; a doubled quote stays inside
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
        } else if (c == u'$' && (i == 0 || !isIdent(sql[i - 1]))) {
            // dollar-quoted body: $tag$ ... $tag$
            qsizetype j = i + 1;
            while (j < n && isIdent(sql[j]) && !sql[j].isDigit()) ++j;
            if (j < n && sql[j] == u'$') {
                QString tag = sql.mid(i, j - i + 1);
                qsizetype end = sql.indexOf(tag, j + 1);
                end = end < 0 ? n : end + tag.size();
                out += sql.mid(i, end - i);
                i = end;
            } else {
                out += c;
                ++i;
            }
        } else if (c == u':' && i + 1 < n && sql[i + 1] == u':') {
            out += QLatin1String("::");
            i += 2;
        } else if (c == u':' && i + 1 < n && isIdentStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isIdent(sql[j])) ++j;
            QString name = sql.mid(i + 1, j - i - 1);
            qsizetype idx = -1;
            for (qsizetype k = 0; k < names->size(); ++k)
                if (names->at(k).compare(name, Qt::CaseInsensitive) == 0) { idx = k; break; }
            if (idx < 0) { names->append(name); idx = names->size() - 1; }
            out += u'$' + QString::number(idx + 1);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

void TMyADOQuery::parse()
{
    if (SQL.revision() == m_parsedRevision && !m_preparedText.isNull()) return;
    QString text = SQL.Text();
    m_parsedRevision = SQL.revision();
    if (text == m_parsedFrom && !m_preparedText.isNull()) return;
    QStringList names;
    m_preparedText = rewriteParameters(text, &names);
    QList<TParam> params;
    for (const auto &nm : names) {
        TParam p{nm, {}};
        for (const auto &old : m_params) // a value given before the text changed is kept by name
            if (old.Name.compare(nm, Qt::CaseInsensitive) == 0) p.Value = old.Value;
        params << p;
    }
    m_params = params;
    m_paramAt.clear();
    for (int i = 0; i < m_params.size(); ++i) m_paramAt.insert(m_params[i].Name, i);
    m_parsedFrom = text;
    m_readsKeptSums = readsKeptSums(m_preparedText);
    m_severalStatements = holdsSeveralStatements(m_preparedText);
}

bool TMyADOQuery::holdsSeveralStatements(const QString &sql)
{
    const qsizetype n = sql.size();
    auto isIdent = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    bool ended = false; // a statement ended with a semicolon
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype j = sql.indexOf(u'\n', i);
            i = j < 0 ? n : j;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            // comments nest
            int depth = 1;
            qsizetype j = i + 2;
            while (j < n && depth > 0) {
                if (sql[j] == u'/' && j + 1 < n && sql[j + 1] == u'*') { ++depth; j += 2; }
                else if (sql[j] == u'*' && j + 1 < n && sql[j + 1] == u'/') { --depth; j += 2; }
                else ++j;
            }
            i = j;
            continue;
        }
        if (c == u';') { ended = true; ++i; continue; }
        if (ended) return true; // something follows a finished statement
        if (c == u'\'' || c == u'"') {
            // E'...' strings escape with a backslash; doubled quotes stay inside any
            const bool escapes = c == u'\'' && i > 0 && (sql[i - 1] == u'e' || sql[i - 1] == u'E') && (i < 2 || !isIdent(sql[i - 2]));
            qsizetype j = i + 1;
            while (j < n) {
                if (escapes && sql[j] == u'\\') { j += 2; continue; }
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            i = j + 1;
            continue;
        }
        if (c == u'$' && (i == 0 || !isIdent(sql[i - 1]))) {
            qsizetype j = i + 1;
            while (j < n && isIdent(sql[j]) && !sql[j].isDigit()) ++j;
            if (j < n && sql[j] == u'$') {
                const QString tag = sql.mid(i, j - i + 1);
                const qsizetype end = sql.indexOf(tag, j + 1);
                i = end < 0 ? n : end + tag.size();
                continue;
            }
        }
        ++i;
    }
    return false;
}

// The kept figures of the journal, the sales heads and the stock rows that postings
// only queue their rows or changes for (kv_SumQueue, kv_StockGoodsQueue,
// ix_summarytriggers.sql), and the functions that read them: a
// statement naming one first has the queue folded in, so it reads every posting.
bool TMyADOQuery::readsKeptSums(const QString &sql)
{
    static const QRegularExpression names(
        QStringLiteral("StockDaySum|StockLifeSum|StockPeriodSum|SalesLineDaySum|kv_GoodsUnitMonth|kv_GoodsUnitYear|kv_GoodsYearSum|kv_SupplierGoodsDay|kv_SalePartyDay|kv_SalePartyAll"
                       "|kv_CustomerSpend|kv_CustomerLedger|TakingsDaySum|StockGoodsSum|p_S_Stock3|kv_S_Stock3Totals|kv_StockPeriodKinds"),
        QRegularExpression::CaseInsensitiveOption);
    return names.match(sql).hasMatch();
}

QString TMyADOQuery::preparedText()
{
    parse();
    return m_preparedText;
}

int TMyADOQuery::ParamCount()
{
    parse();
    return int(m_params.size());
}

TParam &TMyADOQuery::Parameters(int index)
{
    parse();
    if (index < 0 || index >= m_params.size())
        throw DbError(QStringLiteral("参数索引超出范围：%1").arg(index));
    return m_params[index];
}

TParam &TMyADOQuery::ParamByName(const QString &name)
{
    parse();
    if (const auto at = m_paramAt.constFind(name); at != m_paramAt.cend()) return m_params[*at];
    for (auto &p : m_params)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0) return p;
    throw DbError(QStringLiteral("参数 %1 不存在").arg(name));
}

void TMyADOQuery::setParam(int index, const QVariant &value) { Parameters(index).Value = value; }
void TMyADOQuery::setParam(const QString &name, const QVariant &value) { ParamByName(name).Value = value; }

void TMyADOQuery::CopyMasterParams()
{
    if (!m_master || !m_master->Active() || m_master->Eof()) return;
    parse();
    for (auto &p : m_params)
        if (m_master->HasField(p.Name)) p.Value = m_master->FieldByName(p.Name).Value();
}

QString TMyADOQuery::NulRefusal() { return QStringLiteral("输入的内容含有无效的空字符（NUL），请删除后重新输入！"); }

static QVariant bindable(const QVariant &v)
{
    if (v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>().toVariant();
    if (v.typeId() == QMetaType::Bool) return QVariant(v.toBool() ? 1 : 0);
    return v;
}

// The server's error of `q` as this class throws it, with the statement `sql`.
[[noreturn]] static void throwError(const QSqlQuery &q, const QString &sql)
{
    throw DbError::fromSql(q.lastError(), sql);
}

void TMyADOQuery::run(bool expectRows)
{
    parse();
    if (!m_db.isValid() || !m_db.isOpen()) throw DbError::notConnected(m_preparedText);
    // a statement prepared in a session the connection has ended since is prepared anew
    const quint64 session = DbConnection::session(m_db.connectionName());
    if (!m_query || session != m_session) {
        dropQuery();
        m_query = std::make_unique<QSqlQuery>(m_db);
        m_preparedOn.clear();
        m_session = session;
    }
    m_query->setNumericalPrecisionPolicy(QSql::HighPrecision);
    m_query->setForwardOnly(false);
    m_active = false;
    if (m_readsKeptSums) {
        QSqlQuery fold(m_db);
        const QString sql = QStringLiteral("select kv_SumFold()");
        DMx::CountStatement();
        if (!fold.exec(sql)) throwError(fold, sql);
    }
    if (m_params.isEmpty()) {
        // No parameters: run as plain text, so several statements may share one text.
        m_preparedOn.clear();
        DMx::CountStatement();
        if (m_severalStatements) {
            // every statement's result is read to find a failing one; such a text
            // gives the rows it changed and no rows to read
            int rows = 0;
            if (!DMx::ExecText(*m_query, m_preparedText, &rows)) throwError(*m_query, m_preparedText);
            RowsAffected = rows;
            m_active = false;
            m_size = 0;
            m_row = -1;
            return;
        }
        if (!m_query->exec(m_preparedText)) throwError(*m_query, m_preparedText);
    } else {
        if (m_preparedOn != m_preparedText) {
            DMx::CountStatement();
            if (!m_query->prepare(m_preparedText)) {
                m_preparedOn.clear();
                throwError(*m_query, m_preparedText);
            }
            m_preparedOn = m_preparedText;
        }
        for (int i = 0; i < m_params.size(); ++i) {
            const QVariant &v = m_params[i].Value;
            // The server's text types cannot hold NUL; refused here with a message the
            // operator can act on instead of the driver's garbled statement error.
            if (v.typeId() == QMetaType::QString && v.toString().contains(QChar(0)))
                throw DbError(NulRefusal(), QStringLiteral("22021"), m_preparedText);
            m_query->bindValue(i, bindable(v));
        }
        DMx::CountStatement();
        if (!m_query->exec()) throwError(*m_query, m_preparedText);
    }
    RowsAffected = m_query->isSelect() ? 0 : m_query->numRowsAffected();
    if (RowsAffected < 0) RowsAffected = 0;
    if (expectRows || m_query->isSelect()) {
        m_active = m_query->isSelect();
        m_size = m_active ? m_query->size() : 0;
        if (m_size < 0) { // driver without size: count by walking
            m_size = 0;
            while (m_query->next()) ++m_size;
        }
        m_row = -1;
        if (m_active) First();
    }
}

void TMyADOQuery::OpenQuery()
{
    Filtered = false;
    Filter = nullptr;
    CloseQuery();
    run(true);
}

int TMyADOQuery::ExecQuery()
{
    CopyMasterParams();
    run(false);
    return RowsAffected;
}

void TMyADOQuery::CloseQuery()
{
    m_active = false;
    m_row = -1;
    m_size = 0;
    if (m_query) m_query->finish();
}

int TMyADOQuery::RecordCount() const
{
    if (!m_active) return 0;
    if (!Filtered || !Filter) return m_size;
    auto *self = const_cast<TMyADOQuery *>(this);
    int keep = m_row, count = 0;
    for (int r = 0; r < m_size; ++r) {
        self->m_query->seek(r);
        self->m_row = r;
        if (matches()) ++count;
    }
    self->m_row = keep;
    if (keep >= 0 && keep < m_size) self->m_query->seek(keep);
    return count;
}

bool TMyADOQuery::matches() const { return !Filtered || !Filter || Filter(*this); }

void TMyADOQuery::skipFiltered(bool forward)
{
    while (m_row >= 0 && m_row < m_size && !matches()) {
        m_row += forward ? 1 : -1;
        if (m_row >= 0 && m_row < m_size) m_query->seek(m_row);
    }
}

bool TMyADOQuery::seek(int row)
{
    if (!m_active || row < 0 || row >= m_size) return false;
    m_row = row;
    return m_query->seek(row);
}

void TMyADOQuery::First()
{
    if (!m_active) return;
    m_row = 0;
    if (m_size > 0) { m_query->seek(0); skipFiltered(true); }
}

void TMyADOQuery::Next()
{
    if (!m_active || m_row >= m_size) return;
    ++m_row;
    if (m_row < m_size) { m_query->seek(m_row); skipFiltered(true); }
}

void TMyADOQuery::Prior()
{
    if (!m_active || m_row < 0) return;
    --m_row;
    if (m_row >= 0) { m_query->seek(m_row); skipFiltered(false); }
}

void TMyADOQuery::Last()
{
    if (!m_active) return;
    m_row = m_size - 1;
    if (m_row >= 0) { m_query->seek(m_row); skipFiltered(false); }
}

bool TMyADOQuery::Eof() const { return !m_active || m_row >= m_size || m_size == 0; }
bool TMyADOQuery::Bof() const { return !m_active || m_row < 0 || m_size == 0; }

int TMyADOQuery::FieldCount() const { return m_query ? m_query->record().count() : 0; }

QStringList TMyADOQuery::FieldNames() const
{
    QStringList out;
    if (!m_query) return out;
    QSqlRecord r = m_query->record();
    for (int i = 0; i < r.count(); ++i) out << r.fieldName(i);
    return out;
}

bool TMyADOQuery::HasField(const QString &name) const
{
    return m_query && m_query->record().indexOf(name.toLower()) >= 0;
}

TField TMyADOQuery::FieldByName(const QString &name) const
{
    if (!m_query) throw DbError(QStringLiteral("字段 %1 不存在").arg(name));
    int idx = m_query->record().indexOf(name.toLower());
    if (idx < 0) idx = m_query->record().indexOf(name);
    if (idx < 0) throw DbError(QStringLiteral("字段 %1 不存在").arg(name));
    return Fields(idx);
}

TField TMyADOQuery::Fields(int index) const
{
    if (!m_query || Eof() || m_row < 0) return TField();
    return TField(m_query->value(index));
}

namespace DMx {
namespace {
thread_local quint64 t_statements = 0;
}
quint64 StatementsSent() { return t_statements; }
void CountStatement() { ++t_statements; }

bool ExecText(QSqlQuery &q, const QString &sql, int *rows)
{
    if (rows) *rows = 0;
    if (!q.exec(sql)) return false;
    // the later statements' results, already received with the first one
    do {
        if (rows && !q.isSelect()) *rows += qMax(0, q.numRowsAffected());
    } while (q.nextResult());
    return !q.lastError().isValid();
}
}
