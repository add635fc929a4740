#include "backoffice/purchase/p_p_purchase.h"
#include "core/formkit/formguard.h"
#include "core/lines/doclinesmodel.h"
#include "backoffice/documents/p_selectsp.h"
#include "backoffice/purchase/engine/documentsave.h"
#include "core/admin/rights.h"
#include "core/admin/sysparams.h"
#include "core/base/codes.h"
#include "core/base/globals.h"
#include "core/base/labelrecords.h"
#include "core/base/msg.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/db/rmohelper.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/report/labels.h"
#include "core/reportui/labelprint.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

KORVEX_REGISTER_FORM(TF_P_Purchase)

namespace {
TDocFormBase::Setup receiptSetup()
{
    TDocFormBase::Setup s;
    s.formName = QStringLiteral("F_P_Purchase");
    s.caption = QStringLiteral("商品入库单");
    s.number = {Codes::Prefix::PurchaseReceipt.toString(), Codes::StockKind::Purchase};
    s.heldKind = Codes::HeldKind::PurchaseReceipt;
    s.side = DocLines::Side::Purchase;
    s.supplier = true;
    s.partnerCaption = QStringLiteral("供货商名称：");
    s.addressName = QStringLiteral("AdvEdit14");
    s.moneyCaptions = {QStringLiteral("应付金额："), QStringLiteral("实付金额："), QStringLiteral("优惠金额："), QStringLiteral("欠款金额：")};
    s.payment = PaymentRules::Options{};
    s.rightsModule = Rights::Purchase;
    s.priceRight = 2;
    s.postRight = 8;
    s.labelBox = true;
    s.templateName = QStringLiteral("rkd");
    s.closeQuestion = QStringLiteral("有商品正在入库是否确认要退出?");
    s.importQuestion = QStringLiteral("有商品正在入库是否要导入Excel文件?");
    s.openHint = QStringLiteral("打开临时保存的单据、采购订单");
    return s;
}
}

TF_P_Purchase::TF_P_Purchase(QWidget *parent) : TDocFormBase(receiptSetup(), parent)
{}

void TF_P_Purchase::addGoods()
{
    TF_SelectSP picker(this);
    picker.SheetId = number();
    picker.PartnerId = partnerId();
    if (!AdvEdit1->text().isEmpty())
        picker.setWindowTitle(picker.windowTitle() + QStringLiteral("(供货商：") + AdvEdit1->text() + QStringLiteral(")"));
    picker.PriceReadOnly = !canChangePrice();
    picker.SpeedButton6Click();
    if (Modal::exec(&picker) != QDialog::Accepted) return;
    OpenPJ();
    AdvEdit9->setFocus();
}

QString TF_P_Purchase::postDocument(const Posting::Document &d) { return PurchaseSave::SaveRK(d); }

namespace {
const QString kAlertsRead = QStringLiteral("purchase.alerts");
}

void TF_P_Purchase::addQuestionReads(DMx::KeptBatch &b, const QString &warehouse)
{
    if (Globals::SysPurchasePrice_TS != Currency()) b.add(kAlertsRead, PurchaseSave::PriceAlertsRead(number(), Globals::SysPurchasePrice_TS));
    TDocFormBase::addQuestionReads(b, warehouse);
}

bool TF_P_Purchase::askBeforePost(Posting::Document &d)
{
    // the price alert: lines whose price per main unit lies above the last purchase
    // price by more than the setting (0: off)
    if (Globals::SysPurchasePrice_TS != Currency()) {
        QString list;
        for (const PurchaseSave::PriceAlert &a : PurchaseSave::PriceAlerts(saveReads(d.warehouse).rows(kAlertsRead)))
            list += QStringLiteral("商品名称：") + a.name + QStringLiteral("  最近进价：") + a.latest.toSqlText() +
                    QStringLiteral("元  本次进价：") + a.price.toSqlText() + QStringLiteral("元\r");
        if (!list.isEmpty() && !Msg::question(QStringLiteral("下列商品进货价出现异常，请确认是否继续过账？\r") + list)) return false;
    }
    return askCosts(d, true);
}

QMap<QString, QString> TF_P_Purchase::printVariables()
{
    const PaymentRules &r = payment();
    const Currency b = shownBalance() + r.debt() + r.prepay();
    QMap<QString, QString> v = headerVariables();
    v.insert(QStringLiteral("收货仓库"), AdvComboBox1->currentText());
    v.insert(QStringLiteral("应付金额"), AdvEdit8->text());
    v.insert(QStringLiteral("实付金额"), AdvEdit9->text());
    v.insert(QStringLiteral("优惠金额"), AdvEdit10->text());
    v.insert(QStringLiteral("欠款金额"), AdvEdit11->text());
    v.insert(QStringLiteral("预付款扣除"), r.prepay() != Currency() ? QStringLiteral("预付款扣除：") + AdvEdit13->text() : QString());
    v.insert(QStringLiteral("供货商欠款"), balanceText(b));
    return v;
}

void TF_P_Purchase::afterPosted(const QString &)
{
    if (CheckBox4->isChecked()) Print_TM(lines()->lines());
}

void TF_P_Purchase::Print_TM(const QList<DocLines::Line> &lines)
{
    if (lines.isEmpty()) return;
    if (!Msg::question(QStringLiteral("是否要打印条码？打印条码的数量为进货的数量。"))) return;
    QList<Labels::Item> items;
    if (!FormGuard::run(this, [&] {
            for (const DocLines::Line &l : lines) {
                QString code;
                if (!Labels::barcodeFor(Globals::SysTm_lx, l.barcode, l.goods, &code)) continue;
                TMyADOQuery q;
                DMx::OpenSQL(q, QStringLiteral("select P_Name, P_RetailPrice, P_Member_Price, P_Type, P_Brand, P_Address from PartBasic where P_ID=:v0"),
                             {l.goods});
                if (q.Eof()) continue;
                Labels::Item it;
                it.record = {l.goods, q.Fields(0).AsString(), code, q.Fields(1).AsCurrency().format(2), q.Fields(2).AsCurrency().format(2),
                             l.unit, q.Fields(3).AsString(), q.Fields(4).AsString(), q.Fields(5).AsString(), QString()};
                // one label per unit received, the quantity taken as a whole number
                it.count = int(l.sl.truncated(0).raw() / Currency::Scale);
                if (it.count > 0) items << it;
            }
        }))
        return;
    QString error;
    const int n = Labels::fill(items, &error);
    if (n < 0) {
        Msg::error(error);
        return;
    }
    if (n > 0) LabelPrint::showLabels(n, this);
}


bool TF_P_Purchase::loadOrder(const QString &orderId)
{
    return loadOrderInto(orderId, Codes::HeldKind::PurchaseOrder, false);
}

bool TF_P_Purchase::openFromOrder(const QString &orderId)
{
    if (!loadOrder(orderId)) return false;
    QWidget *owner = parentWidget();
    {
        TKvFormDialog dlg(this, owner);
        Modal::exec(&dlg);
        setParent(nullptr);
    }
    hide();
    return true;
}

bool TF_P_Purchase::receiveOrder(const QString &orderId, QWidget *parent)
{
    auto form = std::make_unique<TF_P_Purchase>(parent);
    return form->openFromOrder(orderId);
}
