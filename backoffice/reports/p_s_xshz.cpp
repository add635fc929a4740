#include "backoffice/reports/p_s_xshz.h"
#include "backoffice/reports/reportpanels.h"
#include "core/formkit/functionregistry.h"

namespace {
using C = KvGridColumn;
QList<C> figures(bool profitSums)
{
    C cb(QStringLiteral("cb"), QStringLiteral("销售成本"), C::Money, 100);
    C lr(QStringLiteral("lr"), QStringLiteral("销售利润"), C::Money, 100);
    if (profitSums) {
        cb.withSum();
        lr.withSum();
    }
    return {C(QStringLiteral("xssl"), QStringLiteral("销售数量"), C::Quantity, 80).withSum(),
            C(QStringLiteral("xsje"), QStringLiteral("销售总额"), C::Money, 100).withSum(),
            C(QStringLiteral("thsl"), QStringLiteral("退货数量"), C::Quantity, 80).withSum(),
            C(QStringLiteral("thje"), QStringLiteral("退货总额"), C::Money, 100).withSum(),
            C(QStringLiteral("zsl"), QStringLiteral("数量合计"), C::Quantity, 80).withSum(),
            C(QStringLiteral("zje"), QStringLiteral("金额合计"), C::Money, 100).withSum(), cb, lr};
}

QList<TGroupSummaryForm::TabDesign> design()
{
    const QList<C> details = ReportPanels::detailColumns(QStringLiteral("客户/会员"), QStringLiteral("售价"), QStringLiteral("销售数量"));
    const QList<C> classDetails = ReportPanels::detailColumns(QStringLiteral("客户/会员"), QStringLiteral("销售单价"), QStringLiteral("销售数量"));
    TGroupSummaryForm::TabDesign goods{QStringLiteral("按商品汇总"), QStringLiteral("DBGridEh2"), true,
        {C(QStringLiteral("spid"), QStringLiteral("商品编码"), C::Text, 100).withFooter(C::FooterText, QStringLiteral("记录数：")),
         C(QStringLiteral("spmc"), QStringLiteral("商品名称"), C::Text, 150).withFooter(C::FooterCount),
         C(QStringLiteral("dw"), QStringLiteral("单位"), C::Text, 50), C(QStringLiteral("gg"), QStringLiteral("规格"), C::Text, 80),
         C(QStringLiteral("splx"), QStringLiteral("商品类型"), C::Text, 90),
         C(QStringLiteral("xssl"), QStringLiteral("销售数量"), C::Quantity, 80).withFooter(C::FooterSum),
         C(QStringLiteral("thsl"), QStringLiteral("退货数量"), C::Quantity, 80).withFooter(C::FooterSum),
         C(QStringLiteral("zsl"), QStringLiteral("总数量"), C::Quantity, 80).withFooter(C::FooterSum),
         C(QStringLiteral("dj"), QStringLiteral("平均单价"), C::Money, 80),
         C(QStringLiteral("zje"), QStringLiteral("总金额"), C::Money, 100).withFooter(C::FooterSum),
         C(QStringLiteral("cb"), QStringLiteral("销售成本"), C::Money, 100).withFooter(C::FooterSum),
         C(QStringLiteral("lr"), QStringLiteral("销售利润"), C::Money, 100).withFooter(C::FooterSum)},
        QStringLiteral("商品汇总图表"), QStringLiteral("商品编号："), QStringLiteral("DBGridEh5"), details,
        {QStringLiteral("RadioButton3"), QStringLiteral("RadioButton4")}};
    TGroupSummaryForm::TabDesign classes{QStringLiteral("按商品类型汇总"), QStringLiteral("DBGridEh7"), true,
        QList<C>{C(QStringLiteral("splx"), QStringLiteral("商品类型"), C::Text, 150)} + figures(false) +
            QList<C>{C(QStringLiteral("lxid"), QStringLiteral("类型编号"), C::Text, 60).hidden()},
        QStringLiteral("商品汇总图表"), QStringLiteral("商品类型："), QStringLiteral("DBGridEh1"), classDetails,
        {QStringLiteral("RadioButton5"), QStringLiteral("RadioButton6")}};
    TGroupSummaryForm::TabDesign customers{QStringLiteral("按客户汇总"), QStringLiteral("DBGridEh3"), true,
        QList<C>{C(QStringLiteral("khmc"), QStringLiteral("客户名称/会员"), C::Text, 200)} + figures(true) +
            QList<C>{C(QStringLiteral("khid"), QStringLiteral("客户编号"), C::Text, 60).hidden()},
        QStringLiteral("客户汇总图表"), QStringLiteral("客户名称："), QStringLiteral("DBGridEh4"), details,
        {QStringLiteral("RadioButton7"), QStringLiteral("RadioButton8")}};
    TGroupSummaryForm::TabDesign staff{QStringLiteral("按员工汇总"), QStringLiteral("DBGridEh8"), false,
        QList<C>{C(QStringLiteral("ygmc"), QStringLiteral("员工名称"), C::Text, 150)} + figures(true),
        QStringLiteral("员工汇总图表"), QStringLiteral("员工名称："), QStringLiteral("DBGridEh9"), details,
        {QStringLiteral("RadioButton9"), QStringLiteral("RadioButton10")}};
    return {goods, classes, customers, staff};
}
} // namespace

TF_s_xshz::TF_s_xshz(QWidget *parent)
    : TGroupSummaryForm(Summaries::Side::Sales, QStringLiteral("F_s_xshz"), QStringLiteral("销售汇总报表"), design(), parent)
{
}

KORVEX_REGISTER_FORM(TF_s_xshz)
