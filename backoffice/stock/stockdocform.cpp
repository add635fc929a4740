#include "backoffice/stock/stockdocform.h"
#include "core/formkit/formguard.h"
#include "core/lines/doclinesmodel.h"
#include "backoffice/documents/p_selectsp1.h"
#include "core/admin/rights.h"
#include "core/admin/sysparams.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/doclinesgrid.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_popedom.h"
#include "core/reportdesign/reportdesigner.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using Posting::StockDocKind;

namespace {
const char *kTemplates[] = {"dbd", "bsd", "byd"};

TDocFormBase::Setup stockSetup(StockDocKind k)
{
    const int i = int(k);
    TDocFormBase::Setup s;
    s.formName = QString::fromLatin1(i == 0 ? "F_KC_Change" : i == 1 ? "F_Bsd" : "F_Byd");
    s.caption = i == 0 ? QStringLiteral("库存调拨") : i == 1 ? QStringLiteral("报损单") : QStringLiteral("报溢单");
    s.number = {Posting::stockPrefix(k), Posting::stockJournalKind(k)};
    s.side = DocLines::Side::Stock;
    s.rightsModule = Rights::Kc;
    // the form's own right: whoever opened it may set prices
    s.priceRight = s.postRight = i + 1;
    s.templateName = QString::fromLatin1(kTemplates[i]);
    s.closeQuestion = i == 0 ? QStringLiteral("有商品正在进行调拔是否确认要退出?")
                    : i == 1 ? QStringLiteral("有商品正在进行报损是否确认要退出?")
                             : QStringLiteral("有商品正在进行报溢是否确认要退出?");
    s.warehouseLockedByLines = true;
    using C = KvGridColumn;
    const C id = C(QStringLiteral("Auto_ID"), QStringLiteral("序号"), C::Integer, 40).hidden();
    const C code(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 90);
    const C name(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 160);
    const C unit(QStringLiteral("T_P_Unit"), QStringLiteral("单位"), C::Text, 50);
    const C spec(QStringLiteral("P_Type"), QStringLiteral("规格"), C::Text, 70);
    const C model(QStringLiteral("P_Brand"), QStringLiteral("型号"), C::Text, 70);
    const C barcode(QStringLiteral("T_P_Tm"), QStringLiteral("条码"), C::Text, 110);
    const C price = C(QStringLiteral("dj"), QStringLiteral("单价"), C::Money, 80).withEditable();
    const C qty = C(QStringLiteral("sl"), QStringLiteral("数量"), C::Quantity, 70).withEditable().withSum();
    const C amount = C(QStringLiteral("zje"), QStringLiteral("总金额"), C::Money, 90).withSum();
    const C note = C(QStringLiteral("bz"), QStringLiteral("备注"), C::Text, 140).withEditable();
    if (k == StockDocKind::Transfer) s.columns = {id, code, name, unit, spec, model, barcode, price, qty, amount, note};
    else s.columns = {id, code, name, spec, unit, barcode, price, qty, amount, note};
    return s;
}

void hideItem(QLayoutItem *item)
{
    if (!item) return;
    if (QWidget *w = item->widget()) w->hide();
    if (QLayout *l = item->layout())
        for (int i = 0; i < l->count(); ++i) hideItem(l->itemAt(i));
}

// Moves what stands in cell (r, c) of the grid to (r2, c2).
void moveCell(QGridLayout *grid, int r, int c, int r2, int c2)
{
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, col = 0, rows = 0, cols = 0;
        grid->getItemPosition(i, &row, &col, &rows, &cols);
        if (row == r && col == c) {
            QLayoutItem *item = grid->takeAt(i);
            grid->addItem(item, r2, c2);
            return;
        }
    }
}

QStringList allWarehouses()
{
    QStringList names;
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select W_Name from WareBasic order by id"));
    for (; !q.Eof(); q.Next()) names << q.Fields(0).AsString();
    return names;
}
} // namespace

