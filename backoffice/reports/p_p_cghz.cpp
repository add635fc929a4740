#include "backoffice/reports/p_p_cghz.h"
#include "backoffice/reports/reportpanels.h"
#include "core/formkit/functionregistry.h"

namespace {
using C = KvGridColumn;
QList<C> figures(const QString &inQ, const QString &inA)
{
    return {C(QStringLiteral("jhsl"), inQ, C::Quantity, 80).withSum(), C(QStringLiteral("jhje"), inA, C::Money, 100).withSum(),
            C(QStringLiteral("thsl"), QStringLiteral("退货数量"), C::Quantity, 80).withSum(),
            C(QStringLiteral("thje"), QStringLiteral("退货总额"), C::Money, 100).withSum(),
            C(QStringLiteral("zsl"), QStringLiteral("数量合计"), C::Quantity, 80).withSum(),
            C(QStringLiteral("zje"), QStringLiteral("金额合计"), C::Money, 100).withSum()};
}

QList<TGroupSummaryForm::TabDesign> design()
{
    const QList<C> details = ReportPanels::detailColumns(QStringLiteral("供货商名称"), QStringLiteral("进价"), QStringLiteral("进货数量"));
    TGroupSummaryForm::TabDesign goods{QStringLiteral("按商品汇总"), QStringLiteral("DBGridEh2"), true,
        {C(QStringLiteral("spid"), QStringLiteral("商品编码"), C::Text, 100).withFooter(C::FooterText, QStringLiteral("记录数：")),
         C(QStringLiteral("spmc"), QStringLiteral("商品名称"), C::Text, 150).withFooter(C::FooterCount),
         C(QStringLiteral("dw"), QStringLiteral("单位"), C::Text, 50), C(QStringLiteral("gg"), QStringLiteral("规格"), C::Text, 80),
         C(QStringLiteral("splx"), QStringLiteral("商品类型"), C::Text, 90),
         C(QStringLiteral("jhsl"), QStringLiteral("进货数量"), C::Quantity, 80).withFooter(C::FooterSum),
         C(QStringLiteral("thsl"), QStringLiteral("退货数量"), C::Quantity, 80).withFooter(C::FooterSum),
         C(QStringLiteral("zsl"), QStringLiteral("总数量"), C::Quantity, 80).withFooter(C::FooterSum),
         C(QStringLiteral("dj"), QStringLiteral("平均单价"), C::Money, 80),
         C(QStringLiteral("zje"), QStringLiteral("总金额"), C::Money, 100).withFooter(C::FooterSum)},
        QStringLiteral("商品汇总图表"), QStringLiteral("商品编号："), QStringLiteral("DBGridEh5"), details,
        {QStringLiteral("RadioButton3"), QStringLiteral("RadioButton4")}};
    TGroupSummaryForm::TabDesign classes{QStringLiteral("按商品类型汇总"), QStringLiteral("DBGridEh7"), true,
        QList<C>{C(QStringLiteral("splx"), QStringLiteral("商品类型"), C::Text, 150)} +
            figures(QStringLiteral("进货数量"), QStringLiteral("进货总额")) +
            QList<C>{C(QStringLiteral("lxid"), QStringLiteral("类型编号"), C::Text, 60).hidden()},
        QStringLiteral("商品类型图表"), QStringLiteral("商品类型："), QStringLiteral("DBGridEh1"), details,
        {QStringLiteral("RadioButton5"), QStringLiteral("RadioButton6")}};
    TGroupSummaryForm::TabDesign suppliers{QStringLiteral("按供货商汇总"), QStringLiteral("DBGridEh3"), true,
        QList<C>{C(QStringLiteral("ghsmc"), QStringLiteral("供货商名称"), C::Text, 200)} +
            figures(QStringLiteral("进货数量"), QStringLiteral("进货总额")) +
            QList<C>{C(QStringLiteral("ghsid"), QStringLiteral("供货商编号"), C::Text, 60).hidden()},
        QStringLiteral("供货商汇总图表"), QStringLiteral("供货商名称："), QStringLiteral("DBGridEh4"), details,
        {QStringLiteral("RadioButton7"), QStringLiteral("RadioButton8")}};
    return {goods, classes, suppliers};
}
} // namespace

TF_P_cghz::TF_P_cghz(QWidget *parent)
    : TGroupSummaryForm(Summaries::Side::Purchase, QStringLiteral("F_P_cghz"), QStringLiteral("采购汇总报表"), design(), parent)
{
}

KORVEX_REGISTER_FORM(TF_P_cghz)
