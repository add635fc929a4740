#include "core/db/partnerlist.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include <QStringList>

namespace PartnerList {
namespace {
struct Source {
    Kind kind;
    const char *select; // bh, mc, lx, dh, dz, jc, lxr
    const char *from;
    QStringList searched;
};
}

void Open(TMyADOQuery &q, const Config &config, const QString &text)
{
    const QString t = config.trimText ? text.trimmed() : text;
    const bool search = !t.trimmed().isEmpty();
    QStringList customerCols{QStringLiteral("C_ID"), QStringLiteral("C_Name"), QStringLiteral("C_NameShort"), QStringLiteral("C_Tel")};
    if (config.searchCarNo) customerCols << QStringLiteral("CarNO");
    const Source sources[] = {
        {Suppliers,
         "select Provide_id as bh, Provide_Name as mc, '供货商'::varchar as lx, Provide_Tel as dh, Provide_Address as dz,"
         " Provide_NameShort as jc, Provide_Linkman as lxr",
         "from ProvideBasic where coalesce(Provide_Stop, 0) = 0",
         {QStringLiteral("Provide_id"), QStringLiteral("Provide_Name"), QStringLiteral("Provide_NameShort"), QStringLiteral("Provide_Tel")}},
        {Customers,
         "select C_ID as bh, C_Name as mc, '客户'::varchar as lx, C_Tel as dh, C_Address as dz, C_NameShort as jc, C_Linkman as lxr",
         "from CustomerBasic where coalesce(C_Stop, 0) = 0", customerCols},
        {Members,
         "select M_ID as bh, M_Name as mc, '会员'::varchar as lx, M_Tel as dh, m_Address as dz, M_NameShort as jc, ''::varchar as lxr",
         "from Member where coalesce(M_State, 0) = 0",
         {QStringLiteral("M_ID"), QStringLiteral("M_Name"), QStringLiteral("M_NameShort"), QStringLiteral("M_Tel")}},
    };
    QStringList parts;
    int order = 0;
    for (const Source &s : sources) {
        if (!(config.kinds & s.kind)) continue;
        QString part = QString::fromUtf8(s.select) + QStringLiteral(", %1 as kv_order ").arg(order++) + QString::fromUtf8(s.from);
        if (search) {
            QStringList tests;
            for (const QString &c : s.searched) tests << c + QStringLiteral(" ilike :v0");
            part += QStringLiteral(" and (") + tests.join(QLatin1String(" or ")) + u')';
        }
        parts << QStringLiteral("(") + part + u')';
    }
    if (parts.isEmpty()) parts << QStringLiteral("(select ''::varchar as bh, ''::varchar as mc, ''::varchar as lx, ''::varchar as dh,"
                                                 " ''::varchar as dz, ''::varchar as jc, ''::varchar as lxr, 0 as kv_order where false)");
    q.CloseQuery();
    q.SQL.Clear();
    q.SQL.Add(QStringLiteral("select bh, mc, lx, dh, dz, jc, lxr from (") + parts.join(QLatin1String(" union all ")) +
              QStringLiteral(") p order by kv_order, bh"));
    if (search) q.setParam(0, DMx::ContainsPattern(t));
    q.OpenQuery();
}
}
