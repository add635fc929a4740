#include "backoffice/main/functions.h"
#include "core/admin/rights.h"
#include "core/formkit/functionregistry.h"
#include <iterator>

namespace {
using R = Rights::Module;
constexpr int S = R::Setup, P = R::Purchase, X = R::Sale, K = R::Kc, M = R::Money, O = R::Other, H = R::Member;

// Functions that change data or settings for every workstation are opened only
// for operators holding the right of the settings group they belong to (the
// branches, scale, daily-closing and card settings under 参数设置, the database
// upgrade under 系统初始化, label printing under 导出、打印商品信息, the connection
// under 账套管理, bulk SMS under the member data right).
const KvFunction kFunctions[] = {
    // purchasing hub
    {"F_P_Purchase", "TF_P_Purchase", false, P, 1, "Purchase", "AdvShapeButton1", "采购进货"},
    {"F_P_TH", "TF_P_TH", false, P, 3, "Purchase", "AdvShapeButton2", "采购退货"},
    {"F_P_RKTH", "TF_P_RKTH", false, P, 5, "Purchase", "AdvShapeButton3", "进退货查询"},
    {"F_FK", "TF_FK", false, P, 6, "Purchase", "AdvShapeButton4", "付款分析"},
    {"F_p_DD", "TF_p_DD", false, 0, 0, "Purchase", "AdvShapeButton9", "采购订单"},
    // sales hub
    {"F_S_XS", "TF_S_XS", false, X, 1, "Sale", "AdvShapeButton1", "商品销售"},
    {"F_S_XSTH", "TF_S_XSTH", false, X, 3, "Sale", "AdvShapeButton2", "销售退货"},
    {"F_S_XS_TH", "TF_S_XS_TH", false, X, 5, "Sale", "AdvShapeButton3", "销售查询"},
    {"F_SK", "TF_SK", false, X, 6, "Sale", "AdvShapeButton4", "收款分析"},
    {"F_S_HH", "TF_S_HH", false, X, 13, "Sale", "AdvShapeButton5", "销售换货"},
    {"F_cxfa", "TF_cxfa", false, X, 20, nullptr, nullptr, nullptr},
    {"F_S_DD", "TF_S_DD", false, 0, 0, "Sale", "AdvShapeButton11", "销售订单"},
    // repair hub
    {"F_wx_Quotations", "TF_wx_Quotations", true, K, 1, "WX", "AdvPanel1", "估价单"},
    {"F_wx_wxd", "TF_wx_wxd", true, K, 2, "WX", "AdvPanel2", "维修单"},
    {"F_wx_cx", "TF_wx_cx", true, K, 5, "WX", "AdvPanel3", "维修单查询"},
    {"F_wx_SK", "TF_SK", true, K, 7, nullptr, nullptr, nullptr}, // 收款账务, records nothing
    {"F_wx_QuotationsCX", "TF_wx_QuotationsCX", true, K, 6, "WX", "AdvSmoothLabel110", "估价单查询"},
    // stock hub
    {"F_KC_Change", "TF_KC_Change", false, K, 1, "KC", "AdvShapeButton1", "库存调拔"},
    {"F_Bsd", "TF_Bsd", false, K, 2, "KC", "AdvShapeButton2", "商品报损"},
    {"F_Byd", "TF_Byd", false, K, 3, "KC", "AdvShapeButton3", "商品报溢"},
    {"F_KcPd", "TF_KcPd", false, K, 4, "KC", "AdvShapeButton4", "库存盘点"},
    {"F_KC_Cf", "TF_KC_Cf", false, K, 9, "KC", "AdvShapeButton5", "拆分商品"},
    {"F_KC_Kb", "TF_KC_Kb", false, K, 10, "KC", "AdvShapeButton6", "捆绑商品"},
    {"F_KC_ChangeCX", "TF_KC_ChangeCX", false, K, 6, "KC", "AdvShapeButton8", "调拔查询"},
    {"F_BsByCX", "TF_BsByCX", false, K, 7, "KC", "AdvShapeButton9", "报损报溢查询"},
    {"F_KC_BJ", "TF_KC_BJ", false, K, 8, "KC", "AdvShapeButton10", "库存报警"},
    {"F_KC_Yxq", "TF_KC_Yxq", false, K, 12, nullptr, nullptr, nullptr},
    {"F_KC_Stock", "TF_KC_Stock", false, K, 11, "Form1", "AdvShapeButton3", "库存状况"},
    {"F_KC_MX", "TF_KC_MX", false, K, 15, nullptr, nullptr, nullptr},
    {"F_PartBegin", "TF_PartBegin", true, S, 20, nullptr, nullptr, nullptr},
    // member hub
    {"F_Member", "TF_Member", false, 0, 0, "Setup", "AdvShapeButton2", "会员设置"},
    {"F_member_hylx", "TF_member_hylx", false, H, 1, nullptr, nullptr, nullptr},
    {"F_member_hycz", "TF_member_hycz", false, H, 7, nullptr, nullptr, nullptr},
    {"F_member_hyjf", "TF_member_hyjf", false, H, 8, nullptr, nullptr, nullptr},
    {"F_member_jffa", "TF_member_jffa", false, H, 2, nullptr, nullptr, nullptr},
    {"F_hygztj", "TF_hygztj", false, H, 10, nullptr, nullptr, nullptr},
    {"F_MemberXF", "TF_MemberXF", false, H, 11, nullptr, nullptr, nullptr},
    {"F_Remind", "TF_Remind", true, 0, 0, "Form1", "AdvShapeButton6", "提醒查询"},
    {"F_yybb", "TF_yybb", false, O, 6, "Form1", "AdvShapeButton4", "营业报表"},
    {"F_SMS", "TF_SMS", true, H, 6, nullptr, nullptr, nullptr},
    // money hub
    {"F_Money_Out", "TF_Money_Out", true, M, 1, "Money1", "AdvShapeButton1", "费用支出"},
    {"F_Money_In", "TF_Money_In", true, M, 2, "Money1", "AdvShapeButton2", "其它收入"},
    {"F_Money_Yh", "TF_Money_Yh", true, M, 3, "Money1", "AdvShapeButton3", "现金银行"},
    {"F_Money_Jyqk", "TF_Money_Jyqk", true, M, 4, "Money1", "AdvShapeButton4", "经营情况表"},
    // setup hub
    {"F_Part", "TF_Part", false, S, 1, "Setup", "AdvShapeButton1", "商品设置"},
    {"F_Set_Provide", "TF_Set_Provide", false, S, 7, "Setup", "AdvShapeButton3", "供货商设置"},
    {"F_Set_Customer", "TF_Set_Customer", false, S, 8, "Setup", "AdvShapeButton4", "客户设置"},
    {"F_Set_WareHouse", "TF_Set_WareHouse", true, S, 9, "Setup", "AdvShapeButton5", "仓库设置"},
    {"F_Set_Personnel", "TF_Set_Personnel", false, S, 10, "Setup", "AdvShapeButton6", "员工设置"},
    {"F_Set_Use", "TF_Set_Use", false, S, 11, "Setup", "AdvShapeButton7", "操作员设置"},
    {"F_Set_Other", "TF_Set_Other", true, 0, 0, "Setup", "AdvShapeButton8", "其它设置"},
    // settings and administration
    {"F_Chain", "TF_Chain", true, S, 18, nullptr, nullptr, nullptr},
    {"F_Set_Settlement", "TF_Set_Settlement", true, S, 21, nullptr, nullptr, nullptr},
    {"F_Set_Parameter", "TF_Set_Parameter", true, S, 18, nullptr, nullptr, nullptr},
    {"F_Sptj", "TF_Sptj", true, O, 12, nullptr, nullptr, nullptr},
    {"F_tmc", "TF_tmc", true, S, 18, nullptr, nullptr, nullptr},
    {"F_Bf", "TF_Bf", true, S, 12, nullptr, nullptr, nullptr},
    {"F_Restore", "TF_Restore", true, S, 13, nullptr, nullptr, nullptr},
    {"F_Report", "TF_Report", true, S, 14, nullptr, nullptr, nullptr},
    {"F_ChangePassword", "TF_ChangePassword", true, 0, 0, nullptr, nullptr, nullptr},
    {"F_Company", "TF_Company", true, S, 15, nullptr, nullptr, nullptr},
    {"F_Log", "TF_Log", true, S, 16, nullptr, nullptr, nullptr},
    {"F_Set_Initialization", "TF_Set_Initialization", true, S, 19, nullptr, nullptr, nullptr},
    {"F_SET_UpdateDB", "TF_SET_UpdateDB", true, S, 19, nullptr, nullptr, nullptr},
    {"F_Set_BarCode", "TF_Set_BarCode", true, S, 6, nullptr, nullptr, nullptr},
    {"F_rj", "TF_rj", true, S, 18, nullptr, nullptr, nullptr},
    {"F_Set_Account", "TF_Set_Account", true, O, 13, nullptr, nullptr, nullptr},
    {"F_LinkData", "TF_LinkData", true, O, 13, nullptr, nullptr, nullptr},
    {"F_ic", "TF_ic", true, S, 18, nullptr, nullptr, nullptr},
    {"F_AutoBf", "TF_AutoBf", true, 0, 0, nullptr, nullptr, nullptr},
    // analyses and queries
    {"F_P_cghz", "TF_P_cghz", false, P, 18, nullptr, nullptr, nullptr},
    {"F_p_ghsspxs", "TF_p_ghsspxs", false, P, 19, nullptr, nullptr, nullptr},
    {"F_p_ghssjgz", "TF_p_ghssjgz", false, P, 20, nullptr, nullptr, nullptr},
    {"F_p_jjfx", "TF_p_jjfx", false, P, 21, nullptr, nullptr, nullptr},
    {"F_p_jhyfx", "TF_p_jhyfx", false, P, 22, nullptr, nullptr, nullptr},
    {"F_s_xshz", "TF_s_xshz", false, X, 22, nullptr, nullptr, nullptr},
    {"F_spxsfx", "TF_spxsfx", false, X, 23, nullptr, nullptr, nullptr},
    {"F_s_khxsfx", "TF_s_khxsfx", false, X, 24, nullptr, nullptr, nullptr},
    {"F_s_khxfnl", "TF_s_khxfnl", false, X, 25, nullptr, nullptr, nullptr},
    {"F_s_zxsptj", "TF_s_zxsptj", false, X, 26, nullptr, nullptr, nullptr},
    {"F_s_ygxsfx", "TF_s_ygxsfx", false, X, 27, nullptr, nullptr, nullptr},
    {"F_s_khsjgz", "TF_s_khsjgz", false, X, 28, nullptr, nullptr, nullptr},
    {"F_s_xsrb", "TF_s_xsrb", false, X, 29, nullptr, nullptr, nullptr},
    {"F_s_xsyb", "TF_s_xsyb", false, X, 30, nullptr, nullptr, nullptr},
    {"F_s_xsyfx", "TF_s_xsyfx", false, X, 31, nullptr, nullptr, nullptr},
    {"F_ygtctj", "TF_ygtctj", false, X, 8, nullptr, nullptr, nullptr},
    {"F_kc_kcfbqk", "TF_kc_kcfbqk", false, K, 13, nullptr, nullptr, nullptr},
    {"F_kc_jxcbdqk", "TF_kc_jxcbdqk", false, K, 14, nullptr, nullptr, nullptr},
    {"F_POS_xscx", "TF_POS_xscx", false, 0, 0, nullptr, nullptr, nullptr},
    {"Fzhcx", "TFzhcx", false, O, 1, "Form1", "AdvShapeButton2", "经营历程"},
    {"F_S_XSPH", "TF_S_XSPH", false, O, 8, "Form1", "AdvShapeButton5", "销售排行"},
    {"F_jb", "TF_jb", false, 0, 0, nullptr, nullptr, nullptr},
};
}

namespace KvFunctions {
const KvFunction *find(const QString &name)
{
    for (const auto &f : kFunctions)
        if (name == QLatin1String(f.name)) return &f;
    return nullptr;
}

const KvFunction *findShortcut(const QString &form, const QString &sender)
{
    for (const auto &f : kFunctions)
        if (f.recForm && form.compare(QLatin1String(f.recForm), Qt::CaseInsensitive) == 0 && sender == QLatin1String(f.recSender)) return &f;
    // the sales hub's promotions button records nothing but may be a favourite
    if (form.compare(QLatin1String("Sale"), Qt::CaseInsensitive) == 0 && sender == QLatin1String("AdvShapeButton7")) return find(QStringLiteral("F_cxfa"));
    return nullptr;
}

bool available(const QString &name)
{
    const KvFunction *f = find(name);
    return f && FunctionRegistry::has(QString::fromLatin1(f->formClass));
}
}
