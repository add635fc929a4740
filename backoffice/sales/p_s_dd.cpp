#include "backoffice/sales/p_s_dd.h"
#include "core/admin/rights.h"
#include "core/formkit/functionregistry.h"

const OrderFormSpec &TF_S_DD::Spec()
{
    static const OrderFormSpec s{
        Orders::sales(),
        QStringLiteral("F_S_DD"),
        QStringLiteral("销售订单"),
        QStringLiteral("xsdd"),
        Rights::Sale,
        15, 16, 18, 2,
        {1},
        QStringLiteral("TF_S_XS"),
        QStringLiteral("订单出库"),
        QStringLiteral("客户"),
        QStringLiteral("客户名称："),
        QStringLiteral("客户欠款："),
        QStringLiteral("客户预付："),
        QStringLiteral("客户名称或电话："),
        QStringLiteral("显示已销售过订单"),
        QStringLiteral("销售状态"),
        QStringLiteral("出货仓库"),
        QStringLiteral("该订单已经销售，不能再修改了！"),
        QStringLiteral("客户欠款"),
        false,
    };
    return s;
}

TF_S_DD::TF_S_DD(QWidget *parent) : TOrderForm(Spec(), parent) {}

KORVEX_REGISTER_FORM(TF_S_DD)
