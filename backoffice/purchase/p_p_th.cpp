#include "backoffice/purchase/p_p_th.h"
#include "core/formkit/formguard.h"
#include "core/lines/doclinesmodel.h"
#include "backoffice/documents/p_opentempsheet.h"
#include "backoffice/documents/p_selectsp1.h"
#include "backoffice/purchase/engine/documentsave.h"
#include "core/admin/rights.h"
#include "core/admin/sysparams.h"
#include "core/base/codes.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

KORVEX_REGISTER_FORM(TF_P_TH)

namespace {
TDocFormBase::Setup returnSetup()
{
    TDocFormBase::Setup s;
    s.formName = QStringLiteral("F_P_TH");
    s.caption = QStringLiteral("商品退货");
    s.number = {Codes::Prefix::PurchaseReturn.toString(), Codes::StockKind::PurchaseReturn};
    s.heldKind = Codes::HeldKind::PurchaseReturn;
    s.side = DocLines::Side::Stock;
    s.supplier = true;
    s.partnerCaption = QStringLiteral("供货商名称：");
    s.addressName = QStringLiteral("AdvEdit13");
    s.moneyCaptions = {QStringLiteral("本单应收金额："), QStringLiteral("本单实收金额："), QStringLiteral("本单优惠金额："),
                       QStringLiteral("本单欠款金额：")};
    s.promptCaptions = s.moneyCaptions;
    s.payment = PaymentRules::Options{false, false, false};
    s.rightsModule = Rights::Purchase;
    s.priceRight = 4;
    s.postRight = 10;
    s.labelBox = false;
    s.templateName = QStringLiteral("thd");
    s.closeQuestion = QStringLiteral("有商品正在退货是否确认要退出?");
    s.importQuestion = QStringLiteral("有商品正在退货是否要导入Excel文件?");
    s.openHint = QStringLiteral("打开临时保存的单据、采购进货单");
    s.warehouseFirst = true;
    s.warehouseLockedByLines = true;
    s.columns = {
        KvGridColumn(QStringLiteral("Auto_ID"), QStringLiteral("序号"), KvGridColumn::Integer, 40).hidden(),
        KvGridColumn(QStringLiteral("P_ID"), QStringLiteral("商品编码"), KvGridColumn::Text, 90),
        KvGridColumn(QStringLiteral("P_Name"), QStringLiteral("商品名称"), KvGridColumn::Text, 160),
        KvGridColumn(QStringLiteral("T_P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 50),
        KvGridColumn(QStringLiteral("P_Type"), QStringLiteral("规格"), KvGridColumn::Text, 70),
        KvGridColumn(QStringLiteral("T_P_Tm"), QStringLiteral("条码"), KvGridColumn::Text, 110),
        KvGridColumn(QStringLiteral("dj"), QStringLiteral("单价"), KvGridColumn::Money, 80).withEditable(),
        KvGridColumn(QStringLiteral("sl"), QStringLiteral("数量"), KvGridColumn::Quantity, 70).withEditable().withSum(),
        KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money, 90).withSum(),
        KvGridColumn(QStringLiteral("bz"), QStringLiteral("备注"), KvGridColumn::Text, 140).withEditable(),
    };
    return s;
}
}

TF_P_TH::TF_P_TH(QWidget *parent) : TDocFormBase(returnSetup(), parent)
{}

void TF_P_TH::addGoods()
{
    TF_SelectSP1 picker(this);
    picker.setWindowTitle(QStringLiteral("选择商品 当前仓库(") + AdvComboBox1->currentText() + QStringLiteral(")"));
    picker.SheetId = number();
    picker.PartnerId = partnerId();
    picker.WareName = AdvComboBox1->currentText();
    picker.Tag = int(DocLines::StockKind::Return);
    picker.PriceReadOnly = !canChangePrice();
    picker.PageControl2->setCurrentIndex(1); // the goods this supplier delivered
    picker.SpeedButton6Click();
    if (Modal::exec(&picker) != QDialog::Accepted) return;
    OpenPJ();
    AdvEdit9->setFocus();
}

QString TF_P_TH::postDocument(const Posting::Document &d) { return PurchaseSave::SaveTH(d); }

bool TF_P_TH::checkDebt()
{
    if (payment().debt() >= Currency()) return true;
    Msg::information(QStringLiteral("欠款金额不能为负数，请调整后再保存！"));
    AdvEdit9->setFocus();
    return false;
}

namespace {
const QString kShortageRead = QStringLiteral("purchase.shortage");
bool checksStock() { return !Globals::SysFkc || Globals::SysCK_TS; }
}

void TF_P_TH::addQuestionReads(DMx::KeptBatch &b, const QString &warehouse)
{
    if (checksStock()) b.add(kShortageRead, PurchaseSave::ShortagesRead(number(), warehouse));
    TDocFormBase::addQuestionReads(b, warehouse);
}

bool TF_P_TH::askBeforePost(Posting::Document &d)
{
    // the stock check: refused without negative stock, asked with the warning on
    if (checksStock()) {
        QString list;
        const QList<PurchaseSave::Shortage> shortages = PurchaseSave::Shortages(saveReads(d.warehouse).rows(kShortageRead));
        for (const PurchaseSave::Shortage &s : shortages)
            list += QStringLiteral("商品编码：") + s.goods + QStringLiteral("  库存数量：") + s.stock.toSqlText() +
                    QStringLiteral("  退货数量：") + s.quantity.toSqlText() + QStringLiteral("\r");
        if (!list.isEmpty()) {
            if (!Globals::SysFkc) {
                refuseOnLines(QStringLiteral("下列商品库存数量小于退货数量。\r") + list, QStringLiteral("sl"),
                              shortages.first().goods);
                return false;
            }
            if (!Msg::question(QStringLiteral("下列商品库存数量小于退货数量，请确认是否继续过账？\r") + list)) return false;
        }
    }
    return askCosts(d, true);
}

TF_sl::Setup TF_P_TH::lineDialog(const DocLines::Line &line)
{
    TF_sl::Setup s = TDocFormBase::lineDialog(line);
    // the line dialog offers the purchase prices, the last one included
    s.otherPrices = DocLines::namedPrices(DocLines::Side::Purchase, goodsPrices(line.goods));
    s.priceLabel = QStringLiteral("进价：");
    return s;
}

QMap<QString, QString> TF_P_TH::printVariables()
{
    // the supplier's balance once this return is posted
    const Currency b = shownBalance() - payment().debt();
    QMap<QString, QString> v = headerVariables();
    v.insert(QStringLiteral("出货仓库"), AdvComboBox1->currentText());
    v.insert(QStringLiteral("应收金额"), AdvEdit8->text());
    v.insert(QStringLiteral("实收金额"), AdvEdit9->text());
    v.insert(QStringLiteral("优惠金额"), AdvEdit10->text());
    v.insert(QStringLiteral("欠款金额"), AdvEdit11->text());
    v.insert(QStringLiteral("供货商欠款"), balanceText(b));
    return v;
}

void TF_P_TH::openDocument()
{
    const auto o = TF_OpenTempSheet::choose(Codes::HeldKind::PurchaseReturn, this);
    if (!o) return;
    if (o->page == TF_OpenTempSheet::HeldPage) {
        if (!TF_OpenTempSheet::takeOver(*o, number(), this)) return;
        setSourceId({});
        openedDocument(*o);
        return;
    }
    // a posted receipt: today's next number; the lines copied under it replace the
    // current ones, which are dropped only once the copy succeeded
    const QString before = number();
    const QDate beforeDate = documentDate();
    restartNumber(QDate::currentDate());
    if (!TF_OpenTempSheet::takeOver(*o, number(), this)) {
        restartNumber(beforeDate, before);
        return;
    }
    if (before != number()) {
        FormGuard::run(this, [&] {
            WorkTables::newDocument(before);
        });
    }
    SelectPartner(o->head.partnerId);
    selectText(AdvComboBox1, o->head.warehouse);
    AdvEdit12->setText(QStringLiteral("采购单：") + o->id);
    OpenPJ();
    setHeldId({});
    setSourceId(o->id);
    AdvEdit9->setFocus();
}