TStockDocForm::TStockDocForm(StockDocKind kind, QWidget *parent) : TDocFormBase(stockSetup(kind), parent), m_kind(kind)
{
    // no partner, payment, invoice, holding or opening
    for (int r = 0; r < HeadLayout->rowCount(); ++r)
        for (int c = 0; c < HeadLayout->columnCount(); ++c)
            if (r == 0 || (r == 1 && c < 4) || (r == 2 && c >= 4)) hideItem(HeadLayout->itemAtPosition(r, c));
    for (int i = 0; i < StripLayout->count(); ++i) hideItem(StripLayout->itemAt(i));
    Button_Import->hide();
    Button_Open->hide();
    if (auto *label = qobject_cast<QLabel *>(HeadLayout->itemAtPosition(2, 0)->widget()))
        label->setText(warehouseWord() + QStringLiteral("仓库："));
    // the warehouse beside date and number; a transfer's handler below it
    const bool transfer = kind == StockDocKind::Transfer;
    moveCell(HeadLayout, 2, 0, 1, 0);
    moveCell(HeadLayout, 2, 1, 1, 1);
    moveCell(HeadLayout, 2, 2, transfer ? 2 : 1, transfer ? 0 : 2);
    moveCell(HeadLayout, 2, 3, transfer ? 2 : 1, transfer ? 1 : 3);
    if (transfer) {
        AdvComboBox4 = new QComboBox(this);
        AdvComboBox4->setObjectName(QStringLiteral("AdvComboBox4"));
        FormGuard::run(this, [&] {
            AdvComboBox4->addItems(allWarehouses());
        });
        AdvComboBox4->setCurrentIndex(-1);
        HeadLayout->addWidget(new QLabel(QStringLiteral("收货仓库："), this), 1, 2);
        HeadLayout->addWidget(AdvComboBox4, 1, 3);
        // only the handler is remembered; the sending warehouse is chosen anew
        AdvComboBox1->setCurrentIndex(-1);
    }
    // the work starts at the warehouse
    QTimer::singleShot(0, AdvComboBox1, [this] { AdvComboBox1->setFocus(); });
    // a scan needs the warehouse first
    if (auto *enter = findChild<EnterMovesOn *>()) enter->setAction(AdvEdit16, [this] { BarcodeEntered(); });
    // the save button and its key run the stock documents' save
    Button1 = Button_Save;
    Button1->setObjectName(QStringLiteral("Button1"));
    disconnect(Button1, &QPushButton::clicked, nullptr, nullptr);
    connect(Button1, &QPushButton::clicked, this, &TStockDocForm::Button1Click);
    for (QAction *a : PopupMenu1->actions()) {
        const QString t = a->text();
        if (t == QStringLiteral("导入Excel") || t == QStringLiteral("导出Excel") || t == QStringLiteral("打    开")) {
            PopupMenu1->removeAction(a);
        } else if (t == QStringLiteral("保    存")) {
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, &TStockDocForm::Button1Click);
        }
    }
    if (kind != StockDocKind::Transfer) {
        QAction *setupItem = PopupMenu1->addAction(QStringLiteral("单据设置"));
        setupItem->setObjectName(QStringLiteral("N_Setup"));
        connect(setupItem, &QAction::triggered, this, &TStockDocForm::DocumentSetupClick);
    }
}

QString TStockDocForm::warehouseWord() const
{
    return m_kind == StockDocKind::Transfer ? QStringLiteral("发货") : m_kind == StockDocKind::Loss ? QStringLiteral("报损")
                                                                                                   : QStringLiteral("报溢");
}

Currency TStockDocForm::referencePrice(const DocLines::GoodsPrices &p) const
{
    return m_kind == StockDocKind::Loss ? p.retail : p.lately;
}

