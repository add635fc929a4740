#pragma once
// The one query class of both programs. The SQL text is built line by line with
// ":v0"-style parameters (any ":name" works), values are given by position or by
// name and always travel as bound values, numerics are read in full precision, and
// every error is thrown as DbError with the server's text.
//
//   TMyADOQuery q;                       // on the data module's connection
//   q.CloseQuery();
//   q.SQL.Clear();
//   q.SQL.Add("select * from Users where U_Name=:v0");
//   q.setParam(0, name);
//   q.OpenQuery();
//   while (!q.Eof()) { use(q.FieldByName("U_ID").AsString()); q.Next(); }
#include "core/base/currency.h"
#include "core/db/dberror.h"
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QHash>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>

class TField {
public:
    TField() = default;
    explicit TField(QVariant v) : m_v(std::move(v)) {}
    QVariant Value() const { return m_v; }
    bool IsNull() const { return m_v.isNull() || !m_v.isValid(); }
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    Currency AsCurrency() const { return Currency::fromVariant(m_v); }
    double AsFloat() const;
    bool AsBoolean() const;
private:
    QVariant m_v;
};

struct TParam {
    QString Name;
    QVariant Value;
};

class TMyADOQuery {
public:
    // SQL text as a list of lines; changing it re-reads the parameters on next use.
    class SqlLines {
    public:
        void Add(const QString &line) { m_lines << line; changed(); }
        void Clear() { m_lines.clear(); changed(); }
        QString Text() const { return m_lines.join(u'\n'); }
        void setText(const QString &t) { m_lines = QStringList{t}; changed(); }
        SqlLines &operator<<(const QString &line) { Add(line); return *this; }
        int Count() const { return int(m_lines.size()); }
        // Changes with every change of the text, to a value no other text of any query
        // had: a query whose text has not changed since it read the parameters needs
        // not join and compare the lines again.
        quint64 revision() const { return m_revision; }
    private:
        void changed()
        {
            static std::atomic<quint64> last{0};
            m_revision = ++last;
        }
        QStringList m_lines;
        quint64 m_revision = 0;
    };

    // On the data module's connection (ADOConnection1).
    TMyADOQuery();
    // On the named connection.
    explicit TMyADOQuery(const QString &connectionName);
    explicit TMyADOQuery(const QSqlDatabase &db);
    ~TMyADOQuery();
    TMyADOQuery(const TMyADOQuery &) = delete;
    TMyADOQuery &operator=(const TMyADOQuery &) = delete;

    void setConnection(const QSqlDatabase &db);
    QSqlDatabase connection() const { return m_db; }

    SqlLines SQL;

    // Parameters, in the order of their first appearance in the text.
    int ParamCount();
    TParam &Parameters(int index);
    TParam &ParamByName(const QString &name);
    void setParam(int index, const QVariant &value);
    void setParam(const QString &name, const QVariant &value);
    void setParam(int index, Currency value) { setParam(index, value.toVariant()); }
    void setParam(int index, int value) { setParam(index, QVariant(value)); }
    void setParam(int index, const QString &value) { setParam(index, QVariant(value)); }
    // Sets :v0, :v1 ... in order.
    template <typename... Args> void setParams(const Args &...args)
    {
        int i = 0;
        (setParam(i++, toVariant(args)), ...);
    }

    // Both throw DbError; a text value holding a NUL character is refused before it
    // reaches the server, with NulRefusal() as the message.
    void OpenQuery();
    int ExecQuery();
    static QString NulRefusal();
    void CloseQuery();
    // Copies the master row's values into parameters named like the master's fields.
    void CopyMasterParams();
    void setMasterSource(TMyADOQuery *master) { m_master = master; }

    bool Active() const { return m_active; }
    int RowsAffected = 0;

    // Row navigation over the opened result.
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    void First();
    void Next();
    void Prior();
    void Last();
    bool seek(int row);
    int RecNo() const { return m_row; } // 0-based row index, -1 when empty
    int RecordCount() const;
    int FieldCount() const;
    QStringList FieldNames() const;
    TField FieldByName(const QString &name) const; // case-insensitive; unknown name throws DbError
    TField Fields(int index) const;
    bool HasField(const QString &name) const;

    // Local filter over the opened result; OpenQuery switches it off.
    bool Filtered = false;
    std::function<bool(const TMyADOQuery &)> Filter;

    // The rewritten statement as sent to the server ($1, $2 ... in place of :names).
    QString preparedText();
    static QString rewriteParameters(const QString &sql, QStringList *names);
    static bool readsKeptSums(const QString &sql);
    // Whether the text holds more than one statement: a semicolon outside literals,
    // quoted names, comments and dollar-quoted bodies with more than blanks or
    // comments after it.
    static bool holdsSeveralStatements(const QString &sql);

private:
    template <typename T> static QVariant toVariant(const T &v)
    {
        if constexpr (std::is_same_v<T, Currency>) return v.toVariant();
        else return QVariant::fromValue(v);
    }
    void parse();
    void run(bool expectRows);
    bool matches() const;
    void skipFiltered(bool forward);
    void dropQuery();

    QSqlDatabase m_db;
    std::unique_ptr<QSqlQuery> m_query;
    QString m_parsedFrom;     // SQL text the parameters were read from
    quint64 m_parsedRevision = ~quint64(0); // SQL.revision() when they were read
    QString m_preparedText;
    QString m_preparedOn;     // text currently prepared on m_query
    quint64 m_session = 0;    // the connection's session m_query was made in
    bool m_readsKeptSums = false; // the text reads a figure postings add to later (parse())
    bool m_severalStatements = false; // the text holds several statements (parse())
    QList<TParam> m_params;
    QHash<QString, int> m_paramAt; // a parameter's place by its name as the text writes it
    TMyADOQuery *m_master = nullptr;
    bool m_active = false;
    int m_row = -1;
    int m_size = 0;
};

namespace DMx {
// Statements this thread has sent to the server (each prepare, execute, begin, commit
// and rollback is one round trip): a benchmark reads it before and after a save.
quint64 StatementsSent();
void CountStatement();

// Runs a plain text on `q` and returns false when any of its statements failed, with
// that statement's error in q.lastError(). The driver answers a text of several
// statements with the first statement's result and keeps the others aside, so a later
// statement's failure would otherwise go unseen (its work is undone by the server all
// the same). The results are all read here, none is left to read from `q`. `rows`, when
// given, gets the rows the statements changed, added up.
bool ExecText(QSqlQuery &q, const QString &sql, int *rows = nullptr);
}
