#include "backoffice/sales/p_s_xs.h"
#include "backoffice/documents/p_cbj.h"
#include "backoffice/sales/engine/saleschecks.h"
#include "backoffice/sales/engine/salessave.h"
#include "backoffice/sales/salesms.h"
#include "core/admin/rights.h"
#include "core/admin/sysparams.h"
#include "core/base/codes.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

KORVEX_REGISTER_FORM(TF_S_XS)

namespace {
TDocFormBase::Setup saleSetup()
{
    TDocFormBase::Setup s;
    s.formName = QStringLiteral("F_S_XS");
    s.caption = QStringLiteral("商品销售");
    s.number = {Codes::Prefix::Sale.toString(), Codes::StockKind::Sale};
    s.heldKind = Codes::HeldKind::Sale;
    s.side = DocLines::Side::Sales;
    s.supplier = false;
    s.partnerCaption = QStringLiteral("客户名称：");
    s.addressName = QStringLiteral("AdvEdit15");
    s.moneyCaptions = {QStringLiteral("应收金额："), QStringLiteral("实收金额："), QStringLiteral("优惠金额："), QStringLiteral("欠款金额：")};
    s.promptCaptions = s.moneyCaptions;
    s.payment.deduction = true;
    s.payment.tickOnLoad = false;
    s.columns = TSalesDocForm::lineColumns();
    s.rightsModule = Rights::Sale;
    s.priceRight = 2;
    s.postRight = 9;
    s.templateName = QStringLiteral("xsd");
    s.closeQuestion = QStringLiteral("有商品正在销售是否确认要退出?");
    s.importQuestion = QStringLiteral("有商品正在销售是否要导入Excel文件?");
    s.openHint = QStringLiteral("打开临时保存的单据、销售订单");
    s.warehouseFirst = true;
    s.warehouseLockedByLines = true;
    return s;
}
}

TF_S_XS::TF_S_XS(QWidget *parent) : TSalesDocForm(saleSetup(), parent)
{
    // the due date of a debt left, on the bottom row before the remark (the strip has
    // no room for it on a narrow screen)
    CheckBox5 = new QCheckBox(QStringLiteral("还款日期"), this);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    connect(CheckBox5, &QCheckBox::toggled, DateTimePicker1, &QWidget::setEnabled);
    const int at = BottomLayout->indexOf(AdvEdit12) - 1; // before "备注："
    BottomLayout->insertWidget(at, DateTimePicker1);
    BottomLayout->insertWidget(at, CheckBox5);
    sheetStarted();
}

void TF_S_XS::sheetStarted()
{
    // each new sheet: due date one month on, the box unticked
    if (!CheckBox5) return;
    CheckBox5->setChecked(false);
    DateTimePicker1->setEnabled(false);
    DateTimePicker1->setDate(QDate::currentDate().addMonths(1));
}

void TF_S_XS::addGoods() { pickGoods(true); }

QString TF_S_XS::postDocument(const Posting::Document &d) { return SalesSave::SaveXS(d); }

namespace {
const QString kCostsRead = QStringLiteral("sales.costs");
SalesChecks::Switches saleSwitches()
{
    SalesChecks::Switches sw;
    sw.allowNegative = Globals::SysFkc;
    sw.askShortage = Globals::SysCK_TS;
    sw.askMinimumPrice = Globals::SysP_MinimumPrice_TS;
    sw.refuseBelowCost = Globals::SysSet_xscb;
    return sw;
}
}

void TF_S_XS::addQuestionReads(DMx::KeptBatch &b, const QString &warehouse)
{
    SalesChecks::addBeforeSale(b, number(), warehouse, saleSwitches());
    b.add(kCostsRead, SalesChecks::costNeedsRead(number(), warehouse));
}

bool TF_S_XS::askBeforePost(Posting::Document &d)
{
    const DMx::KeptBatch &reads = saveReads(d.warehouse);
    for (const SalesChecks::Question &q : SalesChecks::beforeSale(reads, saleSwitches())) {
        if (q.kind == SalesChecks::Question::Refusal) {
            refuseOnLines(q.text, q.field, q.goods, q.title);
            return false;
        }
        if (!Msg::question(q.text, q.title)) return false;
    }
    QMap<QString, Currency> costs;
    if (!TF_Cbj::askAll(SalesChecks::costNeeds(reads.rows(kCostsRead)), true, costs, this)) return false;
    d.typedCosts = costs;
    return true;
}

void TF_S_XS::fillDocument(Posting::Document &d)
{
    if (CheckBox5->isChecked() && payment().debt() != Currency()) d.repayDate = DateTimePicker1->date();
}

QMap<QString, QString> TF_S_XS::printVariables()
{
    return asVariables(SalesPrint::saleVariables(sheet()));
}

void TF_S_XS::afterPosted(const QString &)
{
    if (!SaleSms::wanted(AdvEdit2->text())) return;
    SaleSms::afterPosting(this, partnerId(), AdvEdit1->text(), AdvEdit2->text(),
                          SalesPrint::purchaseSmsText(Globals::SmsKhxfText, sheet()));
}

bool TF_S_XS::loadOrder(const QString &orderId)
{
    // the sale keeps each order line's rate
    return loadOrderInto(orderId, Codes::HeldKind::SalesOrder, true);
}

bool TF_S_XS::showForOrder(const QString &orderId, QWidget *parent)
{
    auto *form = new TF_S_XS;
    TKvFormDialog dlg(form, parent);
    dlg.resize(dlg.sizeHint() + QSize(0, 20));
    if (!form->loadOrder(orderId)) {
        form->close();
        return false;
    }
    Modal::exec(&dlg);
    return true;
}

