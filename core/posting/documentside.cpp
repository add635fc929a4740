#include "core/posting/documentside.h"
#include "core/base/codes.h"

namespace DocumentSides {

const DocumentSide &purchase()
{
    static const DocumentSide s{DocumentSide::Kind::Purchase,
                                QStringLiteral("PJ_RK"), QStringLiteral("Dj_zt"),
                                QStringLiteral("Provide_id"), QStringLiteral("Provide_Name"),
                                QStringLiteral("YF_je"), QStringLiteral("SF_je"), QStringLiteral("YH_je"),
                                QStringLiteral("p_SaveRK"),
                                QStringLiteral("ProvideBasic"), QStringLiteral("Provide_id"), QStringLiteral("Provide_Name"),
                                QStringLiteral("Provide_Money"),
                                QStringLiteral("GhsFk"), Codes::RkKind::Payment, Codes::Prefix::Payment};
    return s;
}

const DocumentSide &sales()
{
    static const DocumentSide s{DocumentSide::Kind::Sales,
                                QStringLiteral("PJ_CK"), QStringLiteral("Dj_zt"),
                                QStringLiteral("C_id"), QStringLiteral("C_Name"),
                                QStringLiteral("YS_je"), QStringLiteral("SS_je"), QStringLiteral("YH_je"),
                                QStringLiteral("p_SaveCK"),
                                QStringLiteral("CustomerBasic"), QStringLiteral("C_ID"), QStringLiteral("C_Name"),
                                QStringLiteral("C_Money"),
                                QStringLiteral("KhFk"), Codes::CkKind::Receipt, Codes::Prefix::Receipt};
    return s;
}
}