QList<QWidget *> TStockDocForm::enterOrder()
{
    if (m_kind != StockDocKind::Transfer) return {};
    return {AdvComboBox1, AdvComboBox4, AdvComboBox2, AdvEdit12};
}

void TStockDocForm::addGoods()
{
    const QString ware = AdvComboBox1->currentText();
    if (ware.isEmpty()) {
        Msg::information(QStringLiteral("请选择") + warehouseWord() + QStringLiteral("仓库！"));
        AdvComboBox1->setFocus();
        return;
    }
    TF_SelectSP1 picker(this);
    picker.setWindowTitle(QStringLiteral("选择商品 当前仓库(") + ware + QStringLiteral(")"));
    picker.SheetId = number();
    picker.WareName = ware;
    picker.Tag = int(m_kind == StockDocKind::Transfer ? DocLines::StockKind::Transfer
                     : m_kind == StockDocKind::Loss   ? DocLines::StockKind::Loss
                                                      : DocLines::StockKind::Overflow);
    picker.PriceReadOnly = !canChangePrice();
    // no return histories on the stock documents
    picker.PageControl2->setTabVisible(1, false);
    picker.PageControl1->setTabVisible(1, false);
    picker.SpeedButton6Click(); // the warehouse's goods are listed when the picker opens
    if (Modal::exec(&picker) != QDialog::Accepted) return;
    OpenPJ();
    if (m_kind == StockDocKind::Transfer) AdvComboBox4->setFocus();
}

std::optional<DocLines::Line> TStockDocForm::lineFromBarcode(const WorkTables::BarcodeHit &hit)
{
    DocLines::Line l;
    l.goods = hit.goods;
    l.sl = Currency(1);
    l.dzl = Currency(1);
    const Currency price = m_kind == StockDocKind::Loss ? hit.retail : hit.lately;
    if (hit.auxScanned) {
        l.dj = price * int64_t(hit.unitConnec);
        l.unit = hit.auxUnit;
        l.barcode = hit.auxBarcode;
    } else {
        l.dj = price;
        l.unit = hit.mainUnit;
        l.barcode = hit.mainBarcode;
    }
    return l;
}

TF_sl::Setup TStockDocForm::lineDialog(const DocLines::Line &line)
{
    TF_sl::Setup s = TDocFormBase::lineDialog(line);
    const DocLines::GoodsPrices p = goodsPrices(line.goods);
    s.mainUnitPrice = referencePrice(p);
    s.auxUnitPrice = referencePrice(p) * int64_t(line.unitConnec);
    s.priceLabel = m_kind == StockDocKind::Transfer ? QStringLiteral("调拨单价：") : warehouseWord() + QStringLiteral("单价：");
    s.otherPrices.clear();
    s.otherPricesButton = false;
    return s;
}

QMap<QString, QString> TStockDocForm::printVariables()
{
    QMap<QString, QString> v;
    v.insert(QStringLiteral("日期"), documentDate().toString(QStringLiteral("yyyy-MM-dd")));
    v.insert(QStringLiteral("单号"), m_number);
    v.insert(warehouseWord() + QStringLiteral("仓库"), AdvComboBox1->currentText());
    if (AdvComboBox4) v.insert(QStringLiteral("收货仓库"), AdvComboBox4->currentText());
    v.insert(QStringLiteral("经办人"), AdvComboBox2->currentText());
    v.insert(QStringLiteral("备注"), AdvEdit12->text());
    v.insert(QStringLiteral("操作员"), Globals::CurrentUserName);
    return v;
}

