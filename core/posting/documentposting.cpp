#include "core/posting/documentposting.h"
#include "core/base/codes.h"
#include "core/base/datetext.h"
#include "core/db/myadoquery.h"
#include "core/db/serverrefusal.h"
#include "core/db/rmohelper.h"
#include "core/posting/statementcache.h"
#include <QHash>
#include <algorithm>
#include <QMutex>
#include <QRegularExpression>
#include <QTime>
#include <mutex>
#include <optional>
#include <map>

namespace Posting {
namespace {
// A text[] literal of the given texts, every element quoted, so any text is one element.
QString arrayLiteral(const QStringList &items)
{
    QStringList quoted;
    for (QString s : items) {
        s.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        quoted << u'"' + s + u'"';
    }
    return u'{' + quoted.join(u',') + u'}';
}

// A numeric[] literal; absent values are NULL.
QString numericArray(const QList<std::optional<Currency>> &values)
{
    QStringList items;
    for (const auto &v : values) items << (v ? v->toSqlText() : QStringLiteral("NULL"));
    return u'{' + items.join(u',') + u'}';
}

QString dayText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The words of a document's operation log row; a kind without them writes none.
struct LogWords {
    QStringView name;       // ";商品销售;"
    QStringView quantity;   // "销售数量:"
    QStringView due;        // "应收金额:"
    QStringView paid;       // "实收金额:"
};

// What distinguishes the kinds of document on their way through the one posting.
struct Kind {
    int stockKind;          // Codes::StockKind
    QStringView ztsm;       // Codes::Ztsm
    QStringView prefix;     // Codes::Prefix
    int numberingKind;      // the kind p_Getid reads; 0: the day's heads of the prefix
    bool counter = false;   // the counter's costing and numbering
    LogWords log{};
};
const Kind kPurchase{Codes::StockKind::Purchase, Codes::Ztsm::Purchase, Codes::Prefix::PurchaseReceipt,
                     Codes::StockKind::Purchase, false, {u"商品入库", u"入库数量:", u"应付金额:", u"实付金额:"}};
const Kind kPurchaseReturn{Codes::StockKind::PurchaseReturn, Codes::Ztsm::PurchaseReturn, Codes::Prefix::PurchaseReturn,
                           Codes::StockKind::PurchaseReturn, false, {u"商品退货", u"退货数量:", u"应收金额:", u"实收金额:"}};
const Kind kSale{Codes::StockKind::Sale, Codes::Ztsm::Sale, Codes::Prefix::Sale, Codes::StockKind::Sale, false,
                 {u"商品销售", u"销售数量:", u"应收金额:", u"实收金额:"}};
const Kind kSalesReturn{Codes::StockKind::SaleReturn, Codes::Ztsm::SaleReturn, Codes::Prefix::SaleReturn,
                        Codes::StockKind::SaleReturn, false, {u"销售退货", u"退货数量:", u"应付金额:", u"实付金额:"}};
const Kind kExchange{Codes::StockKind::Sale, Codes::Ztsm::ExchangeOut, Codes::Prefix::Exchange, 0};
const Kind kCounterSale{Codes::StockKind::Sale, Codes::Ztsm::PosSale, Codes::Prefix::CounterSale,
                        Codes::StockKind::Sale, true};
// A function call of a posting statement: its text with parameters :v0, :v1 ... (and a
// FROM item it reads, if any) and their values. Calls are combined into one statement
// under their own parameter letters.
struct Call {
    QString sql;
    QVariantList values;
    QString from{};
    int numberAt = 0;       // the value that is the document's number
    template <typename... A> static QVariantList of(const A &...a)
    {
        const auto one = [](const auto &v) -> QVariant {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, Currency>) return v.toVariant();
            else return QVariant::fromValue(v);
        };
        return {one(a)...};
    }
    static QString named(const QString &sql, QChar letter)
    {
        // The same few texts come back at every posting: each is renamed once per
        // thread (a regular expression replacement costs more than the rest of building
        // the statement).
        thread_local QHash<QString, QString> renamed;
        const QString key = letter + sql;
        if (const auto it = renamed.constFind(key); it != renamed.cend()) return it.value();
        static const QRegularExpression v(QStringLiteral("(?<!:):v(\\d)"));
        if (renamed.size() > 512) renamed.clear();
        return renamed.insert(key, QString(sql).replace(v, QStringLiteral(":") + letter + QStringLiteral("\\1"))).value();
    }
    // The text under parameter letter `letter`; with `number` (an expression of the
    // statement, the number drawn in it) in place of the number's parameter.
    QString text(QChar letter, const QString &number = {}) const
    {
        if (number.isEmpty()) return named(sql, letter);
        // each ":v<numberAt>" (not "::v..." nor a longer parameter) becomes `number`; a
        // plain scan, as this runs for every posting
        const QString param = QStringLiteral(":v") + QString::number(numberAt);
        QString s;
        s.reserve(sql.size() + 64);
        qsizetype from = 0;
        for (qsizetype at = sql.indexOf(param); at >= 0; at = sql.indexOf(param, at + 1)) {
            const qsizetype end = at + param.size();
            if ((at > 0 && sql.at(at - 1) == u':') || (end < sql.size() && sql.at(end).isDigit())) continue;
            s += QStringView(sql).mid(from, at - from);
            s += number;
            from = end;
        }
        s += QStringView(sql).mid(from);
        return named(s, letter);
    }
    // Binds the values; without the number's when the statement draws it.
    void bind(TMyADOQuery &q, QChar letter, bool numberBound = true) const
    {
        for (int i = 0; i < values.size(); ++i)
            if (numberBound || i != numberAt) q.setParam(QStringLiteral("%1%2").arg(letter).arg(i), values[i]);
    }
};
} // namespace

