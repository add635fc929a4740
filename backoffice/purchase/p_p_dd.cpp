#include "backoffice/purchase/p_p_dd.h"
#include "core/admin/rights.h"
#include "core/formkit/functionregistry.h"

const OrderFormSpec &TF_p_DD::Spec()
{
    static const OrderFormSpec s{
        Orders::purchase(),
        QStringLiteral("F_p_DD"),
        QStringLiteral("采购订单"),
        QStringLiteral("cgdd"),
        Rights::Purchase,
        12, 13, 15, 2,
        {14, 1},
        QStringLiteral("TF_P_Purchase"),
        QStringLiteral("订单入库"),
        QStringLiteral("供货商"),
        QStringLiteral("供货商名称："),
        QStringLiteral("我方欠款："),
        QStringLiteral("我方预付："),
        QStringLiteral("供货商名称或电话："),
        QStringLiteral("显示已入库订单"),
        QStringLiteral("入库状态"),
        QStringLiteral("收货仓库"),
        QStringLiteral("该订单已经入库，不能再修改了！"),
        QStringLiteral("供货商欠款"),
        true,
    };
    return s;
}

TF_p_DD::TF_p_DD(QWidget *parent) : TOrderForm(Spec(), parent) {}

KORVEX_REGISTER_FORM(TF_p_DD)