bool TStockDocForm::Button1Click()
{
    OpenPJ(DBGridEh1->currentRow() >= 0 && DBGridEh1->currentRow() < lines()->rowCount()
               ? lines()->line(DBGridEh1->currentRow()).autoId : 0);
    auto refuse = [](const QString &text, QWidget *field) {
        Msg::information(text);
        if (field) field->setFocus();
        return false;
    };
    if (lines()->rowCount() == 0) return refuse(QStringLiteral("请选择商品信息！"), DBGridEh1->view());
    if (AdvComboBox1->currentText().isEmpty())
        return refuse(QStringLiteral("请选择") + warehouseWord() + QStringLiteral("仓库！"), AdvComboBox1);
    if (AdvComboBox4) {
        if (AdvComboBox4->currentText().isEmpty()) return refuse(QStringLiteral("请选择收货仓库！"), AdvComboBox4);
        if (AdvComboBox4->currentText() == AdvComboBox1->currentText())
            return refuse(QStringLiteral("发货仓库与收货仓库不能相同！"), AdvComboBox4);
    }
    if (AdvComboBox2->currentText().isEmpty()) return refuse(QStringLiteral("请选择经办人！"), AdvComboBox2);
    // quantities and prices the posting would refuse
    for (int r = 0; r < lines()->rowCount(); ++r) {
        const DocLines::Line &l = lines()->line(r);
        if (l.sl > Currency() && l.dj >= Currency()) continue;
        DBGridEh1->setCurrentRow(r);
        const auto code = l.sl <= Currency() ? EngineError::Code::QuantityNotPositive : EngineError::Code::NegativePrice;
        refuseOnLines(EngineError::text(code), DocLinesGrid::column(EngineError::field(code)));
        return false;
    }
    return SavePost();
}

bool TStockDocForm::askBeforePost(Posting::Document &d)
{
    if (m_kind != StockDocKind::Overflow && (!Globals::SysFkc || Globals::SysCK_TS)) {
        const QString word = m_kind == StockDocKind::Transfer ? QStringLiteral("调出数量") : QStringLiteral("报损数量");
        QString first;
        const QString list = Posting::ShortageList(number(), d.warehouse, word + QStringLiteral("："),
                                                   DbConnection::mainConnectionName(), &first);
        if (!list.isEmpty()) {
            if (!Globals::SysFkc) {
                refuseOnLines(QStringLiteral("下列商品库存数量小于") + word + QStringLiteral("。\r") + list, QStringLiteral("sl"),
                              first);
                return false;
            }
            if (!Msg::question(QStringLiteral("下列商品库存数量小于") + word + QStringLiteral("，请确认是否继续过账？\r") + list))
                return false;
        }
    }
    return m_kind == StockDocKind::Overflow ? askCosts(d, true) : true;
}

QString TStockDocForm::postDocument(const Posting::Document &d)
{
    Posting::StockDocument s;
    s.kind = m_kind;
    s.number = d.number;
    s.date = d.date;
    s.warehouse = d.warehouse;
    s.toWarehouse = AdvComboBox4 ? AdvComboBox4->currentText() : QString();
    s.operatorName = d.operatorName;
    s.operatorCode = d.operatorCode;
    s.handler = d.handler;
    s.remark = d.remark;
    s.chainId = d.chainId;
    s.allowNegative = d.allowNegative;
    s.typedCosts = d.typedCosts;
    return Posting::postStockDocument(s);
}

void TStockDocForm::DocumentSetupClick()
{
    if (!Rights::Check(Rights::Setup, 14, this)) return;
    ReportDesign::editDocumentTemplate(setup().templateName, this);
}

void TStockDocForm::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        if (e->key() == Qt::Key_F5) {
            Button1Click();
            e->accept();
            return;
        }
        if (e->key() == Qt::Key_F4) return; // nothing to open
    }
    TDocFormBase::FormKeyDown(e);
}

void TStockDocForm::BarcodeEntered()
{
    if (AdvComboBox1->currentText().isEmpty()) {
        Msg::information(m_kind == StockDocKind::Transfer ? QStringLiteral("请先选择发货仓库！") : QStringLiteral("请先选择仓库！"));
        AdvEdit16->clear();
        AdvComboBox1->setFocus();
        return;
    }
    BarcodeEnter();
}