struct Session::Impl : StatementCache {

    // The work lines of the document, one statement for all lines (:v0 the number); the
    // unit of each line is the goods' main or auxiliary unit.
    // `from` puts FROM items before the lines (a claim `c`), `where` a condition on them.
    // (the line arrays as sub-selects: planned for the arrays themselves, the goods
    // look-up of a few lines seemed cheaper than the one plan for any number of lines,
    // and the posting statement that holds it was planned again at every posting)
    static QString workLinesSql(const QString &number, const QString &from = {}, const QString &where = {})
    {
        return QStringLiteral(
            "insert into T_Table (id, P_ID, SL, DJ, dzl, U_Name, T_P_Unit, bz, T_P_Tm, Useful_Life)"
            " select %1, t.p, t.s, t.j, t.z, :v1, case when t.a then g.P_A_Unit else g.P_Unit end, t.b, t.m, t.u %2 order by t.n")
            .arg(number, lineArraysFrom(from, where));
    }
    // The same lines as one array of kv_WorkLine (column `lines`), for a posting that
    // hands them to p_PostLines in the call instead of through the work table (no rows
    // to write, read back and remove): numbers as the work table's columns keep them,
    // the same unit. Binds the arrays of bindWorkLines, without the operator.
    static QString lineArraySql(const QString &from = {}, const QString &where = {})
    {
        return QStringLiteral(
            "select array_agg(row(t.n, t.p, cast(t.s as numeric(19,4)), cast(t.j as numeric(19,4)), cast(t.z as numeric(19,4)),"
            " case when t.a then g.P_A_Unit else g.P_Unit end, t.b, t.m, t.u)::kv_WorkLine order by t.n) as lines %1")
            .arg(lineArraysFrom(from, where));
    }
    static QString lineArraysFrom(const QString &from, const QString &where)
    {
        return QStringLiteral(
            "from %1unnest((select cast(:v2 as varchar[])), (select cast(:v3 as numeric[])), (select cast(:v4 as numeric[])),"
            " (select cast(:v5 as numeric[])), (select cast(:v6 as boolean[])), (select cast(:v7 as varchar[])),"
            " (select cast(:v8 as varchar[])), (select cast(:v9 as varchar[])))"
            " with ordinality as t(p, s, j, z, a, b, m, u, n) left join PartBasic g on g.P_ID = t.p%2")
            .arg(from, where);
    }
    static void bindWorkLines(TMyADOQuery &q, const Document &d, QChar letter = u'v', bool withOperator = true)
    {
        QStringList ids, sl, dj, dzl, aux, bz, tm, life;
        for (const Line &l : d.lines) {
            ids << l.goods;
            sl << l.sl.toSqlText();
            dj << l.dj.toSqlText();
            dzl << l.dzl.toSqlText();
            aux << QString::fromLatin1(l.auxUnit ? "true" : "false");
            bz << l.bz;
            tm << l.barcode;
            life << l.usefulLife;
        }
        const QVariantList values{d.operatorName, arrayLiteral(ids), arrayLiteral(sl), arrayLiteral(dj), arrayLiteral(dzl),
                                  arrayLiteral(aux), arrayLiteral(bz), arrayLiteral(tm), arrayLiteral(life)};
        for (int i = withOperator ? 0 : 1; i < values.size(); ++i)
            q.setParam(QStringLiteral("%1%2").arg(letter).arg(i + 1), values[i]);
    }
    void insertWorkLines(const Document &d, const QString &number)
    {
        TMyADOQuery &q = stmt(workLinesSql(QStringLiteral(":v0")));
        q.setParam(QStringLiteral("v0"), number);
        bindWorkLines(q, d);
        q.ExecQuery();
    }
    // The claim of the document's number inside the posting (parameters :v0 ...): the
    // number given (p_ClaimNumber: that one, or the next free one of its prefix, day and
    // operator code when another save took it meanwhile), or without one the next number
    // of the kind, operator and day, drawn under the same numbering lock (kv_DrawNumber).
    // When the engine writes the lines itself, a number under which work lines wait
    // (another open form's) counts as taken.
    static Call claimCall(const QString &number, bool ownLines)
    {
        return {QStringLiteral("p_ClaimNumber(cast(:v0 as varchar), cast(:v1 as boolean))"),
                {number, QString::fromLatin1(ownLines ? "true" : "false")}};
    }
    static Call claimCall(const Document &d, const Kind &k, bool ownLines)
    {
        if (!d.number.isEmpty()) return claimCall(d.number, ownLines);
        return {QStringLiteral("kv_DrawNumber(cast(:v0 as varchar), cast(:v1 as varchar), cast(:v2 as int),"
                               " cast(:v3 as varchar), cast(:v4 as varchar), cast(:v5 as boolean), cast(:v6 as boolean))"),
                {k.prefix.toString(), dayText(d.date), k.numberingKind, d.operatorName, d.operatorCode,
                 QString::fromLatin1(k.counter ? "true" : "false"), QString::fromLatin1(ownLines ? "true" : "false")}};
    }

