#include "backoffice/reports/engine/shiftsummary.h"
#include "backoffice/reports/engine/reportsql.h"
#include "core/db/boundsql.h"
#include "core/base/datetext.h"
#include "core/db/dbconnection.h"
#include "core/db/myadoquery.h"
#include "core/db/sessionsettings.h"

namespace ShiftSummary {
namespace {
// Movement sums, one column per figure; a line's value is Dj x Sl (x dzl for the
// sales kinds and repair use), an empty discount factor counting as 1.
const char *Movements =
    "select"
    " coalesce(sum(kv_LineAmount(c.Dj, c.Sl)) filter (where c.Zt in (1, 2, 3, 8, 10)), 0) as rk,"
    " coalesce(sum(kv_LineAmount(c.Dj, c.Sl)) filter (where c.Zt = 1), 0) as qc,"
    " coalesce(sum(kv_LineAmount(c.Dj, c.Sl)) filter (where c.Zt = 2), 0) as jh,"
    " coalesce(sum(kv_LineAmount(c.Dj, c.Sl)) filter (where c.Zt = 3), 0) as ct,"
    " coalesce(sum(kv_LineAmount(c.Dj, c.Sl)) filter (where c.Zt = 8), 0) as dr,"
    " coalesce(sum(kv_LineAmount(c.Dj, c.Sl)) filter (where c.Zt = 10), 0) as byi,"
    " coalesce(sum(kv_LineAmount(c.Dj, abs(c.Sl), c.dzl)) filter (where c.Zt in (4, 7, 9)), 0) as ck_out,"
    " coalesce(sum(kv_LineAmount(c.Dj, c.Sl, c.dzl)) filter (where c.Zt = 4), 0) as xs,"
    " coalesce(sum(kv_LineAmount(c.Dj, c.Sl, c.dzl)) filter (where c.Zt = 5), 0) as xt,"
    " coalesce(sum(kv_LineAmount(c.Dj, c.Sl, c.dzl)) filter (where c.Zt = 6), 0) as wx,"
    " coalesce(sum(kv_LineAmount(c.Dj, abs(c.Sl))) filter (where c.Zt = 7), 0) as dc,"
    " coalesce(sum(kv_LineAmount(c.Dj, abs(c.Sl))) filter (where c.Zt = 9), 0) as bs_abs,"
    " coalesce(sum(kv_LineAmount(c.Dj, c.Sl)) filter (where c.Zt = 9), 0) as bs"
    " from StockChange c where %1";

const char *Heads =
    "select coalesce(sum(k.YS_je), 0) as ys, coalesce(sum(k.YH_je), 0) as yh,"
    " coalesce(sum(coalesce(k.YS_je, 0) - coalesce(k.SS_je, 0) - coalesce(k.YH_je, 0) - coalesce(k.yfk_je, 0)), 0) as qk,"
    " coalesce(sum(k.XS_CB), 0) as cb,"
    " coalesce(sum(k.XS_CB) filter (where k.Dj_zt in (1, 4)), 0) as cb_xs,"
    " coalesce(sum(k.XS_CB) filter (where k.Dj_zt = 2), 0) as cb_th,"
    " coalesce(sum(k.FK_Xj), 0) as xj, coalesce(sum(k.FK_Czk), 0) as czk, coalesce(sum(k.FK_Xyk), 0) as xyk,"
    " coalesce(sum(k.FK_Djq), 0) as djq, coalesce(sum(k.fk_jf), 0) as jf,"
    " coalesce(sum(coalesce(k.FK_Xj, 0) + coalesce(k.FK_Xyk, 0) + coalesce(k.FK_Djq, 0) + coalesce(k.fk_jf, 0)), 0) as takings"
    " from PJ_CK k where %1";

const char *TopUps = "select coalesce(sum(m.M_M_Money), 0) as hy from M_Money m where %1";

// The period on a date-time column; the leading day range lets the day indexes serve.
BoundSql periodOf(const Period &p, const QString &column, const QString &dayColumn, const QString &user)
{
    BoundSql b;
    b.add(column + QStringLiteral(" >= :t1 and ") + column + QStringLiteral(" <= :t2"));
    b.bind(QStringLiteral("t1"), DateText::dateTime(p.from));
    b.bind(QStringLiteral("t2"), DateText::dateTime(p.to));
    if (!dayColumn.isEmpty()) {
        b.add(dayColumn + QStringLiteral(" between :d1 and :d2"));
        b.bind(QStringLiteral("d1"), DateText::date(p.from.date()));
        b.bind(QStringLiteral("d2"), DateText::date(p.to.date()));
    }
    if (!p.operatorName.isEmpty()) b.add(user + QStringLiteral(" = :operator"), QStringLiteral("operator"), p.operatorName);
    return b;
}

Currency f(TMyADOQuery &q, const char *name) { return q.FieldByName(QLatin1String(name)).AsCurrency(); }
} // namespace

QStringList OperatorNames()
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select U_Name from Users"));
    q.OpenQuery();
    QStringList out;
    for (; !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}

QStringList VariableNames()
{
    return {QStringLiteral("入库总额"), QStringLiteral("期初建帐"), QStringLiteral("进货入库"), QStringLiteral("采购退货"),
            QStringLiteral("调拔入库"), QStringLiteral("报溢入库"), QStringLiteral("出库总额"), QStringLiteral("销售出库"),
            QStringLiteral("销售退货"), QStringLiteral("调拔出库"), QStringLiteral("报损出库"), QStringLiteral("营业总额"),
            QStringLiteral("商品销售金额"), QStringLiteral("商品退货金额"), QStringLiteral("优惠金额"), QStringLiteral("欠款金额"),
            QStringLiteral("销售成本"), QStringLiteral("商品销售成本"), QStringLiteral("商品退货成本"), QStringLiteral("当日报损"),
            QStringLiteral("当日报溢"), QStringLiteral("当日毛利"), QStringLiteral("当日营业额"), QStringLiteral("会员交费"),
            QStringLiteral("现金收费"), QStringLiteral("信用卡收费"), QStringLiteral("代金券收费"), QStringLiteral("储值卡收费"),
            QStringLiteral("积分收费")};
}

void Prepare(TMyADOQuery &q, int statement, const Period &p)
{
    switch (statement) {
    case 0: {
        const BoundSql b = periodOf(p, QStringLiteral("c.Date_Time"), {}, QStringLiteral("c.U_Name"));
        b.apply(q, QString::fromLatin1(Movements).arg(b.sql()));
        break;
    }
    case 1: {
        const BoundSql b = periodOf(p, QStringLiteral("k.Date_Time"), QStringLiteral("left(k.Date_Time, 10)"), QStringLiteral("k.U_Name"));
        b.apply(q, QString::fromLatin1(Heads).arg(b.sql()));
        break;
    }
    default: {
        const BoundSql b = periodOf(p, QStringLiteral("m.M_DataTime"), {}, QStringLiteral("m.U_Name"));
        b.apply(q, QString::fromLatin1(TopUps).arg(b.sql()));
        break;
    }
    }
}

Figures Compute(const Period &p, const QString &connectionName)
{
    const QString conn = connectionName.isEmpty() ? DbConnection::mainConnectionName() : connectionName;
    Figures out;
    TMyADOQuery q(conn);
    Prepare(q, 0, p);
    // the period's journal lines through the date index, in parallel
    ReportSql::OpenWithSettings(q, SessionSettings::CachedPages());
    const Currency xs = f(q, "xs"), xt = f(q, "xt"), bs = f(q, "bs"), byi = f(q, "byi");
    out.insert(QStringLiteral("入库总额"), f(q, "rk"));
    out.insert(QStringLiteral("期初建帐"), f(q, "qc"));
    out.insert(QStringLiteral("进货入库"), f(q, "jh"));
    out.insert(QStringLiteral("采购退货"), f(q, "ct"));
    out.insert(QStringLiteral("调拔入库"), f(q, "dr"));
    out.insert(QStringLiteral("报溢入库"), byi);
    out.insert(QStringLiteral("出库总额"), f(q, "ck_out") + xt);
    out.insert(QStringLiteral("销售出库"), xs);
    out.insert(QStringLiteral("销售退货"), xt);
    out.insert(QStringLiteral("商品退货金额"), xt);
    out.insert(QStringLiteral("商品销售金额"), xs + f(q, "wx"));
    out.insert(QStringLiteral("调拔出库"), f(q, "dc"));
    out.insert(QStringLiteral("报损出库"), f(q, "bs_abs"));
    out.insert(QStringLiteral("当日报损"), bs.abs());
    out.insert(QStringLiteral("当日报溢"), byi);

    Prepare(q, 1, p);
    ReportSql::OpenUncompiled(q);
    const Currency ys = f(q, "ys"), yh = f(q, "yh"), cb = f(q, "cb");
    out.insert(QStringLiteral("营业总额"), ys - yh);
    out.insert(QStringLiteral("优惠金额"), yh);
    out.insert(QStringLiteral("欠款金额"), f(q, "qk"));
    out.insert(QStringLiteral("销售成本"), cb);
    out.insert(QStringLiteral("商品销售成本"), f(q, "cb_xs"));
    out.insert(QStringLiteral("商品退货成本"), f(q, "cb_th"));
    out.insert(QStringLiteral("当日毛利"), ys - yh - cb + bs + byi);
    out.insert(QStringLiteral("现金收费"), f(q, "xj"));
    out.insert(QStringLiteral("储值卡收费"), f(q, "czk"));
    out.insert(QStringLiteral("信用卡收费"), f(q, "xyk"));
    out.insert(QStringLiteral("代金券收费"), f(q, "djq"));
    out.insert(QStringLiteral("积分收费"), f(q, "jf"));
    const Currency takings = f(q, "takings");

    Prepare(q, 2, p);
    ReportSql::OpenUncompiled(q);
    const Currency hy = f(q, "hy");
    out.insert(QStringLiteral("会员交费"), hy);
    out.insert(QStringLiteral("当日营业额"), hy + takings);
    return out;
}
}
