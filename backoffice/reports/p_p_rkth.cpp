#include "backoffice/reports/p_p_rkth.h"
#include "core/admin/sysparams.h"
#include "core/base/msg.h"
#include "backoffice/reports/reportcolumns.h"
#include "core/formkit/functionregistry.h"
#include "core/report/labels.h"
#include "core/reportui/labelprint.h"
#include <QAction>
#include <QMenu>

namespace {
using namespace ReportColumns;

QList<C> lineColumns(bool remark)
{
    QList<C> cols{first("id", "单据号", 160), counted("Date_Time", "日期", 140), text("DW_Name", "供货商名称", 120), text("W_Name", "仓库名称"),
                  text("P_ID", "商品编码", 100), text("P_Name", "商品名称", 140), text("T_P_Unit", "单位", 50), money("dj", "进价", false),
                  qty("sl", "进货数量"), money("zje", "总金额")};
    if (remark) cols << text("bz", "备注", 140);
    return cols;
}

TDocQueryForm::Design purchaseDesign()
{
    TDocQueryForm::Design d;
    d.side = DocQuery::Side::Purchase;
    d.name = "F_P_RKTH";
    d.caption = QStringLiteral("进退货查询");
    d.tabCaptions = {QStringLiteral("进退货单查询"), QStringLiteral("进退货汇总查询"), QStringLiteral("进退货流水查询"), QStringLiteral("商品分类进货查询")};
    d.printTitles = {QStringLiteral("进退货单据表"), QStringLiteral("进退货汇总表"), QStringLiteral("进退货流水表"), QStringLiteral("分类进货查询")};
    d.typeNames = {QStringLiteral("所有单据"), QStringLiteral("进货单据"), QStringLiteral("退货单据")};
    d.partnerCaption = QStringLiteral("供货商名称：");
    d.partnerHint = QStringLiteral("可以输入供货商编号、名称、简码查询");
    d.classText = QStringLiteral("所有类型");
    d.classOnDocuments = true;
    d.documents = {first("id", "单据号", 160), counted("Date_Time", "进货日期", 140), text("Provide_Name", "供货商名称", 130), text("W_Name", "仓库名称"),
                   text("Personnel_Name", "经办人", 70), money("YF_je", "应付金额"), money("SF_je", "实付金额"), money("YH_je", "优惠金额"),
                   money("yfk_je", "预付款扣除"), money("qk", "欠款金额"), text("Settlement", "付款方式"), text("InvoiceNO", "发票号"),
                   text("bz", "备注", 140), hidden("Provide_id"), hidden("Dj_zt", C::Integer)};
    d.documentLines = lineColumns(true);
    d.summary = {first("P_ID", "商品编码", 100), counted("P_Name", "商品名称", 160), text("T_P_Unit", "单位", 50), text("P_Type", "规格"),
                 text("NoteName", "商品类型"), qty("rksl", "进货数量"), money("rkje", "平均进价", false), money("zje", "总金额")};
    d.goodsLines = lineColumns(false);
    d.lines = lineColumns(false);
    d.lines << hidden("T_P_Tm") << hidden("P_Tm") << hidden("P_Unit") << hidden("P_Type") << hidden("P_Brand") << hidden("P_Address")
            << C(QStringLiteral("P_RetailPrice"), QStringLiteral("P_RetailPrice"), C::Money).hidden()
            << C(QStringLiteral("P_Member_Price"), QStringLiteral("P_Member_Price"), C::Money).hidden() << hidden("Zt", C::Integer)
            << hidden("Ztsm") << hidden("U_Name") << hidden("Personnel_Name");
    d.classes = {text("splx", "商品类型", 140), qty("jhsl", "进货数量"), money("jhje", "进货总额"), qty("thsl", "退货数量"),
                 money("thje", "退货总额"), qty("zsl", "数量合计"), money("zje", "金额合计")};
    d.printOut = DocumentPrint::RK;
    d.printBack = DocumentPrint::TH;
    return d;
}
} // namespace

TF_P_RKTH::TF_P_RKTH(QWidget *parent) : TDocQueryForm(purchaseDesign(), parent)
{
    N_Labels = popupMenu(DBGridEh5)->addAction(QStringLiteral("打印条码"));
    N_Labels->setObjectName(QStringLiteral("N8"));
    N_Labels->setEnabled(LabelPrint::available());
    connect(N_Labels, &QAction::triggered, this, &TF_P_RKTH::PrintLabelsClick);
}

void TF_P_RKTH::PrintLabelsClick()
{
    if (DBGridEh5->rowCount() == 0 || DBGridEh5->currentRow() < 0) return;
    auto value = [this](const char *field) { return DBGridEh5->currentValue(QLatin1String(field)); };
    const Currency sl = Currency::fromVariant(value("sl"));
    const int preset = int(sl.truncated(0).raw() / Currency::Scale);
    const int n = LabelPrint::askCount(this, preset);
    if (n == 0) return;
    // the whole label table is emptied; the line's goods fill labels 1 to n unless the
    // barcode mode gives it no label
    QList<Labels::Item> items;
    QString barcode;
    const QString code = value("P_ID").toString();
    if (n > 0 && Labels::barcodeFor(Globals::SysTm_lx, value("T_P_Tm").toString(), code, &barcode)) {
        Labels::Item it;
        it.record = {code,
                     value("P_Name").toString(),
                     barcode,
                     Currency::fromVariant(value("P_RetailPrice")).format(2),
                     Currency::fromVariant(value("P_Member_Price")).format(2),
                     value("T_P_Unit").toString(),
                     value("P_Type").toString(),
                     value("P_Brand").toString(),
                     value("P_Address").toString(),
                     QString()};
        it.count = n;
        items << it;
    }
    QString why;
    if (Labels::fill(items, &why) < 0) {
        Msg::error(why, QStringLiteral("系统信息"));
        return;
    }
    if (n > 0) LabelPrint::showLabels(n, this);
}

KORVEX_REGISTER_FORM(TF_P_RKTH)
