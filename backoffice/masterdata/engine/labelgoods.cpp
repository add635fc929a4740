#include "backoffice/masterdata/engine/labelgoods.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"

namespace LabelGoods {

void Open(TMyADOQuery &q, const Filter &f)
{
    QString sql = QStringLiteral(
        "select p_id,p_name,P_Type,P_Tm,P_Brand,P_Unit,P_Address,P_RetailPrice,P_Member_Price,NoteName,TM_SL "
        "from PartBasic,Part_Class where PartBasic.P_Specifications=Part_Class.Child_Num and P_StopUse=0 and Kc_SP=0");
    QVariantList params;
    if (!f.classCodes.isEmpty()) {
        sql += QStringLiteral(" and P_Specifications=any(:v%1::text[])").arg(params.size());
        params << DMx::TextArray(f.classCodes);
    }
    const QString text = f.text.trimmed();
    if (!text.isEmpty()) {
        const int n = int(params.size());
        sql += QStringLiteral(" and (P_ID ilike :v%1 or P_Name ilike :v%1 or P_NameShort ilike :v%1 or P_Type ilike :v%1"
                              " or P_Brand ilike :v%1)").arg(n);
        params << DMx::ContainsPattern(text);
    }
    if (f.onlyWithCount) sql += QStringLiteral(" and coalesce(TM_SL,0)<>0");
    sql += QStringLiteral(" order by p_id");
    DMx::OpenSQL(q, sql, params);
}

void SetCount(const QString &code, int count)
{
    DMx::ExeSQL(QStringLiteral("update PartBasic set tm_sl=:v0 where P_ID=:v1"), {std::max(0, count), code});
}

void ClearAll() { DMx::ExeSQL(QStringLiteral("update PartBasic set tm_sl=0 where coalesce(tm_sl,0)<>0")); }

void SaveContentMode(int mode)
{
    DMx::ExeSQL(QStringLiteral("update Sys_Setup set Tm_lx=:v0"), {std::clamp(mode, 0, 2)});
}
}
