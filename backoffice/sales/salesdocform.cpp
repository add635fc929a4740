#include "backoffice/sales/salesdocform.h"
#include "core/formkit/formguard.h"
#include "core/lines/doclinesmodel.h"
#include "backoffice/masterdata/engine/partners.h"
#include "backoffice/documents/p_excel_in.h"
#include "backoffice/masterdata/p_selectkh.h"
#include "backoffice/documents/p_selectspck.h"
#include "backoffice/sales/customerdetails.h"
#include "backoffice/sales/engine/saleslines.h"
#include "backoffice/sales/engine/salesprices.h"
#include "backoffice/sales/wholediscount.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/posting/customerprice.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

TSalesDocForm::TSalesDocForm(const Setup &setup, QWidget *parent) : TDocFormBase(setup, parent)
{
    // the whole-document discount box beside the barcode box
    AdvEdit19 = new QLineEdit(WholeDiscount::boxText(m_rate), this);
    AdvEdit19->setObjectName(QStringLiteral("AdvEdit19"));
    AdvEdit19->setMaximumWidth(70);
    WholeDiscount::setupBox(AdvEdit19);
    AdvEdit19->installEventFilter(this);
    connect(AdvEdit19, &QLineEdit::textEdited, this, &TSalesDocForm::boxEdited);
    const int at = ToolLayout->indexOf(AdvEdit16);
    ToolLayout->insertWidget(at + 1, AdvEdit19);
    ToolLayout->insertWidget(at + 1, new QLabel(QStringLiteral("本单折扣(F3)："), this));

    // the details of the customer, over the second header row
    Panel3 = new TCustomerDetails([this] { return AdvEdit1->text(); }, this);
    SpeedButton8 = new QToolButton(this);
    SpeedButton8->setObjectName(QStringLiteral("SpeedButton8"));
    SpeedButton8->setText(QStringLiteral("显示详细信息"));
    SpeedButton8->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton8, &QToolButton::clicked, this,
            [this] { Panel3->PopupMenu2->popup(SpeedButton8->mapToGlobal(QPoint(0, SpeedButton8->height()))); });
    HeadLayout->addWidget(SpeedButton8, 0, HeadLayout->columnCount());
    connect(Panel3->PopupMenu2->actions().constFirst(), &QAction::triggered, this, &TSalesDocForm::placeDetails);

    // the grid's menu: 本单折扣 after 删除商品, 单据设置 after 打印单据
    const QList<QAction *> items = PopupMenu1->actions();
    QAction *afterDelete = items.value(4), *afterPrint = items.value(5);
    N_Bdzk = new QAction(QStringLiteral("本单折扣"), this);
    N_Bdzk->setObjectName(QStringLiteral("N_Bdzk"));
    connect(N_Bdzk, &QAction::triggered, this, &TSalesDocForm::WholeDiscountClick);
    PopupMenu1->insertAction(afterDelete, N_Bdzk);
    N_Settings = new QAction(QStringLiteral("单据设置"), this);
    N_Settings->setObjectName(QStringLiteral("N_Settings"));
    N_Settings->setMenu(Panel3->PopupMenu2);
    PopupMenu1->insertAction(afterPrint, N_Settings);

    const bool prices = canChangePrice();
    AdvEdit19->setEnabled(prices);
    N_Bdzk->setEnabled(prices);
    // the base loaded the default customer before these controls existed
    SelectPartner(partnerId());
}

QList<KvGridColumn> TSalesDocForm::lineColumns()
{
    using C = KvGridColumn;
    return {C(QStringLiteral("Auto_ID"), QStringLiteral("序号"), C::Integer, 40).hidden(),
            C(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 90),
            C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 160),
            C(QStringLiteral("T_P_Tm"), QStringLiteral("条码"), C::Text, 110),
            C(QStringLiteral("T_P_Unit"), QStringLiteral("单位"), C::Text, 50),
            C(QStringLiteral("P_Type"), QStringLiteral("规格"), C::Text, 70),
            C(QStringLiteral("P_Brand"), QStringLiteral("型号"), C::Text, 70),
            C(QStringLiteral("dj"), QStringLiteral("单价"), C::Money, 80).withEditable(),
            C(QStringLiteral("sl"), QStringLiteral("数量"), C::Quantity, 70).withEditable().withSum(),
            C(QStringLiteral("dzl"), QStringLiteral("折扣率"), C::Quantity, 60).withEditable(),
            C(QStringLiteral("zje"), QStringLiteral("总金额"), C::Money, 90).withSum(),
            C(QStringLiteral("bz"), QStringLiteral("备注"), C::Text, 140).withEditable()};
}

void TSalesDocForm::partnerLoaded(const PartnerRow *c)
{
    m_rate = c ? ClampDiscount(c->discount.rounded(4)) : Currency(1);
    m_level = c ? c->priceLevel : 0;
    if (AdvEdit19) AdvEdit19->setText(WholeDiscount::boxText(m_rate));
    if (Panel3) Panel3->setCustomer(c);
    if (!c) {
        payment().setDiscount(Currency());
        return;
    }
    // the customer's salesperson handles the sale; no handler when not in the list
    if (!c->salesman.isEmpty()) AdvComboBox2->setCurrentIndex(AdvComboBox2->findText(c->salesman));
}

void TSalesDocForm::choosePartner()
{
    if (const auto c = TF_SelectKh::choose(this)) {
        SelectPartner(c->id);
        AdvComboBox1->setFocus();
    }
}