    // Claims the number and writes the work lines under the number it got, in one
    // statement; returns that number.
    QString claimWithWorkLines(const Document &d, const Kind &k)
    {
        const Call c = claimCall(d, k, true);
        TMyADOQuery &q = stmt(QStringLiteral("with c as materialized (select %1 as id) ").arg(c.text(u'c'))
                              + workLinesSql(QStringLiteral("c.id"), QStringLiteral("c, ")) + QStringLiteral(" returning id"));
        c.bind(q, u'c');
        bindWorkLines(q, d);
        q.OpenQuery();
        const QString n = q.IsEmpty() ? QString() : q.Fields(0).AsString();
        if (n.isEmpty()) throw Refusal(EngineError::Code::NumbersUsedUp);
        return n;
    }

    // Takes the document's number inside the transaction (claimCall).
    QString claim(const Call &c)
    {
        TMyADOQuery &q = stmt(QStringLiteral("select ") + c.text(u'v'));
        c.bind(q, u'v');
        q.OpenQuery();
        const QString n = q.Fields(0).AsString();
        if (n.isEmpty()) throw Refusal(EngineError::Code::NumbersUsedUp);
        return n;
    }

    // Whether the document's condition to go ahead holds (none: it does).
    bool goesAhead(const Document &d)
    {
        if (d.goAheadIf.sql.isEmpty()) return true;
        TMyADOQuery &q = stmt(QStringLiteral("select ") + d.goAheadIf.sql);
        Call{d.goAheadIf.sql, d.goAheadIf.params}.bind(q, u'v');
        q.OpenQuery();
        return q.Fields(0).AsBoolean();
    }

    void moveWorkLines(const QString &from, const QString &to)
    {
        TMyADOQuery &q = stmt(QStringLiteral("update T_Table set id=:v0 where id=:v1"));
        q.setParams(to, from);
        q.ExecQuery();
    }

    // The call of p_PostLines for the document (parameters :v0 ...); with `lines` (an
    // expression of the statement) the lines it posts, else those of the work table.
    static Call postLinesCall(const Document &d, const QString &number, const QString &dt, const Kind &k,
                              const QString &lines = {})
    {
        // The costs typed by line (the engine's own lines), or per goods for the form's
        // work lines: laid out in line order (as p_PostLines reads them) by the same
        // statement. The per-goods lookup sits in a function: as a subquery here, the
        // plans made for each value would cost less than the one plan for all, and the
        // statement would be planned again at every posting.
        QList<std::optional<Currency>> costs;
        for (const Line &l : d.lines) costs << l.cost;
        const bool perGoods = d.lines.isEmpty() && !d.typedCosts.isEmpty();
        QStringList goods;
        QList<std::optional<Currency>> goodsCosts;
        for (auto it = d.typedCosts.cbegin(); it != d.typedCosts.cend(); ++it) goods << it.key(), goodsCosts << it.value();
        const bool exchange = &k == &kExchange;
        return {QStringLiteral(
            "p_PostLines(cast(:v0 as varchar), cast(:v1 as int), :v2, :v3, :v4, :v5, :v6, :v7, :v8, :v9,"
            " cast(:v10 as boolean), cast(:v11 as boolean), :v12,"
            " case when cast(:v13 as boolean) then kv_WorkLineCosts(cast(:v0 as varchar), cast(:v14 as varchar[]),"
            "  cast(:v15 as numeric[])) else cast(:v16 as numeric[]) end,"
            " :v17, case when cast(:v18 as boolean) then cast(:v19 as varchar) end%1)")
                    .arg(lines.isEmpty() ? QString() : QStringLiteral(", ") + lines),
                {number, k.stockKind, k.ztsm.toString(), dt, d.operatorName, d.warehouse, d.partnerName, d.settlement,
                 d.partnerId, d.handler, QString::fromLatin1(d.allowNegative ? "true" : "false"),
                 QString::fromLatin1(k.counter ? "true" : "false"), exchange ? QString() : d.invoiceNo,
                 QString::fromLatin1(perGoods ? "true" : "false"), arrayLiteral(goods), numericArray(goodsCosts),
                 numericArray(costs), &k == &kSalesReturn || &k == &kPurchaseReturn ? d.sourceId : QString(),
                 QString::fromLatin1(exchange ? "true" : "false"), d.returnWarehouse}};
    }
    void postLines(const Document &d, const QString &number, const QString &dt, const Kind &k)
    {
        const Call c = postLinesCall(d, number, dt, k);
        TMyADOQuery &q = stmt(QStringLiteral("select ") + c.sql);
        c.bind(q, u'v');
        q.OpenQuery();
    }

    // The counter's one-call posting (p_SaveDJ: the lines, points and head in one call,
    // its failure raised by kv_PostedOrRaise) of the work lines under the number at
    // `post`'s numberAt. With `claimed` (a claim of the number given, at :v0, that yields
    // it or null) the statement first claims it and writes the document's own lines
    // under it, a transaction of its own; without, the number is claimed and the lines
    // are written in the open transaction. Returns the number posted under, empty when
    // the claim did not yield it (nothing was written).
    QString postOneCall(const Document &d, const Call &post, const std::optional<Call> &claimed)
    {
        if (!claimed) {
            TMyADOQuery &q = stmt(QStringLiteral("select kv_PostedOrRaise(r.Result, r.State, r.Reason) from %1 r").arg(post.text(u'v')));
            post.bind(q, u'v');
            q.OpenQuery();
            return post.values.at(post.numberAt).toString();
        }
        // (the lines' count read first: the call takes the lines the statement wrote)
        TMyADOQuery &q = stmt(
            QStringLiteral("with c as materialized (select %1 as id), w as (%2 returning 1)"
                           " select kv_PostedOrRaise(r.Result, r.State, r.Reason) from (select count(*) as n from w) x, c"
                           " cross join lateral %3 r where x.n > 0")
                .arg(claimed->text(u'c'),
                     Call::named(workLinesSql(QStringLiteral("c.id"), QStringLiteral("c, "),
                                              QStringLiteral(" where c.id = cast(:c0 as varchar)")),
                                 u'w'),
                     post.text(u's', QStringLiteral("case when x.n > 0 then c.id end"))));
        claimed->bind(q, u'c');
        bindWorkLines(q, d, u'w');
        post.bind(q, u's', false);
        q.OpenQuery();
        return q.IsEmpty() ? QString() : post.values.at(post.numberAt).toString();
    }

