#include "backoffice/reports/reportparts.h"
#include "backoffice/masterdata/engine/staff.h"
#include "core/base/msg.h"
#include "core/formkit/formguard.h"

namespace ReportParts {
using C = KvGridColumn;

QStringList activeStaff()
{
    QStringList names;
    FormGuard::run(nullptr, [&] { names = Staff::ActiveNames(); });
    return names;
}

QList<KvGridColumn> saleLineColumns(bool withHandler)
{
    QList<C> cols{C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 170).withFooter(C::FooterText, QStringLiteral("记录数：")),
                  C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 140).withFooter(C::FooterCount),
                  C(QStringLiteral("DW_Name"), QStringLiteral("客户名称"), C::Text, 120)};
    if (withHandler) cols << C(QStringLiteral("Personnel_Name"), QStringLiteral("员工名称"), C::Text, 80);
    cols << C(QStringLiteral("W_Name"), QStringLiteral("仓库名称"), C::Text, 90) << C(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 100)
         << C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 150) << C(QStringLiteral("T_P_Unit"), QStringLiteral("单位"), C::Text, 50)
         << C(QStringLiteral("Dj"), QStringLiteral("单价"), C::Money, 80) << C(QStringLiteral("dzl"), QStringLiteral("折扣率"), C::Money, 60)
         << C(QStringLiteral("sl"), QStringLiteral("销售数量"), C::Quantity, 80).withFooter(C::FooterSum)
         << C(QStringLiteral("zje"), QStringLiteral("总金额"), C::Money, 90).withFooter(C::FooterSum)
         << C(QStringLiteral("lr"), QStringLiteral("利润"), C::Money, 90).withFooter(C::FooterSum)
         << C(QStringLiteral("bz"), QStringLiteral("备注"), C::Text, 150);
    return cols;
}

QList<KvGridColumn> splitFigureColumns(const QString &nameField, const QString &nameTitle)
{
    return {C(nameField, nameTitle, C::Text, 150),
            C(QStringLiteral("xssl"), QStringLiteral("销售数量"), C::Quantity, 90).withSum(),
            C(QStringLiteral("xsje"), QStringLiteral("销售总额"), C::Money, 100).withSum(),
            C(QStringLiteral("thsl"), QStringLiteral("退货数量"), C::Quantity, 90).withSum(),
            C(QStringLiteral("thje"), QStringLiteral("退货总额"), C::Money, 100).withSum(),
            C(QStringLiteral("zsl"), QStringLiteral("数量合计"), C::Quantity, 90).withSum(),
            C(QStringLiteral("zje"), QStringLiteral("金额合计"), C::Money, 100).withSum(),
            C(QStringLiteral("cb"), QStringLiteral("销售成本"), C::Money, 100).withSum(),
            C(QStringLiteral("lr"), QStringLiteral("销售利润"), C::Money, 100).withSum()};
}

QList<KvGridColumn> commissionLineColumns()
{
    return {C(QStringLiteral("P_ID"), QStringLiteral("商品编号"), C::Text, 100).withFooter(C::FooterText, QStringLiteral("记录数：")),
            C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 160).withFooter(C::FooterCount),
            C(QStringLiteral("P_Unit"), QStringLiteral("单位"), C::Text, 50),
            C(QStringLiteral("dj"), QStringLiteral("单价"), C::Money, 80),
            C(QStringLiteral("sl"), QStringLiteral("数量"), C::Quantity, 80).withFooter(C::FooterSum),
            C(QStringLiteral("zje"), QStringLiteral("总金额"), C::Money, 90).withFooter(C::FooterSum),
            C(QStringLiteral("tcje"), QStringLiteral("提成金额"), C::Money, 90).withFooter(C::FooterSum)};
}
}
