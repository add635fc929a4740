#include "backoffice/sales/engine/promotionlist.h"
#include "core/db/exesql.h"

namespace PromotionList {
QList<TypeRate> TypeRates(const QString &code)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select t.M_T_Name, t.Dzl, d.dzl as item_dzl from Member_Type t "
                                   "left join Member_dzl d on d.hylx=t.M_T_Name and d.P_ID=:v0 order by t.id"),
                 {code});
    QList<TypeRate> out;
    while (!q.Eof()) {
        TypeRate r;
        r.typeName = q.FieldByName(QStringLiteral("M_T_Name")).AsString();
        r.typeDiscount = q.FieldByName(QStringLiteral("Dzl")).AsCurrency();
        if (!q.FieldByName(QStringLiteral("item_dzl")).IsNull()) r.itemRate = q.FieldByName(QStringLiteral("item_dzl")).AsCurrency();
        out << r;
        q.Next();
    }
    return out;
}
}