    // The operation log row of a document (kv_LogDocument: a failure to log never
    // stops the posting). Counts and quantities come from the work lines, so it runs
    // before the head consumes them.
    static Call logCall(const Document &d, const QString &number, const Kind &k)
    {
        return {QStringLiteral("kv_LogDocument(:v0, :v1, cast(:v2 as varchar) || cast(:v5 as varchar) || cast(:v6 as varchar),"
                               " :v3, :v4, :v5)"),
                {DateText::now(), d.operatorName,
                 QStringLiteral("操作员:%1;%2;单据号:").arg(d.operatorName, k.log.name.toString()),
                 k.log.quantity.toString(),
                 k.log.due.toString() + d.due.format(2) + k.log.paid.toString() + d.paid.format(2)
                     + QStringLiteral("优惠金额:") + d.discount.format(2),
                 number, QStringLiteral(";商品数:")},
                {},
                5};
    }

    // How a posting statement comes by its number: it claims the one given, it draws
    // the next one itself, or the number is claimed already in the open transaction.
    enum class Claim { Given, Drawn, Held };

    // The posting statement: the lines' postings, the log row and the head in one
    // statement, each step in a subquery of its own that the next one reads, so they run
    // in that order. Claim::Given first claims the number and posts only when it got the
    // number as given: a statement that posted nothing (no row) found the number taken
    // meanwhile. Claim::Drawn first draws the number, and every step reads it from the
    // step before. Returns the number posted under, empty when nothing was posted.
    // `givenClaim` stands in for the claim of the number given (its number at :v0; null
    // or another number when the posting is not to go ahead). `head(number, dt,
    // linesHanded)` gives the head's call; linesHanded: the lines go to the posting in
    // the call, none of them waits in the work table.
    template <typename Head>
    QString postStatement(Document &d, const Kind &k, Head &head, const QString &number, const QString &dt, Claim claim,
                          const std::optional<Call> &givenClaim = std::nullopt)
    {
        const bool drawn = claim == Claim::Drawn;
        // The engine's own lines are written by the statement itself, first (the
        // posting counts them before it runs). A head reading the lines in a FROM item
        // of this statement would not see them: that head posts in a transaction, as
        // does one reading them under a number the statement draws. Where no step but
        // the lines' posting reads them (no log row counts them), they go to it in the
        // call, and the work table is not touched.
        const bool writeLines = claim != Claim::Held && !d.lines.isEmpty();
        const bool handLines = writeLines && k.log.name.isEmpty();
        const Call lines = postLinesCall(d, number, dt, k, handLines ? QStringLiteral("w.lines") : QString());
        const Call hd = head(number, dt, handLines);
        if ((writeLines || drawn) && !hd.from.isEmpty()) return {};
        const std::optional<Call> claimed = claim == Claim::Held    ? std::nullopt
                                            : claim == Claim::Given && givenClaim ? givenClaim
                                                                                  : std::optional<Call>(claimCall(d, k, writeLines));
        // the number as the steps read it: its parameter, or the column of the step below
        const auto at = [&](const QString &step) { return drawn ? step + QStringLiteral(".id") : QString(); };
        const QString carried = drawn ? QStringLiteral(", c.id") : QString();
        // the condition the posting goes ahead on is tested before the claim; a posting
        // that draws its number or writes its lines tests it in its transaction instead
        const bool gated = !d.goAheadIf.sql.isEmpty();
        if (gated && (drawn || writeLines)) return {};
        QString source;
        if (handLines) source = drawn ? QStringLiteral(" from w, c where cardinality(w.lines) > 0")
                                      : QStringLiteral(" from w where cardinality(w.lines) > 0");
        else if (writeLines) source = drawn ? QStringLiteral(" from (select count(*) as n from w) x, c where x.n > 0")
                                            : QStringLiteral(" from (select count(*) as n from w) c where c.n > 0");
        else if (drawn) source = QStringLiteral(" from c");
        else if (claimed) // (gated here: neither drawn nor writing its lines)
            source = QStringLiteral(" from (select %1 as n%2 offset 0) c where c.n = cast(:c0 as varchar)")
                         .arg(claimed->text(u'c'),
                              gated ? QStringLiteral(" where ") + Call::named(d.goAheadIf.sql, u'q')
                                    : QString());
        QString sql = QStringLiteral("(select %1 as done%2%3 offset 0) l").arg(lines.text(u'l', at(QStringLiteral("c"))), carried, source);
        QString top = QStringLiteral("l");
        std::optional<Call> log;
        if (!k.log.name.isEmpty()) {
            log = logCall(d, number, k);
            sql = QStringLiteral("(select %1 as done%2 from %3 offset 0) g")
                      .arg(log->text(u'g', at(QStringLiteral("l"))), drawn ? QStringLiteral(", l.id") : QString(), sql);
            top = QStringLiteral("g");
        }
        QString with;
        if (drawn || writeLines) with = QStringLiteral("with c as materialized (select %1 as id)").arg(claimed->text(u'c'));
        // (a number given: lines only when the claim got it as given)
        const QString claimedAsGiven = drawn ? QString() : QStringLiteral(" where c.id = cast(:c0 as varchar)");
        if (handLines)
            with += QStringLiteral(", w as (%1)")
                        .arg(Call::named(lineArraySql(drawn ? QString() : QStringLiteral("c, "), claimedAsGiven), u'w'));
        else if (writeLines)
            with += QStringLiteral(", w as (%1 returning 1)")
                        .arg(Call::named(workLinesSql(QStringLiteral("c.id"), QStringLiteral("c, "), claimedAsGiven), u'w'));
        if (!with.isEmpty()) with += u' ';
        TMyADOQuery &q = stmt(QStringLiteral("%1select %2%3 from %4%5")
                                  .arg(with, hd.text(u'h', at(top)),
                                       drawn ? QStringLiteral(", ") + at(top) : QString(), sql,
                                       hd.from.isEmpty() ? QString() : QStringLiteral(", ") + Call::named(hd.from, u'h')));
        if (claimed) claimed->bind(q, u'c');
        if (gated && claimed) Call{d.goAheadIf.sql, d.goAheadIf.params}.bind(q, u'q');
        if (writeLines) bindWorkLines(q, d, u'w', !handLines);
        lines.bind(q, u'l', !drawn);
        if (log) log->bind(q, u'g', !drawn);
        hd.bind(q, u'h', !drawn);
        q.OpenQuery();
        if (q.IsEmpty()) return {};
        return drawn ? q.Fields(1).AsString() : number;
    }

