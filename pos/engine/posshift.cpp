#include "pos/engine/posshift.h"
#include "core/lines/docline.h"
#include "core/admin/passwords.h"
#include "core/base/codes.h"
#include "core/base/inifile.h"
#include "core/db/exesql.h"
#include "pos/engine/lineamount.h"
#include "pos/engine/pos_dm.h"
#include "pos/engine/possql.h"
#include <QHash>
#include <QSqlRecord>

namespace Pos::Shift {
namespace {
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString at(const QDate &d, const char *time) { return d.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + QLatin1String(time); }

// The money and quantity fields of every list here.
bool isMoneyField(const QString &f)
{
    static const QStringList names{
        QStringLiteral("dj"),     QStringLiteral("sl"),     QStringLiteral("dzl"),    QStringLiteral("SS_je"),
        QStringLiteral("YS_je"),  QStringLiteral("YH_je"),  QStringLiteral("FK_Xj"),  QStringLiteral("FK_Czk"),
        QStringLiteral("FK_Xyk"), QStringLiteral("FK_Djq"), QStringLiteral("fk_jf"),  QStringLiteral("jf"),
        QStringLiteral("xf_jf"),  QStringLiteral("P_RetailPrice"), QStringLiteral("Part_SL")};
    for (const QString &n : names)
        if (n.compare(f, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// The rows of a statement, money fields as Currency (a null rate reads as 1).
Rows read(QSqlQuery &q)
{
    Rows r;
    const QSqlRecord rec = q.record();
    QVector<bool> money(rec.count());
    for (int i = 0; i < rec.count(); ++i) {
        r.fields << rec.fieldName(i);
        money[i] = isMoneyField(rec.fieldName(i));
    }
    while (q.next()) {
        QVector<QVariant> row(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            if (!money[i]) {
                row[i] = q.value(i).isNull() ? QVariant(QString()) : q.value(i);
                continue;
            }
            const bool rate = r.fields[i].compare(QLatin1String("dzl"), Qt::CaseInsensitive) == 0;
            row[i] = QVariant::fromValue(rate && q.value(i).isNull() ? Currency(1) : PosSql::money(q.value(i)));
        }
        r.rows << row;
    }
    return r;
}

Rows selectRows(const QString &sql, const QVariantList &values) {
    QSqlQuery q = PosSql::run(sql, values);
    return read(q);
}

// Adds zhj (dj × dzl) and zje (dj × sl × dzl), as the sale screen rounds them, to line rows.
Rows withAmounts(Rows r)
{
    r.fields << QStringLiteral("zhj") << QStringLiteral("zje");
    for (auto &row : r.rows) {
        const Currency dj = row[r.column(QStringLiteral("dj"))].value<Currency>();
        const Currency sl = row[r.column(QStringLiteral("sl"))].value<Currency>();
        const Currency dzl = row[r.column(QStringLiteral("dzl"))].value<Currency>();
        row << QVariant::fromValue(LinePrice(dj, dzl)) << QVariant::fromValue(LineAmount(dj, sl, dzl));
    }
    return r;
}

// Lines grouped by `keys` in their first order: `quantityField` sums sl (times the
// line's base factor when `factor` names a field), `amountField` sums the line amounts.
Rows group(const Rows &lines, const QStringList &keys, const QString &quantityField, const QString &amountField,
           const std::function<Currency(int row)> &factor = {})
{
    Rows out;
    out.fields = keys;
    if (!quantityField.isEmpty()) out.fields << quantityField;
    out.fields << amountField;
    QHash<QString, int> at;
    const int dj = lines.column(QStringLiteral("dj")), sl = lines.column(QStringLiteral("sl")),
              dzl = lines.column(QStringLiteral("dzl"));
    QList<int> keyColumns;
    for (const QString &k : keys) keyColumns << lines.column(k);
    for (int i = 0; i < lines.size(); ++i) {
        const auto &row = lines.rows[i];
        QStringList parts;
        for (int c : keyColumns) parts << row[c].toString();
        const QString key = parts.join(QChar(0x1F));
        auto it = at.find(key);
        if (it == at.end()) {
            QVector<QVariant> g;
            for (int c : keyColumns) g << row[c];
            if (!quantityField.isEmpty()) g << QVariant::fromValue(Currency());
            g << QVariant::fromValue(Currency());
            out.rows << g;
            it = at.insert(key, int(out.rows.size()) - 1);
        }
        QVector<QVariant> &g = out.rows[*it];
        const Currency q = row[sl].value<Currency>();
        if (!quantityField.isEmpty()) {
            const Currency base = factor ? q * factor(i) : q;
            g[keys.size()] = QVariant::fromValue(g[keys.size()].value<Currency>() + base);
        }
        const int a = int(g.size()) - 1;
        g[a] = QVariant::fromValue(g[a].value<Currency>() + LineAmount(row[dj].value<Currency>(), q, row[dzl].value<Currency>()));
    }
    return out;
}

// Appends "and (upper(c1) like :vN escape '\' or ...)" for a typed text.
void addContains(QString &sql, QVariantList &values, const QString &text, const QStringList &columns)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return;
    QStringList ors;
    for (const QString &c : columns) ors << QStringLiteral("upper(%1) like :v%2 escape '\\'").arg(c).arg(values.size());
    sql += QStringLiteral(" and (") + ors.join(QStringLiteral(" or ")) + u')';
    values << PosSql::containsPattern(t);
}

// Appends the goods-class condition: one array value on the server, one bound
// placeholder per code on the file.
void addClasses(QString &sql, QVariantList &values, const QStringList &codes, const QString &column)
{
    if (codes.isEmpty()) return;
    if (!PosSql::onFile()) {
        sql += QStringLiteral(" and %1 = any(cast(:v%2 as text[]))").arg(column).arg(values.size());
        values << DMx::TextArray(codes);
        return;
    }
    QStringList marks;
    for (const QString &c : codes) {
        marks << QStringLiteral(":v%1").arg(values.size());
        values << c;
    }
    sql += QStringLiteral(" and %1 in (%2)").arg(column, marks.join(QStringLiteral(", ")));
}

// The operator's "LS" sale lines of a window (kind 4).
QString shiftLines(const QString &columns, QVariantList &values, const QString &user, const Window &w)
{
    values = {user, w.from, w.to};
    return QStringLiteral("select %1 from StockChange s join PartBasic p on p.P_ID = s.P_ID"
                          " where s.Zt = 4 and s.U_Name = :v0 and s.Date_Time >= :v1 and s.Date_Time <= :v2"
                          " and s.id like 'LS%'")
        .arg(columns);
}
} // namespace

QStringList PickCaptions()
{
    return {QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("本周"),
            QStringLiteral("本月"), QStringLiteral("本年"), QStringLiteral("所有")};
}

Window HeldPick(Pick pick, const QDateTime &now, const Window &current)
{
    const QDate today = now.date();
    const QString end = at(today, "23:59:59");
    switch (pick) {
    case Pick::Today: {
        const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
        return {day + current.from.mid(10), day + current.to.mid(10)};
    }
    case Pick::Yesterday: return {at(today.addDays(-1), "00:01:01"), at(today.addDays(-1), "23:59:59")};
    case Pick::ThisWeek: return {at(today.addDays(1 - today.dayOfWeek()), "00:01:01"), end};
    case Pick::ThisMonth: return {at(QDate(today.year(), today.month(), 1), "00:01:01"), end};
    case Pick::ThisYear: return {at(today.addDays(-365), "00:01:01"), end};
    case Pick::All: return {at(QDate(2000, 1, 1), "00:01:01"), end};
    }
    return current;
}

Window ShiftPick(Pick pick, const QDateTime &now)
{
    const QDate today = now.date();
    const QString end = at(today, "23:59:59");
    switch (pick) {
    case Pick::Today: return {at(today, "00:00:00"), end};
    case Pick::Yesterday: return {at(today.addDays(-1), "00:00:00"), at(today.addDays(-1), "23:59:59")};
    case Pick::ThisWeek: return {at(today.addDays(1 - today.dayOfWeek()), "00:00:00"), end};
    case Pick::ThisMonth: return {at(QDate(today.year(), today.month(), 1), "00:00:00"), end};
    case Pick::ThisYear: return {at(QDate(today.year(), 1, 1), "00:00:00"), end};
    case Pick::All: return {at(QDate(2000, 1, 1), "00:00:00"), end};
    }
    return {};
}

QString DateTimeText(const QDateTime &t) { return t.toString(kTimeFormat); }

QString ShiftStart(const QDateTime &now)
{
    const QString s = IniFile::inHome(QStringLiteral("Sys_Setup.ini")).ReadString(QStringLiteral("KvCSPOS"), QStringLiteral("DL_sj"));
    return s.trimmed().isEmpty() ? DateTimeText(now) : s.trimmed();
}

int Rows::column(const QString &field) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Rows::value(int row, const QString &field) const
{
    const int c = column(field);
    return c < 0 || row < 0 || row >= rows.size() ? QVariant() : rows[row][c];
}

Currency Rows::money(int row, const QString &field) const { return value(row, field).value<Currency>(); }

// ---- Held sales

Rows HeldList(const QString &user, const HeldFilter &f)
{
    QString sql = QStringLiteral("select id, W_Name, Personnel_Name, Provide_id, Provide_Name, Date_Time, dj, sl, dzl from TempSheet"
                                 " where U_Name = :v0 and Zt = :v1 and Date_Time >= :v2 and Date_Time <= :v3");
    QVariantList values{user, Codes::HeldKind::Sale, f.window.from, f.window.to};
    if (!f.handler.isEmpty()) {
        sql += QStringLiteral(" and Personnel_Name = :v%1").arg(values.size());
        values << f.handler;
    }
    addContains(sql, values, f.number, {QStringLiteral("id")});
    sql += QStringLiteral(" order by Date_Time desc, id");
    return group(selectRows(sql, values),
                 {QStringLiteral("id"), QStringLiteral("W_Name"), QStringLiteral("Personnel_Name"), QStringLiteral("Provide_id"),
                  QStringLiteral("Provide_Name"), QStringLiteral("Date_Time")},
                 {}, QStringLiteral("zje"));
}

Rows HeldLines(const QString &heldId)
{
    const QString order = PosSql::onFile() ? QStringLiteral("t.rowid") : QStringLiteral("t.ctid");
    return withAmounts(selectRows(QStringLiteral("select t.P_ID, p.P_Name, t.T_P_Unit, t.dj, t.dzl, t.sl from TempSheet t"
                                             " join PartBasic p on p.P_ID = t.P_ID where t.id = :v0 order by %1")
                                  .arg(order),
                              {heldId}));
}

void DeleteHeld(const QString &heldId, const QString &user)
{
    PosSql::run(QStringLiteral("delete from TempSheet where id = :v0 and U_Name = :v1 and Zt = :v2"),
                {heldId, user, Codes::HeldKind::Sale});
}

// ---- Reprint

Rows ReprintList(const QString &user, const ReprintFilter &f)
{
    QString sql = QStringLiteral("select id, W_Name, Personnel_Name, C_id, C_Name, Date_Time, SS_je from PJ_CK"
                                 " where U_Name = :v0 and Date_Time >= :v1 and Date_Time <= :v2");
    QVariantList values{user, f.window.from, f.window.to};
    if (!f.handler.isEmpty()) {
        sql += QStringLiteral(" and Personnel_Name = :v%1").arg(values.size());
        values << f.handler;
    }
    addContains(sql, values, f.number, {QStringLiteral("id")});
    sql += QStringLiteral(" order by Date_Time desc, id");
    return selectRows(sql, values);
}

Rows DocumentLines(const QString &number)
{
    return withAmounts(selectRows(QStringLiteral("select s.P_ID, p.P_Name, s.T_P_Unit, s.T_P_Tm, s.dj, s.sl, s.dzl from StockChange s"
                                             " join PartBasic p on p.P_ID = s.P_ID where s.id = :v0 order by s.Auto_ID"),
                              {number}));
}

// ---- Shift records

Rows RecordDocuments(const QString &user, const RecordFilter &f)
{
    QString sql = QStringLiteral("select id, Date_Time, C_id, C_Name, W_Name, Personnel_Name, YS_je, SS_je, YH_je, FK_Xj, FK_Czk,"
                                 " FK_Xyk, FK_Djq, fk_jf, bz from PJ_CK where Dj_zt = 1 and U_Name = :v0 and Date_Time >= :v1"
                                 " and Date_Time <= :v2 and id like 'LS%'");
    QVariantList values{user, f.window.from, f.window.to};
    addContains(sql, values, f.text, {QStringLiteral("C_id"), QStringLiteral("id"), QStringLiteral("C_Name")});
    sql += QStringLiteral(" order by Date_Time desc, id desc");
    return selectRows(sql, values);
}

Rows RecordSummary(const QString &user, const RecordFilter &f)
{
    QVariantList values;
    QString sql = shiftLines(QStringLiteral("s.P_ID, p.P_Name, s.T_P_Unit, p.P_Type, p.P_Brand, c.NoteName, s.dj, s.sl, s.dzl"),
                             values, user, f.window);
    sql.replace(QStringLiteral(" where "), QStringLiteral(" join Part_Class c on c.Child_Num = p.P_Specifications where "));
    addContains(sql, values, f.text,
                {QStringLiteral("s.P_ID"), QStringLiteral("p.P_Name"), QStringLiteral("p.P_NameShort"), QStringLiteral("s.id"),
                 QStringLiteral("p.P_tm")});
    addClasses(sql, values, f.classCodes, QStringLiteral("p.P_Specifications"));
    sql += QStringLiteral(" order by s.P_ID, s.T_P_Unit");
    return group(selectRows(sql, values),
                 {QStringLiteral("P_ID"), QStringLiteral("P_Name"), QStringLiteral("T_P_Unit"), QStringLiteral("P_Type"),
                  QStringLiteral("P_Brand"), QStringLiteral("NoteName")},
                 QStringLiteral("xssl"), QStringLiteral("xsje"));
}

Rows RecordLines(const QString &user, const RecordFilter &f)
{
    QVariantList values;
    QString sql = shiftLines(QStringLiteral("s.id, s.Date_Time, s.DW_ID, s.DW_Name, s.W_Name, s.P_ID, p.P_Name, s.T_P_Unit, s.dj,"
                                            " s.dzl, s.sl, s.Personnel_Name"),
                             values, user, f.window);
    addContains(sql, values, f.text,
                {QStringLiteral("s.P_ID"), QStringLiteral("p.P_Name"), QStringLiteral("p.P_NameShort"), QStringLiteral("s.id"),
                 QStringLiteral("p.P_tm"), QStringLiteral("s.DW_ID"), QStringLiteral("s.DW_Name")});
    addClasses(sql, values, f.classCodes, QStringLiteral("p.P_Specifications"));
    sql += QStringLiteral(" order by s.Date_Time desc, s.id desc, s.Auto_ID");
    return withAmounts(selectRows(sql, values));
}

// ---- Handover

HandoverTotals ShiftTotals(const QString &user, const Window &w)
{
    QSqlQuery q = PosSql::run(QStringLiteral("select sum(YS_je), sum(SS_je), sum(YH_je), sum(FK_Xj), sum(FK_Czk), sum(FK_Xyk),"
                                             " sum(FK_Djq), sum(fk_jf) from PJ_CK where Dj_zt = 1 and U_Name = :v0"
                                             " and Date_Time >= :v1 and Date_Time <= :v2 and id like 'LS%'"),
                              {user, w.from, w.to});
    HandoverTotals t;
    if (q.next()) {
        Currency *fields[] = {&t.ys, &t.ss, &t.yh, &t.xj, &t.czk, &t.xyk, &t.djq, &t.jf};
        for (int i = 0; i < 8; ++i) *fields[i] = PosSql::money(q.value(i));
    }
    const Rows s = ShiftSummary(user, w);
    for (int r = 0; r < s.size(); ++r) t.quantity += s.money(r, QStringLiteral("zsl"));
    return t;
}

Rows ShiftSummary(const QString &user, const Window &w)
{
    QVariantList values;
    const QString sql = shiftLines(QStringLiteral("s.P_ID, p.P_Name, p.P_Type, p.P_Unit, p.P_Brand, s.T_P_Unit, p.Unit_Connec,"
                                                  " s.dj, s.sl, s.dzl"),
                                   values, user, w)
                        + QStringLiteral(" order by s.P_ID");
    const Rows lines = selectRows(sql, values);
    const int unit = lines.column(QStringLiteral("T_P_Unit")), main = lines.column(QStringLiteral("P_Unit")),
              connec = lines.column(QStringLiteral("Unit_Connec"));
    // a line in the auxiliary unit counts its quantity times the units per piece
    auto factor = [&](int r) {
        const auto &row = lines.rows[r];
        const QString u = row[unit].toString();
        return !u.isEmpty() && u != row[main].toString() ? Currency::fromInt(row[connec].toLongLong()) : Currency(1);
    };
    return group(lines,
                 {QStringLiteral("P_ID"), QStringLiteral("P_Name"), QStringLiteral("P_Type"), QStringLiteral("P_Unit"),
                  QStringLiteral("P_Brand")},
                 QStringLiteral("zsl"), QStringLiteral("zje"), factor);
}

Rows ShiftLines(const QString &user, const Window &w)
{
    QVariantList values;
    const QString sql = shiftLines(QStringLiteral("s.id, s.Date_Time, s.P_ID, p.P_Name, s.T_P_Unit, s.dj, s.dzl, s.sl, s.W_Name,"
                                                  " s.DW_ID, s.DW_Name, s.Personnel_Name"),
                                   values, user, w)
                        + QStringLiteral(" order by s.Date_Time, s.id, s.Auto_ID");
    return withAmounts(selectRows(sql, values));
}

// ---- Returns

Rows ReturnGoods(const QString &text, const QString &warehouse)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    const QString match = QStringLiteral(
        "(upper(p.P_ID) like :v1 escape '\\' or upper(p.P_Name) like :v1 escape '\\' or upper(p.P_NameShort) like :v1 escape '\\'"
        " or upper(p.P_Type) like :v1 escape '\\' or upper(p.P_Brand) like :v1 escape '\\' or upper(p.P_tm) like :v1 escape '\\')");
    const QString columns = QStringLiteral("p.P_ID, p.P_Name, p.P_Unit, p.P_Type, c.NoteName as cx, p.P_tm, p.P_RetailPrice, %1");
    const QString classJoin = QStringLiteral(" left join Part_Class c on c.Child_Num = p.P_Specifications");
    return selectRows(QStringLiteral("select %1 from PartBasic p join Stock s on s.P_ID = p.P_ID and s.W_Name = :v0%3"
                                     " where coalesce(p.P_StopUse, 0) = 0 and coalesce(p.Kc_SP, 0) = 0 and %4"
                                     " union all select %2 from PartBasic p%3 where coalesce(p.P_StopUse, 0) = 0 and p.Kc_SP = 1 and %4")
                          .arg(columns.arg(QStringLiteral("s.Part_SL")), columns.arg(QStringLiteral("0 as Part_SL")), classJoin, match),
                      {warehouse, PosSql::containsPattern(t)});
}

Rows ReturnDocuments(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    return selectRows(QStringLiteral("select id, Date_Time, C_id, C_Name, W_Name, Personnel_Name, YS_je, SS_je, YH_je, FK_Xj, FK_Czk,"
                                     " FK_Xyk, FK_Djq, fk_jf, bz from PJ_CK where Dj_zt = 1 and upper(id) like :v0 escape '\\'"
                                     " order by Date_Time desc, id"),
                      {PosSql::containsPattern(t)});
}

Rows ReturnDocumentLines(const QString &number)
{
    // a line whose goods lost their Stock row comes back with stock 0 rather than not at all
    return selectRows(QStringLiteral("select s.P_ID, p.P_Name, s.T_P_Unit, s.dj, s.sl, s.dzl,"
                                     " case when coalesce(p.Kc_SP, 0) = 1 then 0 else coalesce(k.Part_SL, 0) end as Part_SL, s.DW_ID"
                                     " from StockChange s join PartBasic p on p.P_ID = s.P_ID"
                                     " left join Stock k on k.P_ID = s.P_ID and k.W_Name = s.W_Name"
                                     " where s.id = :v0 order by s.Auto_ID"),
                      {number});
}

bool HasRight(int position)
{
    const LoginState &s = DM()->state();
    const QString &r = s.PosRights;
    return position <= 0 || s.CurrentUserName == QLatin1String("admin") || (position <= r.size() && r.at(position - 1) == u'1');
}

bool OperatorPasswordMatches(const QString &user, const QString &typed)
{
    QSqlQuery q = PosSql::run(QStringLiteral("select U_Pass from Users where U_Name = :v0"), {user});
    if (!q.next()) return false;
    return Passwords::Matches(typed, q.value(0).isNull() ? QString() : q.value(0).toString());
}
}