void TSalesDocForm::pickGoods(bool withWarehouse)
{
    TF_SelectSPck picker(this);
    const QString warehouse = withWarehouse ? AdvComboBox1->currentText() : QString();
    QString title = withWarehouse ? QStringLiteral("选择商品 当前仓库(") + warehouse + QStringLiteral(")") : picker.windowTitle();
    if (!AdvEdit1->text().isEmpty()) title += QStringLiteral(" 客户：") + AdvEdit1->text();
    picker.setWindowTitle(title);
    picker.SheetId = number();
    picker.PartnerId = partnerId();
    picker.WareName = warehouse;
    picker.PriceLevel = m_level;
    picker.DiscountRate = m_rate;
    picker.PriceReadOnly = picker.RateReadOnly = !canChangePrice();
    picker.SpeedButton6Click();
    if (Modal::exec(&picker) != QDialog::Accepted) return;
    OpenPJ();
    AdvEdit9->setFocus();
}

std::optional<DocLines::Line> TSalesDocForm::lineFromBarcode(const WorkTables::BarcodeHit &hit)
{
    const SalesPrices::ScanLine s = SalesPrices::scanLine(hit, partnerId(), m_rate);
    DocLines::Line l;
    l.goods = hit.goods;
    l.sl = Currency(1);
    l.dj = s.dj;
    l.dzl = s.dzl;
    l.unit = s.unit;
    l.barcode = s.barcode;
    return l;
}

Currency TSalesDocForm::customerLast(const QString &goods, const QString &unit) const
{
    return CustomerPrice::last(partnerId(), goods, unit);
}

TF_sl::Setup TSalesDocForm::lineDialog(const DocLines::Line &line)
{
    TF_sl::Setup s = TDocFormBase::lineDialog(line);
    const DocLines::GoodsPrices p = goodsPrices(line.goods);
    s.priceLabel = QStringLiteral("售价：");
    s.showRate = true;
    s.rate = line.dzl;
    s.rateEnabled = canChangePrice();
    s.mainUnitPrice = p.retail;
    s.auxUnitPrice = SalesPrices::auxUnitPrice(p.auxTrade, line.unitConnec, p.retail);
    s.otherPrices = DocLines::namedPrices(DocLines::Side::Sales, p, customerLast(line.goods, line.unit));
    return s;
}

QList<DocLines::NamedPrice> TSalesDocForm::priceList(const QString &goods)
{
    return DocLines::namedPrices(DocLines::Side::Sales, goodsPrices(goods), customerLast(goods));
}

void TSalesDocForm::importExcel()
{
    if (lines()->rowCount() > 0 && !Msg::question(setup().importQuestion)) return;
    TF_Excel_IN::importLines(this, setup().heldKind, number());
    OpenPJ();
}

void TSalesDocForm::applyRate(Currency rate, bool always)
{
    if (lines()->rowCount() == 0 && !always) return;
    const int row = DBGridEh1->currentRow();
    const int keep = row >= 0 && row < lines()->rowCount() ? lines()->line(row).autoId : 0;
    if (!FormGuard::run(this, [&] {
        SalesLines::SetDocumentRate(number(), rate);
    })) return;
    OpenPJ(keep);
}

void TSalesDocForm::boxEdited()
{
    // the rate takes effect as it is typed: empty and above 1 stand for 1
    if (canChangePrice()) applyRate(WholeDiscount::boxRate(AdvEdit19->text()));
}

void TSalesDocForm::WholeDiscountClick()
{
    if (!canChangePrice() || lines()->rowCount() == 0) return;
    if (const auto rate = WholeDiscount::ask(this)) applyRate(*rate);
}

bool TSalesDocForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == AdvEdit19 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Enter shows the rate the box stands for and sets it on every line
            const Currency rate = WholeDiscount::boxRate(AdvEdit19->text());
            AdvEdit19->setText(WholeDiscount::boxText(rate));
            if (canChangePrice()) applyRate(rate);
            AdvEdit19->selectAll();
            return true;
        }
    }
    return TDocFormBase::eventFilter(o, e);
}

void TSalesDocForm::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F3 && (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier)) {
        if (AdvEdit19->isEnabled()) {
            AdvEdit19->setFocus();
            AdvEdit19->selectAll();
        }
        e->accept();
        return;
    }
    TDocFormBase::FormKeyDown(e);
}

void TSalesDocForm::placeDetails()
{
    // over the second header row, across its whole width
    QRect r;
    for (int c = 0; c < HeadLayout->columnCount(); ++c) r = r.united(HeadLayout->cellRect(1, c));
    if (r.isValid()) Panel3->setGeometry(r);
}

void TSalesDocForm::resizeEvent(QResizeEvent *e)
{
    TDocFormBase::resizeEvent(e);
    if (Panel3->isVisible()) QTimer::singleShot(0, this, &TSalesDocForm::placeDetails);
}

SalesPrint::Sheet TSalesDocForm::sheet() const
{
    const PaymentRules &r = payment();
    SalesPrint::Sheet s;
    s.customer = AdvEdit1->text();
    s.contact = AdvEdit3->text();
    s.phone = AdvEdit2->text();
    s.address = AddressEdit->text();
    s.date = documentDate();
    s.number = number();
    s.warehouse = AdvComboBox1->currentText();
    s.handler = AdvComboBox2->currentText();
    s.invoiceNo = AdvEdit7->text();
    s.remark = AdvEdit12->text();
    s.settlement = AdvComboBox3->currentText();
    s.operatorName = Globals::CurrentUserName;
    s.due = r.due();
    s.paid = r.paid();
    s.discount = r.discount();
    s.debt = r.debt();
    s.prepay = r.prepay();
    s.balance = shownBalance();
    return s;
}

QMap<QString, QString> TSalesDocForm::asVariables(const QHash<QString, QString> &v)
{
    QMap<QString, QString> m;
    for (auto it = v.cbegin(); it != v.cend(); ++it) m.insert(it.key(), it.value());
    return m;
}