    // The number, the work lines and the posting in one statement, a transaction of its
    // own (no BEGIN and COMMIT round trips): a form's work lines (waiting under its
    // number) are claimed and posted, the engine's own lines are written under the
    // number given or drawn and posted. When another save took the number given
    // meanwhile (the statement posted nothing), or when the head cannot post in one
    // statement, a transaction claims the number, moves the lines to it (or writes
    // them under it) and posts them.
    template <typename Head> QString post(Document &d, const Kind &k, Head head)
    {
        const bool ownLines = !d.lines.isEmpty();
        TRmoHelper h(conn);
        const QString dt = dayText(d.date) + QTime::currentTime().toString(QStringLiteral(" HH:mm:ss"));
        try {
            const QString posted = postStatement(d, k, head, d.number, dt, d.number.isEmpty() ? Claim::Drawn : Claim::Given);
            if (!posted.isEmpty()) return posted;
            // rolled back on the way out unless committed
            TransactionGuard tx(h);
            if (!goesAhead(d)) return {};
            QString number;
            if (ownLines) {
                number = claimWithWorkLines(d, k);
            } else {
                number = claim(claimCall(d, k, false));
                if (!d.number.isEmpty() && number != d.number) moveWorkLines(d.number, number);
            }
            postStatement(d, k, head, number, dt, Claim::Held);
            tx.commit();
            return number;
        } catch (...) {
            rollBackAndRethrow(h);
        }
    }

    // Inside a catch: rolls the posting back and throws the failure on, a refusal of
    // the posting functions (their own SQLSTATE) as Refusal with its text.
    [[noreturn]] static void rollBackAndRethrow(TRmoHelper &h)
    {
        h.RollbackTrans();
        try {
            throw;
        } catch (const DbError &e) {
            ServerRefusal::rethrow(e);
        }
    }
};

Session::Session(const QString &conn) : d(std::make_unique<Impl>()) { d->conn = conn; }
Session::~Session() = default;

QString Session::postPurchase(Document doc)
{
    return d->post(doc, kPurchase, [&](const QString &number, const QString &dt, bool) {
        return Call{QStringLiteral(
            "p_SaveRK(:v0,:v1,:v2,:v3,:v4,:v5,cast(:v6 as numeric),cast(:v7 as numeric),cast(:v8 as numeric),"
            ":v9,:v10,cast(:v11 as int),:v12,cast(:v7 as numeric),:v13,cast(:v8 as numeric),:v14,:v15,'',"
            "cast(:v16 as numeric),:v17,:v18)"),
                    Call::of(number, dt, doc.partnerId, doc.partnerName, doc.warehouse, doc.invoiceNo, doc.due, doc.paid,
                             doc.discount, doc.handler, doc.remark, Codes::RkKind::Receipt, doc.settlement,
                             QStringLiteral("进货:[%1]付款给[%2]%3元").arg(doc.settlement, doc.partnerName, doc.paid.format(2)),
                             doc.operatorName, doc.chainId, doc.prepay, doc.heldId, doc.orderId)};
    });
}

QString Session::postPurchaseReturn(Document doc)
{
    return d->post(doc, kPurchaseReturn, [&](const QString &number, const QString &dt, bool) {
        return Call{QStringLiteral(
            "p_SaveRK(:v0,:v1,:v2,:v3,:v4,:v5,-cast(:v6 as numeric),-cast(:v7 as numeric),-cast(:v8 as numeric),"
            ":v9,:v10,cast(:v11 as int),:v12,-cast(:v7 as numeric),:v13,-cast(:v8 as numeric),:v14,:v15,:v16,"
            "0,:v17,'')"),
                    Call::of(number, dt, doc.partnerId, doc.partnerName, doc.warehouse, doc.invoiceNo, doc.due, doc.paid,
                             doc.discount, doc.handler, doc.remark, Codes::RkKind::Return, doc.settlement,
                             QStringLiteral("退货:[%1]收款于[%2]%3元").arg(doc.settlement, doc.partnerName, doc.paid.format(2)),
                             doc.operatorName, doc.chainId, doc.sourceId, doc.heldId)};
    });
}

