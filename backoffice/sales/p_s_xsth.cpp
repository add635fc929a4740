#include "backoffice/sales/p_s_xsth.h"
#include "backoffice/documents/p_cbj.h"
#include "backoffice/documents/p_opentempsheet.h"
#include "backoffice/sales/engine/saleschecks.h"
#include "backoffice/sales/engine/salessave.h"
#include "core/admin/rights.h"
#include "core/base/codes.h"
#include "core/base/msg.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/moneyedit.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

KORVEX_REGISTER_FORM(TF_S_XSTH)

namespace {
TDocFormBase::Setup returnSetup()
{
    TDocFormBase::Setup s;
    s.formName = QStringLiteral("F_S_XSTH");
    s.caption = QStringLiteral("销售退货");
    s.number = {Codes::Prefix::SaleReturn.toString(), Codes::StockKind::SaleReturn};
    s.heldKind = Codes::HeldKind::SaleReturn;
    s.side = DocLines::Side::Sales;
    s.supplier = false;
    s.partnerCaption = QStringLiteral("客户名称：");
    s.addressName = QStringLiteral("AdvEdit15");
    s.moneyCaptions = {QStringLiteral("本单应付金额："), QStringLiteral("本单实付金额："), QStringLiteral("本单优惠金额："),
                       QStringLiteral("本单欠款金额：")};
    s.promptCaptions = s.moneyCaptions;
    s.payment.deduction = false;
    s.payment.tickOnLoad = false;
    s.columns = TSalesDocForm::lineColumns();
    s.rightsModule = Rights::Sale;
    s.priceRight = 4;
    s.postRight = 11;
    s.templateName = QStringLiteral("xsthd");
    s.closeQuestion = QStringLiteral("有商品正在退货是否确认要退出?");
    s.importQuestion = QStringLiteral("有商品正在退货是否要导入Excel文件?");
    s.openHint = QStringLiteral("打开临时保存的单据、销售单");
    return s;
}
}

TF_S_XSTH::TF_S_XSTH(QWidget *parent) : TSalesDocForm(returnSetup(), parent) {}

void TF_S_XSTH::addGoods() { pickGoods(false); }

QString TF_S_XSTH::postDocument(const Posting::Document &d) { return SalesSave::SaveXSTH(d); }

bool TF_S_XSTH::checkDebt()
{
    if (payment().debt() >= Currency()) return true;
    Msg::information(QStringLiteral("欠款金额不能为负数，请调整后再保存！"));
    AdvEdit9->setFocus();
    return false;
}

namespace {
const QString kCostsRead = QStringLiteral("sales.costs");
}

void TF_S_XSTH::addQuestionReads(DMx::KeptBatch &b, const QString &warehouse)
{
    b.add(kCostsRead, SalesChecks::costNeedsRead(number(), warehouse));
}

bool TF_S_XSTH::askBeforePost(Posting::Document &d)
{
    // goods costed by hand that come back into a warehouse without their stock row
    QMap<QString, Currency> costs;
    if (!TF_Cbj::askAll(SalesChecks::costNeeds(saveReads(d.warehouse).rows(kCostsRead)), true, costs, this)) return false;
    d.typedCosts = costs;
    return true;
}

QMap<QString, QString> TF_S_XSTH::printVariables()
{
    return asVariables(SalesPrint::returnVariables(sheet()));
}

void TF_S_XSTH::openDocument()
{
    const auto o = TF_OpenTempSheet::choose(Codes::HeldKind::SaleReturn, this);
    if (!o) return;
    if (o->page != TF_OpenTempSheet::SalesPage) {
        if (TF_OpenTempSheet::takeOver(*o, number(), this)) openedDocument(*o);
        return;
    }
    // a copy of a posted sale is dated today, under today's number; the goods come back
    // into the warehouse the sale took them from (when the operator may use it), the
    // form keeps its handler and payment method
    DateTimePicker2->setDate(QDate::currentDate());
    if (!TF_OpenTempSheet::takeOver(*o, number(), this)) return;
    SelectKH(o->head.partnerId);
    selectText(AdvComboBox1, o->head.warehouse);
    AdvEdit12->setText(QStringLiteral("销售单：") + o->id);
    OpenPJ();
    setSourceId(o->id);
    AdvEdit9->setFocus();
}
