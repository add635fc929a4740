#include "backoffice/service/engine/repairitems.h"
#include "backoffice/masterdata/engine/pinyin.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/db/serverrefusal.h"

namespace RepairItems {

void add(const Item &item, const QString &conn)
{
    const QString codeField = QStringLiteral("AdvEdit1"), nameField = QStringLiteral("AdvEdit2");
    const QString code = item.code.trimmed(), name = item.name.trimmed();
    if (code.isEmpty()) throw Refusal(QStringLiteral("维修代码不能为空，请重新输入！"), codeField);
    if (name.isEmpty()) throw Refusal(QStringLiteral("维修名称不能为空，请重新输入！"), nameField);
    TRmoHelper h(conn);
    TransactionGuard g(h);
    try {
        DMx::ExeSQL(QStringLiteral("insert into RepairBasic (R_ID, R_Name, R_NameShort, Man_Haur, R_Expense, R_FetchMoney, R_BZ)"
                                   " values (:v0, :v1, :v2, :v3, :v4, :v5, :v6)"),
                    {code, name, Pinyin::PinyinCode(name, 0, 50), item.hours.toVariant(), item.perHour.toVariant(),
                     item.commission.toVariant(), item.remark},
                    conn);
        g.commit();
    } catch (const DbError &e) {
        // the unique index that refused it tells which text is taken
        ServerRefusal::rethrow(e, {.taken = e.message().contains(QLatin1String("repairbasic_rname_key"))
                                                ? Refusal(QStringLiteral("该维修名称已经存在，请重新输入！"), nameField)
                                                : Refusal(QStringLiteral("该维修代码已经存在，请重新输入！"), codeField)});
    }
}

void searchPage(TMyADOQuery &q, const QString &text, const QVariant &after, int limit)
{
    QString sql = QStringLiteral("select R_ID, R_Name, R_NameShort, Man_Haur, R_Expense, R_FetchMoney, R_BZ from RepairBasic"
                                 " where (:v0 = '' or R_ID ilike :v1 or R_Name ilike :v1 or R_NameShort ilike :v1)"
                                 " and (cast(:v2 as varchar) is null or R_ID > :v2) order by R_ID");
    if (limit > 0) sql += QStringLiteral(" limit %1").arg(limit);
    const QString t = text.trimmed();
    DMx::OpenSQL(q, sql, {t, DMx::ContainsPattern(t), after.isNull() ? QVariant(QMetaType(QMetaType::QString)) : after});
}

void openStaged(TMyADOQuery &q, const QString &sheetId)
{
    DMx::OpenSQL(q, QStringLiteral("select t.Auto_ID, t.P_ID, r.R_Name, t.dj, t.sl, t.ze, t.bz from T_Table1 t"
                                   " left join lateral (select R_Name from RepairBasic r where r.R_ID = t.P_ID limit 1) r on true"
                                   " where t.id = :v0 order by t.Auto_ID"),
                 {sheetId});
}
}