// The due date of a head: "yyyy-mm-dd" when one was given and a debt is left.
static QString repayText(const Document &d, Currency prepay)
{
    const bool debt = !(d.due - d.paid - d.discount - prepay).isZero();
    return d.repayDate.isValid() && debt ? dayText(d.repayDate) : QString();
}

QString Session::postSale(Document doc)
{
    return d->post(doc, kSale, [&](const QString &number, const QString &dt, bool) {
        return Call{QStringLiteral(
            "p_SaveCK(:v0,:v1,:v2,:v3,:v4,:v5,cast(:v6 as numeric),cast(:v7 as numeric),cast(:v8 as numeric),"
            ":v9,:v10,cast(:v11 as int),:v12,cast(:v7 as numeric),:v13,:v14,cast(:v8 as numeric),cast(:v7 as numeric),0,0,0,"
            ":v15,0,:v16,'',cast(:v17 as numeric),:v18,:v19)"),
                    Call::of(number, dt, doc.partnerId, doc.partnerName, doc.warehouse, doc.invoiceNo, doc.due, doc.paid,
                             doc.discount, doc.handler, doc.remark, Codes::CkKind::Sale, doc.settlement,
                             QStringLiteral("销售:[%1]收款于[%2]%3元").arg(doc.settlement, doc.partnerName, doc.paid.format(2)),
                             repayText(doc, doc.prepay), doc.operatorName, doc.chainId, doc.prepay, doc.heldId, doc.orderId)};
    });
}

QString Session::postSalesReturn(Document doc)
{
    return d->post(doc, kSalesReturn, [&](const QString &number, const QString &dt, bool) {
        return Call{QStringLiteral(
            "p_SaveCK(:v0,:v1,:v2,:v3,:v4,:v5,-cast(:v6 as numeric),-cast(:v7 as numeric),-cast(:v8 as numeric),"
            ":v9,:v10,cast(:v11 as int),:v12,-cast(:v7 as numeric),:v13,'',-cast(:v8 as numeric),-cast(:v7 as numeric),0,0,0,"
            ":v14,0,:v15,:v16,0,:v17,'')"),
                    Call::of(number, dt, doc.partnerId, doc.partnerName, doc.warehouse, doc.invoiceNo, doc.due, doc.paid,
                             doc.discount, doc.handler, doc.remark, Codes::CkKind::Return, doc.settlement,
                             QStringLiteral("退货:[%1]付款给[%2]%3元").arg(doc.settlement, doc.partnerName, doc.paid.format(2)),
                             doc.operatorName, doc.chainId, doc.sourceId, doc.heldId)};
    });
}

QString Session::postExchange(Document doc)
{
    return d->post(doc, kExchange, [&](const QString &number, const QString &dt, bool) {
        // The direction follows the lines: given out less than taken back (G < T) is a
        // refund, stored negated and without a prepayment deduction.
        return Call{QStringLiteral(
            "p_SaveCK(:v0,:v1,:v2,:v3,:v4,'',x.s*cast(:v5 as numeric),x.s*cast(:v6 as numeric),"
            "x.s*cast(:v7 as numeric),:v8,:v9,cast(:v10 as int),:v11,x.s*cast(:v6 as numeric),:v12,"
            "case when x.s < 0 then :v13 else :v14 end,x.s*cast(:v7 as numeric),x.s*cast(:v6 as numeric),0,0,0,"
            ":v15,0,:v16,'',case when x.s < 0 then 0 else cast(:v17 as numeric) end,'','')"),
                                Call::of(number, dt, doc.partnerId, doc.partnerName, doc.warehouse, doc.due, doc.paid, doc.discount,
                             doc.handler, doc.remark, Codes::CkKind::Sale, doc.settlement,
                             QStringLiteral("销售换货:[%1]收款于[%2]%3元").arg(doc.settlement, doc.partnerName, doc.paid.format(2)),
                             repayText(doc, {}), repayText(doc, doc.prepay), doc.operatorName, doc.chainId, doc.prepay),
                    QStringLiteral("(select case when coalesce(sum(kv_LineAmount(DJ, SL, dzl)), 0) < 0"
                                   " then -1 else 1 end as s from T_Table where id = (select cast(:v0 as varchar))) x")};
    });
}

Currency CounterCashPart(const Document &d)
{
    const Currency cash = d.paid - d.cardPaid - d.pointsPaid - d.creditPaid - d.voucherPaid;
    return cash < Currency() && d.due > Currency() ? Currency() : cash;
}

QString CounterPaymentText(Currency cash, Currency card, Currency credit, Currency voucher, Currency points, bool online)
{
    auto shortest = [](Currency c) {
        QString t = c.format(4);
        while (t.endsWith(u'0')) t.chop(1);
        if (t.endsWith(u'.')) t.chop(1);
        return t;
    };
    QString s = QStringLiteral("POS销售:[");
    const std::pair<const char16_t *, Currency> parts[] = {
        {u"现金:", cash}, {u"储值卡:", card}, {u"信用卡:", credit}, {u"代金券:", voucher}};
    for (const auto &p : parts)
        if (!p.second.isZero()) s += QString::fromUtf16(p.first) + shortest(p.second) + u';';
    if (!points.isZero()) s += (online ? QStringLiteral("积分：") : QStringLiteral("积分:")) + shortest(points);
    return s + u']';
}

