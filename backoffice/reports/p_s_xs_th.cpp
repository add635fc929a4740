#include "backoffice/reports/p_s_xs_th.h"
#include "backoffice/reports/reportcolumns.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvform.h"
#include "core/formkit/modal.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace {
using namespace ReportColumns;

QList<C> lineColumns(bool remark)
{
    QList<C> cols{first("id", "单据号", 160), counted("Date_Time", "日期", 140), text("DW_Name", "客户名称", 120), text("W_Name", "仓库名称"),
                  text("P_ID", "商品编码", 100), text("P_Name", "商品名称", 140), text("T_P_Unit", "单位", 50), money("dj", "单价", false),
                  C(QStringLiteral("dzl"), QStringLiteral("折扣率"), C::Quantity, 60).withDecimals(4), qty("sl", "销售数量"), money("zje", "总金额")};
    if (remark) cols << text("bz", "备注", 140);
    return cols;
}

TDocQueryForm::Design salesDesign()
{
    TDocQueryForm::Design d;
    d.side = DocQuery::Side::Sales;
    d.name = "F_S_XS_TH";
    d.caption = QStringLiteral("销售及退货查询");
    d.tabCaptions = {QStringLiteral("销退货单查询"), QStringLiteral("销退货汇总查询"), QStringLiteral("销退货流水查询"), QStringLiteral("商品分类销售查询")};
    d.printTitles = {QStringLiteral("销售单据表"), QStringLiteral("销售汇总表"), QStringLiteral("销售流水表"), QStringLiteral("分类销售表")};
    d.typeNames = {QStringLiteral("所有单据"), QStringLiteral("销售单据"), QStringLiteral("退货单据")};
    d.partnerCaption = QStringLiteral("客户/会员：");
    d.partnerHint = QStringLiteral("可以输入客户或会员编号、名称、简码查询");
    d.classText = QStringLiteral("商品类型");
    d.classOnDocuments = false;
    d.documents = {first("id", "单据号", 160), counted("Date_Time", "销售日期", 140), text("C_Name", "客户/会员", 120), text("W_Name", "仓库名称"),
                   text("Personnel_Name", "经办人", 70), money("YS_je", "应收金额"), money("SS_je", "实收金额"), money("YH_je", "优惠金额"),
                   money("yfk_je", "预付款扣除"), money("qk", "欠款金额"), money("FK_Xj", "现金"), money("FK_Czk", "储值卡"),
                   money("FK_Xyk", "信用卡"), money("FK_Djq", "代金券"), money("fk_jf", "积分消费"), money("lr", "利润"),
                   text("Settlement", "付款方式"), text("InvoiceNO", "发票号"), text("bz", "备注", 140), hidden("C_id"), hidden("Dj_zt", C::Integer)};
    d.documentLines = lineColumns(true);
    d.summary = {first("P_ID", "商品编码", 100), counted("P_Name", "商品名称", 160), text("T_P_Unit", "单位", 50), text("P_Type", "规格"),
                 text("NoteName", "商品类型"), qty("xssl", "销售数量"), money("xscb", "销售成本"), money("xsje", "销售总额"), money("lr", "利润")};
    d.goodsLines = lineColumns(false);
    d.lines = lineColumns(false);
    d.lines.insert(d.lines.size(), money("lr", "利润"));
    d.lines << text("bz", "备注", 140) << hidden("Zt", C::Integer) << hidden("Ztsm") << hidden("U_Name") << hidden("Personnel_Name");
    d.classes = {text("splx", "商品类型", 140), qty("xssl", "销售数量"), money("xsje", "销售总额"), qty("thsl", "退货数量"),
                 money("thje", "退货总额"), qty("zsl", "数量合计"), money("zje", "金额合计")};
    d.printOut = DocumentPrint::XS;
    d.printBack = DocumentPrint::XSTH;
    return d;
}
} // namespace

TF_S_XS_TH::TF_S_XS_TH(QWidget *parent) : TDocQueryForm(salesDesign(), parent) {}

void TF_S_XS_TH::applyPreset(const SalesQueryLink::Preset &preset)
{
    // the filters change without querying; the lines tab is queried once at the end
    {
        const QSignalBlocker b4(AdvComboBox4);
        AdvComboBox4->setCurrentIndex(qMax(0, AdvComboBox4->findText(preset.handler)));
    }
    AdvEdit1->setText(preset.goods);
    AdvEditBtn2->setText(preset.partner);
    const QDate from = QDate::fromString(preset.from, QStringLiteral("yyyy-MM-dd"));
    const QDate to = QDate::fromString(preset.to, QStringLiteral("yyyy-MM-dd"));
    if (from.isValid()) DateTimePicker1->setDate(from);
    if (to.isValid()) DateTimePicker2->setDate(to);
    setActivePage(Lines);
    BitBtn1Click();
}

namespace SalesQueryLink {
void open(QWidget *parent, const Preset &preset)
{
    auto *form = new TF_S_XS_TH;
    TKvFormDialog dlg(form, parent);
    form->applyPreset(preset);
    Modal::exec(&dlg);
}
}

KORVEX_REGISTER_FORM(TF_S_XS_TH)
