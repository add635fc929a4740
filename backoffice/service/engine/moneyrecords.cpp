#include "backoffice/service/engine/moneyrecords.h"
#include "backoffice/service/engine/moneycall.h"
#include "core/base/datetext.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace MoneyRecords {

namespace {
const Side kExpense{0, "费用", "F_Money_OutAdd", "添加支出费用", "支出费用", "费用名称：", "付款金额：", "付款方式：",
                    "费用名称不能为空，请选择！", "付款方式不能为空，请选择！", "修改费用支出", "费用设置", "费用名称",
                    "F_Money_Out", "费用支出", "费用汇总", "费用明细", "费用名称", "付款金额", "付款方式", "费用汇总表",
                    "费用明细表", "添加支出", "修改支出", "删除支出", "  F2-添加支出 F3-导出 F4-打印 Esc-退出",
                    "是否要删除该费用支出记录?", "删除费用支出:", "[费用名称", "[付款金额", 5, 6};
const Side kIncome{1, "收入", "F_Money_InAdd", "添加其它收入", "其它收入", "收入名称：", "收款金额：", "收款方式：",
                   "收入名称不能为空，请选择！", "收款方式不能为空，请选择！", "修改其它收入", "收入设置", "收入名称",
                   "F_Money_In", "其它收入", "收入汇总", "收入明细", "收入名称", "收款金额", "收款方式", "收入汇总表",
                   "收入明细表", "添加收入", "修改收入", "删除收入", "  F2-添加收入 F3-导出 F4-打印 Esc-退出",
                   "是否要删除该其它收入记录?", "删除其它收入:", "[收入名称", "[收款金额", 7, 8};

// The list's conditions: kind, day range, item.
QString listWhere(const ListFilter &f, QVariantList &params, int zt)
{
    params = {zt, DateText::date(f.from), DateText::date(f.to)};
    QString w = QStringLiteral(" where zt = :v0 and left(rq, 10) >= :v1 and left(rq, 10) <= :v2");
    if (!f.item.isEmpty()) {
        w += QStringLiteral(" and mc = :v3");
        params << f.item;
    }
    return w;
}
} // namespace

const Side &expense() { return kExpense; }
const Side &income() { return kIncome; }
const Side &side(int zt) { return zt == 1 ? kIncome : kExpense; }

void openItems(TMyADOQuery &q, int zt)
{
    DMx::OpenSQL(q, QStringLiteral("select id, mc, zt, bz from Fy_Sr where zt = :v0 order by id"), {zt});
}

QStringList itemNames(int zt, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select mc from Fy_Sr where zt = :v0 order by id"), {zt});
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) out << q.Fields(0).AsString();
    return out;
}

int saveItem(int zt, const Item &item, const QString &conn)
{
    return MoneyCall::run(conn, [&](TMyADOQuery &q) {
        DMx::OpenSQL(q, QStringLiteral("select p_MoneyItemSave(:v0, :v1, :v2, :v3)"), {item.id, zt, item.name.trimmed(), item.remark});
        return q.Fields(0).AsInteger();
    });
}

bool itemInUse(const QString &name, const QString &conn)
{
    TMyADOQuery q(conn);
    DMx::OpenSQL(q, QStringLiteral("select exists (select 1 from Fy_Sr_jl where mc = :v0)"), {name});
    return q.Fields(0).AsBoolean();
}

void deleteItem(int id, const QString &conn)
{
    MoneyCall::run(conn, [&](TMyADOQuery &q) {
        DMx::OpenSQL(q, QStringLiteral("select p_MoneyItemDelete(:v0)"), {id});
        return 0;
    });
}

Saved saveRecord(int zt, const Record &r, const QString &operatorName, const QDateTime &now, const QString &conn)
{
    const QString rq = DateText::date(r.day) + u' ' + now.toString(QStringLiteral("HH:mm:ss"));
    return MoneyCall::run(conn, [&](TMyADOQuery &q) {
        DMx::OpenSQL(q, QStringLiteral("select r_id, r_dqje from p_MoneyRecordSave(:v0, :v1, :v2, :v3, :v4, :v5, :v6, :v7, :v8, :v9)"),
                     {r.id, zt, r.item, r.amount.toVariant(), rq, r.handler, r.account, r.remark, operatorName,
                      DateText::dateTime(now)});
        return Saved{q.Fields(0).AsInteger(), q.Fields(1).AsCurrency()};
    });
}

QString deleteLogText(int zt, const QString &item, Currency amount)
{
    const Side &s = side(zt);
    return QString::fromUtf8(s.deleteLogHead) + QString::fromUtf8(s.deleteLogItem) + item + QStringLiteral("];")
        + QString::fromUtf8(s.deleteLogAmount) + MoneyCall::plainAmount(amount) + QStringLiteral("元]");
}

void deleteRecord(int zt, int id, const QString &item, Currency amount, const QString &operatorName, const QDateTime &now,
                  const QString &conn)
{
    MoneyCall::run(conn, [&](TMyADOQuery &q) {
        DMx::OpenSQL(q, QStringLiteral("select p_MoneyRecordDelete(:v0, :v1, :v2, :v3, :v4)"),
                     {id, zt, operatorName, DateText::dateTime(now), deleteLogText(zt, item, amount)});
        return 0;
    });
}

void openSummary(TMyADOQuery &q, int zt, const ListFilter &f)
{
    QVariantList p;
    const QString w = listWhere(f, p, zt);
    DMx::OpenSQL(q, QStringLiteral("select mc, sum(je) as zje from Fy_Sr_jl") + w + QStringLiteral(" group by mc order by mc"), p);
}

void openDetail(TMyADOQuery &q, int zt, const ListFilter &f)
{
    QVariantList p;
    const QString w = listWhere(f, p, zt);
    DMx::OpenSQL(q, QStringLiteral("select * from Fy_Sr_jl") + w + QStringLiteral(" order by rq desc, id desc"), p);
}
}