QString Session::postCounterSale(Document doc)
{
    return d->post(doc, kCounterSale, [&](const QString &number, const QString &dt, bool linesHanded) {
        if (number.right(4) >= QLatin1String("5000")) throw Refusal(EngineError::Code::CounterNumbersUsedUp);
        const Currency cash = CounterCashPart(doc);
        return Call{QStringLiteral(
            "p_SavePOSCK(:v0,:v1,:v2,:v3,:v4,'',cast(:v5 as numeric),cast(:v6 as numeric),cast(:v7 as numeric),"
            ":v8,:v9,cast(:v10 as int),:v22,cast(:v6 as numeric),:v11,'',cast(:v7 as numeric),cast(:v14 as numeric),"
            "cast(:v15 as numeric),cast(:v19 as numeric),cast(:v20 as numeric),:v12,0,:v13,'',cast(:v16 as int),"
            "cast(:v17 as numeric),cast(:v18 as int),:v21,cast(:v23 as boolean))"),
                    {number, dt, doc.partnerId, doc.partnerName, doc.warehouse, doc.due.toVariant(),
                     doc.paid.toVariant(), doc.discount.toVariant(), doc.handler, Codes::Ztsm::PosSale.toString(),
                     Codes::CkKind::Sale,
                     CounterPaymentText(cash, doc.cardPaid, doc.creditPaid, doc.voucherPaid, doc.pointsPaid, true),
                     doc.operatorName, doc.chainId, cash.toVariant(), doc.cardPaid.toVariant(), doc.pointsEarned,
                     doc.pointsPaid.toVariant(), doc.pointsSpent, doc.creditPaid.toVariant(),
                     doc.voucherPaid.toVariant(), doc.heldId, doc.settlement,
                     QString::fromLatin1(linesHanded ? "true" : "false")}};
    });
}

// ---- Counter receipts from the offline file
// The key is claimed with the number (kv_PosReceiptClaim: the number's claim first, then
// the key, on every path). A receipt whose number is free and whose key is new posts
// in one statement, a transaction of its own, through the counter's one-call posting;
// the others (its number taken, its key there already) take a transaction of several
// steps. A receipt with goods taken back posts through p_PostLines, whose counter
// costing brings them back into stock.
CounterReceiptResult Session::postCounterReceipt(const CounterReceipt &r)
{
    Document doc;
    doc.number = r.number;
    doc.warehouse = r.warehouse;
    doc.partnerId = r.memberId;
    doc.partnerName = r.memberName;
    doc.settlement = QStringLiteral("现金");
    doc.operatorName = r.operatorName;
    doc.handler = r.handler;
    doc.chainId = r.chainId;
    doc.allowNegative = true;
    doc.lines = r.lines;
    // the head as it was sold; its lines were written with the receipt's branch
    // (kv.chain), so the head has none to add
    auto head = [&](const QString &number, const QString &, bool linesHanded) {
        return Call{QStringLiteral(
            "p_SavePOSCK(:v0,:v1,:v2,:v3,:v4,'',cast(:v5 as numeric),cast(:v6 as numeric),cast(:v7 as numeric),"
            ":v8,:v9,cast(:v10 as int),'现金',cast(:v11 as numeric),:v12,'',cast(:v13 as numeric),cast(:v14 as numeric),"
            "cast(:v15 as numeric),cast(:v16 as numeric),cast(:v17 as numeric),:v18,0,:v19,'',cast(:v20 as int),"
            "cast(:v21 as numeric),cast(:v22 as int),'',cast(:v23 as boolean))"),
                    Call::of(number, r.dateTime, r.memberId, r.memberName, r.warehouse, r.ysJe, r.ssJe, r.yhJe, r.handler,
                             Codes::Ztsm::PosSale.toString(), Codes::CkKind::Sale, r.ss, r.sm, r.yh, r.fkXj, r.fkCzk,
                             r.fkXyk, r.fkDjq, r.operatorName, r.chainId, r.points, r.fkJf, r.pointsUsed,
                             QString::fromLatin1(linesHanded ? "true" : "false"))};
    };
    // the replay's settings, the number and the key (kv_PosReceiptClaim); the replay
    // costs what no layer covers instead of refusing it, since the goods have left already
    auto claimCall = [&](bool givenOnly) {
        return Call{QStringLiteral("kv_PosReceiptClaim(cast(:v0 as varchar), cast(:v1 as varchar), cast(:v2 as varchar),"
                                   " cast(:v3 as varchar), cast(:v4 as varchar), cast(:v5 as boolean))"),
                    {r.number, r.key, DateText::now(), QString::fromLatin1(r.durable ? "on" : "off"), r.chainId,
                     QString::fromLatin1(givenOnly ? "true" : "false")}};
    };
    // the receipt through p_SaveDJ under `number`, as it was sold (its points as earned
    // at the counter: kv.replay)
    auto oneCall = [&](const QString &number) {
        return Call{QStringLiteral(
            "p_SaveDJ(:v0,:v1,:v2,:v3,:v4,:v5,:v6,:v7,cast(:v8 as numeric),cast(:v9 as numeric),cast(:v10 as numeric),"
            "cast(:v11 as numeric),:v12,cast(:v13 as numeric),cast(:v14 as numeric),cast(:v15 as numeric),"
            "cast(:v16 as numeric),cast(:v17 as numeric),cast(:v18 as numeric),cast(:v19 as numeric),"
            "cast(:v20 as numeric),0,'')"),
                    Call::of(r.warehouse, r.handler, number, r.dateTime, r.operatorName, r.memberName, r.memberId, r.chainId,
                             r.ysJe, r.ssJe, r.yhJe, r.ss, r.sm, r.yh, r.fkXj, r.fkCzk, r.fkXyk, r.fkDjq, r.points, r.fkJf,
                             r.pointsUsed),
                    {},
                    2};
    };
    const bool takesBack =
        r.linesInCall || std::any_of(r.lines.cbegin(), r.lines.cend(), [](const Line &l) { return l.sl < Currency(); });
    TRmoHelper h(d->conn);
    try {
        // the usual receipt: its number free, its key new; one statement posts it
        const QString posted = takesBack ? d->postStatement(doc, kCounterSale, head, r.number, r.dateTime, Impl::Claim::Given,
                                                            claimCall(true))
                                         : d->postOneCall(doc, oneCall(r.number), claimCall(true));
        if (!posted.isEmpty()) return {posted, false};

        TransactionGuard tx(h);
        CounterReceiptResult out;
        const Call c = claimCall(false);
        TMyADOQuery &key = d->stmt(QStringLiteral("select ") + c.text(u'v'));
        c.bind(key, u'v');
        key.OpenQuery();
        if (key.Fields(0).IsNull()) {
            // the key is here: the receipt was uploaded before
            TMyADOQuery &was = d->stmt(QStringLiteral("select id from POS_UploadKey where POS_Key = :v0"));
            was.setParam(0, r.key);
            was.OpenQuery();
            out.number = was.Fields(0).AsString();
            out.alreadyPosted = true;
            return out;
        }
        out.number = key.Fields(0).AsString();
        if (out.number.isEmpty()) throw Refusal(EngineError::Code::NumbersUsedUp);
        if (out.number != r.number && r.fallbackNumber)
            if (const QString other = r.fallbackNumber(); !other.isEmpty()) out.number = d->claim(Impl::claimCall(other, true));
        d->insertWorkLines(doc, out.number);
        if (takesBack) d->postStatement(doc, kCounterSale, head, out.number, r.dateTime, Impl::Claim::Held);
        else d->postOneCall(doc, oneCall(out.number), std::nullopt);
        // the key names the number the receipt took
        TMyADOQuery &mark = d->stmt(QStringLiteral("update POS_UploadKey set id = :v1 where POS_Key = :v0 and id <> :v1"));
        mark.setParam(QStringLiteral("v0"), r.key);
        mark.setParam(QStringLiteral("v1"), out.number);
        mark.ExecQuery();
        tx.commit();
        return out;
    } catch (...) {
        Impl::rollBackAndRethrow(h);
    }
}

CounterReceiptResult postCounterReceipt(const CounterReceipt &r, const QString &conn)
{
    return Session(conn).postCounterReceipt(r);
}

QList<int> LinesNeedingCost(const Document &d, const QString &conn)
{
    // an exchange's lines taken back go into the return warehouse
    auto warehouseOf = [&](const Line &l) {
        return l.sl < Currency() && !d.returnWarehouse.isNull() ? d.returnWarehouse : d.warehouse;
    };
    QStringList goods, warehouses;
    for (const Line &l : d.lines) {
        goods << l.goods;
        warehouses << warehouseOf(l);
    }
    TMyADOQuery q(conn);
    q.SQL.Add(QStringLiteral("select distinct t.g, t.w from unnest(cast(:v0 as varchar[]), cast(:v1 as varchar[])) as t(g, w)"
                             " join PartBasic p on p.P_ID = t.g where p.P_Costing = :v2"
                             " and not exists (select 1 from Stock s where s.P_ID = t.g and s.W_Name = t.w)"));
    q.setParams(arrayLiteral(goods), arrayLiteral(warehouses), Codes::Costing::Manual.toString());
    q.OpenQuery();
    QStringList needing;
    for (; !q.Eof(); q.Next()) needing << q.Fields(0).AsString() + u'\t' + q.Fields(1).AsString();
    QList<int> lines;
    for (int i = 0; i < d.lines.size(); ++i)
        if (needing.removeOne(d.lines[i].goods + u'\t' + warehouseOf(d.lines[i]))) lines << i;
    return lines;
}

// The one-off postings share one session per connection, so a form's save runs the
// statements its earlier saves prepared. A connection is used by one thread; its
// session is dropped when the connection is closed or opened anew. (Kept on the heap
// for the program's life: a session left at exit is never destroyed after its driver.)
static Session &sharedSession(const QString &conn)
{
    static QMutex lock;
    static auto *kept = new std::map<QString, std::unique_ptr<Session>>;
    static std::once_flag hooked;
    std::call_once(hooked, [] {
        DbConnection::addCloseHook([](const QString &name) {
            std::unique_ptr<Session> gone;
            QMutexLocker l(&lock);
            const auto it = kept->find(name);
            if (it == kept->end()) return;
            gone = std::move(it->second);
            kept->erase(it);
        });
    });
    QMutexLocker l(&lock);
    auto &s = (*kept)[conn];
    if (!s) s = std::make_unique<Session>(conn);
    return *s;
}

QString postPurchase(Document d, const QString &conn) { return sharedSession(conn).postPurchase(std::move(d)); }
QString postPurchaseReturn(Document d, const QString &conn) { return sharedSession(conn).postPurchaseReturn(std::move(d)); }
QString postSale(Document d, const QString &conn) { return sharedSession(conn).postSale(std::move(d)); }
QString postSalesReturn(Document d, const QString &conn) { return sharedSession(conn).postSalesReturn(std::move(d)); }
QString postExchange(Document d, const QString &conn) { return sharedSession(conn).postExchange(std::move(d)); }
QString postCounterSale(Document d, const QString &conn) { return sharedSession(conn).postCounterSale(std::move(d)); }
}
