#include "backoffice/documents/orderform.h"
#include "backoffice/documents/worklinesgrid.h"
#include "core/lines/doclinesmodel.h"
#include "backoffice/masterdata/engine/staff.h"
#include "backoffice/masterdata/p_selectghs.h"
#include "core/formkit/listboxes.h"
#include "backoffice/masterdata/p_selectkh.h"
#include "backoffice/documents/p_selectprice.h"
#include "backoffice/documents/p_selectsp.h"
#include "backoffice/documents/p_selectspck.h"
#include "backoffice/masterdata/p_set_personneladd.h"
#include "backoffice/masterdata/p_set_settlement.h"
#include "backoffice/documents/p_sl.h"
#include "backoffice/masterdata/p_yxq.h"
#include "core/admin/rights.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/columnlength.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/formkeys.h"
#include "core/formkit/formguard.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/p_settitle.h"
#include "core/posting/customerprice.h"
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
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kInfo = QStringLiteral("系统信息");

QLineEdit *readOnlyEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    return e;
}

QString money2(Currency c) { return c.format(2); }

// The 单价 cell's editor: the typed price with a "..." button beside it that opens
// the price list of the line's goods.
class PriceCellDelegate : public QStyledItemDelegate {
public:
    PriceCellDelegate(std::function<void()> priceList, QObject *parent)
        : QStyledItemDelegate(parent), m_priceList(std::move(priceList)) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QWidget(parent);
        box->setAutoFillBackground(true);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        auto *edit = new QLineEdit(box);
        edit->setObjectName(QStringLiteral("PriceEdit"));
        auto *button = new QToolButton(box);
        button->setObjectName(QStringLiteral("PriceButton"));
        button->setText(QStringLiteral("..."));
        button->setFocusPolicy(Qt::NoFocus);
        h->addWidget(edit, 1);
        h->addWidget(button);
        box->setFocusProxy(edit);
        auto run = m_priceList;
        auto *self = const_cast<PriceCellDelegate *>(this);
        QObject::connect(button, &QToolButton::clicked, box, [self, box, run] {
            // The list writes the price itself: the typed text is dropped.
            emit self->closeEditor(box, QAbstractItemDelegate::NoHint);
            QTimer::singleShot(0, self, run);
        });
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *e = editor->findChild<QLineEdit *>(QStringLiteral("PriceEdit"))) {
            e->setText(index.data(Qt::EditRole).toString());
            e->selectAll();
        }
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *e = editor->findChild<QLineEdit *>(QStringLiteral("PriceEdit"))) model->setData(index, e->text());
    }

private:
    std::function<void()> m_priceList;
};
} // namespace

TOrderForm::TOrderForm(const OrderFormSpec &spec, QWidget *parent) : TKvForm(parent), m_spec(spec)
{
    setObjectName(spec.formName);
    setCaption(spec.caption);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *entry = new QWidget;
    auto *list = new QWidget;
    PageControl1->addTab(entry, spec.caption);
    PageControl1->addTab(list, QStringLiteral("订单查询"));
    FormKeys::turnPagesByCtrlTab(PageControl1);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(PageControl1);
    buildEntryPage(entry);
    buildListPage(list);

    // Start: remembered settings, lists, default partner, dates, a number, its lines.
    m_loading = true;
    FormSettings::remember(CheckBox2, true);
    fillLists();
    // the lists follow warehouses, staff and accounts added while the form is open
    ListBoxes::follow(AdvComboBox1, ListChanges::List::Warehouses, [] { return Globals::UserWareList; });
    ListBoxes::follow(AdvComboBox2, ListChanges::List::Handlers, [] { return Staff::ActiveNames(); });
    ListBoxes::follow(AdvComboBox3, ListChanges::List::PaymentMethods, [] { return Orders::settlementNames(); });
    SelectPartner(QString());
    const QDate today = QDate::currentDate();
    DateTimePicker1->setDate(today);
    DateTimePicker2->setDate(today);
    DateTimePicker3->setDate(today);
    DateTimePicker4->setDate(today);
    m_shownDate = today;
    Number = GetDDid();
    AdvEdit6->setText(Number);
    m_loading = false;
    OpenPJ();
    DBGridEh2->restoreLayout(spec.formName);
    DBGridEh3->restoreLayout(spec.formName);
    PageControl1->setCurrentIndex(0);
}

TOrderForm::~TOrderForm() = default;

void TOrderForm::buildEntryPage(QWidget *page)
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    auto label = [page](const QString &t) { return new QLabel(t, page); };

    AdvEdit1 = new QLineEdit(page);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    if (!isPurchase()) AdvEdit1->setToolTip(QStringLiteral("可以输入客户编号、名称或名称简拼查询"));
    AdvEdit1->installEventFilter(this);
    SpeedButton1 = new QToolButton(page);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(isPurchase() ? QStringLiteral("查找供货商") : QStringLiteral("查找客户"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TOrderForm::SpeedButton1Click);
    AdvEdit3 = readOnlyEdit(page, "AdvEdit3");
    AdvEdit2 = readOnlyEdit(page, "AdvEdit2");
    AdvEdit10 = readOnlyEdit(page, "AdvEdit10");
    BalanceLabel = label(m_spec.owesCaption);
    AdvEdit4 = readOnlyEdit(page, "AdvEdit4");
    DateTimePicker2 = new QDateEdit(page);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker2->setCalendarPopup(true);
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, &TOrderForm::DateChanged);
    AdvEdit6 = readOnlyEdit(page, "AdvEdit6");
    AdvComboBox1 = new QComboBox(page);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    DateTimePicker1 = new QDateEdit(page);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    AdvComboBox2 = new QComboBox(page);
    AdvComboBox2->setObjectName(QStringLiteral("AdvComboBox2"));
    SpeedButton7 = new QToolButton(page);
    SpeedButton7->setObjectName(QStringLiteral("SpeedButton7"));
    SpeedButton7->setText(QStringLiteral("+"));
    connect(SpeedButton7, &QToolButton::clicked, this, &TOrderForm::SpeedButton7Click);
    AdvComboBox3 = new QComboBox(page);
    AdvComboBox3->setObjectName(QStringLiteral("AdvComboBox3"));
    SpeedButton11 = new QToolButton(page);
    SpeedButton11->setObjectName(QStringLiteral("SpeedButton11"));
    SpeedButton11->setText(QStringLiteral("+"));
    connect(SpeedButton11, &QToolButton::clicked, this, &TOrderForm::SpeedButton11Click);
    for (QComboBox *b : {AdvComboBox1, AdvComboBox2, AdvComboBox3})
        connect(b, &QComboBox::currentIndexChanged, this, [this, b] { rememberCombo(b); });
    AdvEdit8 = readOnlyEdit(page, "AdvEdit8");
    AdvEdit9 = new TMoneyEdit(page);
    AdvEdit9->setObjectName(QStringLiteral("AdvEdit9"));
    AdvEdit9->setValue(Currency());
    AdvEdit12 = new QLineEdit(page);
    AdvEdit12->setObjectName(QStringLiteral("AdvEdit12"));
    ColumnLength::limit(AdvEdit12, {{QStringLiteral("TempSheet"), QStringLiteral("dj_bz")}});
    AdvEdit16 = new QLineEdit(page);
    AdvEdit16->setObjectName(QStringLiteral("AdvEdit16"));
    SpeedButton17 = new QToolButton(page);
    SpeedButton17->setObjectName(QStringLiteral("SpeedButton17"));
    SpeedButton17->setText(QStringLiteral("▼"));
    CheckBox2 = new QCheckBox(QStringLiteral("保存后打印单据"), page);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Button1 = new QPushButton(QStringLiteral("保存(F5)"), page);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TOrderForm::Button1Click);
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), page);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button2, &QPushButton::clicked, this, &TKvForm::closeForm);

    auto withButton = [page](QWidget *w, QWidget *b) {
        auto *box = new QWidget(page);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(w, 1);
        h->addWidget(b);
        return box;
    };
    // Row 0: partner, contact, telephone, balance; row 1: address, date, number;
    // row 2: warehouse, delivery date, handler, payment method; row 3: amount, deposit, remark.
    grid->addWidget(label(m_spec.partnerCaption), 0, 0);
    grid->addWidget(withButton(AdvEdit1, SpeedButton1), 0, 1);
    grid->addWidget(label(QStringLiteral("联系人：")), 0, 2);
    grid->addWidget(AdvEdit3, 0, 3);
    grid->addWidget(label(QStringLiteral("联系电话：")), 0, 4);
    grid->addWidget(AdvEdit2, 0, 5);
    grid->addWidget(BalanceLabel, 0, 6);
    grid->addWidget(AdvEdit4, 0, 7);
    grid->addWidget(label(QStringLiteral("联系地址：")), 1, 0);
    grid->addWidget(AdvEdit10, 1, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("日期：")), 1, 4);
    grid->addWidget(DateTimePicker2, 1, 5);
    grid->addWidget(label(QStringLiteral("单号：")), 1, 6);
    grid->addWidget(AdvEdit6, 1, 7);
    grid->addWidget(label(QStringLiteral("仓库：")), 2, 0);
    grid->addWidget(AdvComboBox1, 2, 1);
    grid->addWidget(label(QStringLiteral("交货日期：")), 2, 2);
    grid->addWidget(DateTimePicker1, 2, 3);
    grid->addWidget(label(QStringLiteral("经办人：")), 2, 4);
    grid->addWidget(withButton(AdvComboBox2, SpeedButton7), 2, 5);
    grid->addWidget(label(QStringLiteral("付款方式：")), 2, 6);
    grid->addWidget(withButton(AdvComboBox3, SpeedButton11), 2, 7);
    grid->addWidget(label(QStringLiteral("订货金额：")), 3, 0);
    grid->addWidget(AdvEdit8, 3, 1);
    grid->addWidget(label(QStringLiteral("预付订金：")), 3, 2);
    grid->addWidget(AdvEdit9, 3, 3);
    grid->addWidget(label(QStringLiteral("备    注：")), 3, 4);
    grid->addWidget(AdvEdit12, 3, 5, 1, 3);
    for (int c : {1, 3, 5, 7}) grid->setColumnStretch(c, 1);

    auto *barcodeRow = new QHBoxLayout;
    barcodeRow->addWidget(label(QStringLiteral("条码(F2)：")));
    barcodeRow->addWidget(AdvEdit16, 2);
    barcodeRow->addWidget(SpeedButton17);
    barcodeRow->addStretch(3);
    barcodeRow->addWidget(CheckBox2);
    barcodeRow->addWidget(Button1);
    barcodeRow->addWidget(Button2);

    const bool pur = isPurchase();
    const KvGridColumn unit(QStringLiteral("T_P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 50);
    const KvGridColumn spec(QStringLiteral("P_Type"), QStringLiteral("规格"), KvGridColumn::Text, 80);
    const KvGridColumn model(QStringLiteral("P_Brand"), QStringLiteral("型号"), KvGridColumn::Text, 80);
    const KvGridColumn barcode(QStringLiteral("T_P_Tm"), QStringLiteral("条码"), KvGridColumn::Text, 110);
    QList<KvGridColumn> cols{{QStringLiteral("P_ID"), QStringLiteral("商品编码"), KvGridColumn::Text, 90},
                             {QStringLiteral("P_Name"), QStringLiteral("商品名称"), KvGridColumn::Text, 160}};
    if (pur) cols << unit << spec << model << barcode;
    else cols << spec << model << barcode << unit;
    cols << KvGridColumn(QStringLiteral("dj"), QStringLiteral("单价"), KvGridColumn::Money, 80).withEditable(priceAllowed())
         << KvGridColumn(QStringLiteral("sl"), QStringLiteral("数量"), KvGridColumn::Quantity, 70).withEditable().withSum()
         << KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money, 90).withSum()
         << KvGridColumn(QStringLiteral("bz"), QStringLiteral("备注"), KvGridColumn::Text, 120).withEditable()
         << KvGridColumn(QStringLiteral("Auto_ID"), QStringLiteral("序号"), KvGridColumn::Integer, 40).hidden();
    DocLinesGrid::Setup lines;
    lines.columns = cols;
    lines.layout = m_spec.formName;
    // a typed price (with the price right), quantity or note; a line that would
    // corrupt the order is refused where it is typed
    lines.rule = [this](DocLines::Line &l, const QString &field, const QVariant &v) {
        DocLinesGrid::Edit e;
        if (field == u"dj") {
            if (!priceAllowed()) return DocLinesGrid::Edit{false, {}};
            l.dj = DocLines::enteredPrice(v.value<Currency>());
        } else if (field == u"sl") {
            l.sl = DocLines::enteredQuantity(v.value<Currency>());
        } else if (field == u"bz") {
            l.bz = v.toString();
        } else {
            return DocLinesGrid::Edit{false, {}};
        }
        if (const auto code = Orders::lineRefusal(l); code != EngineError::Code::None) e.refusal = EngineError::text(code);
        return e;
    };
    lines.change = [this] { ChangeLineClick(); };
    lines.remove = [this] { DeleteLineClick(); };
    m_lines = newWorkLinesGrid(lines, page);
    Lines = m_lines->model();
    DBGridEh1 = m_lines->grid();
    connect(m_lines, &DocLinesGrid::linesChanged, this, &TOrderForm::linesShown);
    // Without the price right the cell is read-only and offers no price list.
    if (priceAllowed())
        DBGridEh1->view()->setItemDelegateForColumn(DBGridEh1->model()->columnOf(QStringLiteral("dj")),
                                                   new PriceCellDelegate([this] { PriceListClick(); }, this));

    LineMenu = new QMenu(this);
    LineMenu->addAction(QStringLiteral("设置显示列"), this, [this] { GridServices::SeTtitle(DBGridEh1, this); });
    LineMenu->addAction(QStringLiteral("添加商品"), this, &TOrderForm::AddGoodsClick);
    LineMenu->addAction(QStringLiteral("修改商品"), this, &TOrderForm::ChangeLineClick);
    LineMenu->addAction(QStringLiteral("删除商品"), this, &TOrderForm::DeleteLineClick);
    LineMenu->addAction(QStringLiteral("打印单据"), this, &TOrderForm::PrintClick);
    LineMenu->addAction(QStringLiteral("单据设置"));
    LineMenu->addAction(QStringLiteral("导出Excel"), this, &TOrderForm::ExportLinesClick);
    LineMenu->addAction(QStringLiteral("保    存"), this, &TOrderForm::Button1Click);
    DBGridEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { LineMenu->popup(DBGridEh1->view()->viewport()->mapToGlobal(p)); });
    connect(SpeedButton17, &QToolButton::clicked, this,
            [this] { LineMenu->popup(SpeedButton17->mapToGlobal(QPoint(0, SpeedButton17->height()))); });

    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    v->addLayout(grid);
    v->addLayout(barcodeRow);
    v->addWidget(DBGridEh1, 1);

    // Enter moves through the head; in the barcode box it adds the goods.
    EnterMovesOn *enter = EnterMovesOn::install(page);
    enter->setAction(AdvEdit16, [this] { BarcodeEnter(); });
    // Enter in the partner box looks the typed code, name or short code up.
    enter->setAction(AdvEdit1, [this] { choosePartner(AdvEdit1->text().trimmed()); });
}

void TOrderForm::fillLists()
{
    AdvComboBox1->clear();
    AdvComboBox1->addItems(Globals::UserWareList);
    AdvComboBox2->clear();
    AdvComboBox2->addItems(Staff::ActiveNames());
    AdvComboBox3->clear();
    AdvComboBox3->addItems(Orders::settlementNames());
    for (QComboBox *b : {AdvComboBox1, AdvComboBox2, AdvComboBox3}) {
        b->setCurrentIndex(-1);
        FormSettings::restore(b);
        // A remembered text no longer in the list selects nothing.
        if (b->findText(b->currentText()) < 0) b->setCurrentIndex(-1);
    }
}

void TOrderForm::rememberCombo(QComboBox *box)
{
    if (m_loading) return;
    FormSettings::save(box);
}

void TOrderForm::selectText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text));
}

// ---- head

void TOrderForm::SelectPartner(const QString &id)
{
    std::optional<Orders::Partner> p;
    FormGuard::run(this, [&] { p = Orders::partner(m_spec.kind, id); });
    if (!p) {
        PartnerId.clear();
        PartnerAddress.clear();
        for (QLineEdit *e : {AdvEdit1, AdvEdit2, AdvEdit3, AdvEdit10}) e->clear();
        BalanceLabel->setText(m_spec.owesCaption);
        AdvEdit4->setText(money2(Currency()));
        return;
    }
    PartnerId = p->id;
    AdvEdit1->setText(p->name);
    AdvEdit3->setText(p->linkman);
    AdvEdit2->setText(p->tel);
    AdvEdit10->setText(p->address);
    PartnerAddress = p->address;
    // A customer's own salesman becomes the handler (nothing when not in the list).
    if (!isPurchase() && !p->handler.isEmpty()) selectText(AdvComboBox2, p->handler);
    const bool ahead = p->balance < Currency();
    BalanceLabel->setText(ahead ? m_spec.aheadCaption : m_spec.owesCaption);
    AdvEdit4->setText(money2(ahead ? -p->balance : p->balance));
}

void TOrderForm::SpeedButton1Click() { choosePartner(QString()); }

void TOrderForm::choosePartner(const QString &preset)
{
    std::optional<PartnerRow> row = isPurchase() ? TF_SelectGhs::choose(this, preset) : TF_SelectKh::choose(this, preset);
    if (!row) return;
    SelectPartner(row->id);
    AdvComboBox1->setFocus();
}

QString TOrderForm::GetDDid() const
{
    return Orders::nextNumber(m_spec.kind, DateTimePicker2->date(), Globals::CurrentUserId);
}

void TOrderForm::DateChanged()
{
    if (m_loading || DateTimePicker2->date() == m_shownDate) return;
    m_shownDate = DateTimePicker2->date();
    // A new date takes a new number; the lines move with it. An error keeps the old one.
    try {
        const QString next = GetDDid();
        if (Lines->rowCount() > 0) Orders::renumber(Number, next);
        Number = next;
        AdvEdit6->setText(Number);
        OpenPJ();
    } catch (const DbError &) {
    }
}

// ---- lines

void TOrderForm::OpenPJ(int keepAutoId)
{
    FormGuard::run(this, [&] { m_lines->load(Number, keepAutoId); });
}

void TOrderForm::linesShown() { AdvEdit8->setText(money2(Lines->totals().amount)); }

int TOrderForm::currentAutoId() const { return m_lines->currentKey(); }

bool TOrderForm::priceAllowed() const { return Rights::Granted(m_spec.rightsModule, m_spec.rightPrice); }

void TOrderForm::AddGoodsClick()
{
    if (!isPurchase() && AdvComboBox1->currentText().isEmpty()) {
        Msg::information(QStringLiteral("请先选择仓库！"));
        AdvEdit16->clear();
        AdvComboBox1->setFocus();
        return;
    }
    std::unique_ptr<TF_SelectSPBase> p;
    if (isPurchase()) {
        p = std::make_unique<TF_SelectSP>(this);
        if (!PartnerId.isEmpty()) p->setWindowTitle(p->windowTitle() + QStringLiteral("(供货商：") + AdvEdit1->text() + u')');
    } else {
        p = std::make_unique<TF_SelectSPck>(this);
        QString title = QStringLiteral("选择商品 当前仓库(") + AdvComboBox1->currentText() + u')';
        if (!PartnerId.isEmpty()) title += QStringLiteral(" 客户：") + AdvEdit1->text();
        p->setWindowTitle(title);
        p->WareName = AdvComboBox1->currentText();
    }
    p->SheetId = Number;
    p->PartnerId = PartnerId;
    p->PriceReadOnly = !priceAllowed();
    p->RateReadOnly = !priceAllowed();
    if (!FormGuard::run(this, [&] { p->SpeedButton6Click(); })) return;
    if (Modal::exec(p.get()) != QDialog::Accepted) return;
    OpenPJ(-1);
    AdvEdit9->setFocus();
}

void TOrderForm::BarcodeEnter()
{
    const QString text = AdvEdit16->text().trimmed();
    if (!isPurchase() && AdvComboBox1->currentText().isEmpty()) {
        Msg::information(QStringLiteral("请先选择仓库！"));
        AdvEdit16->clear();
        AdvComboBox1->setFocus();
        return;
    }
    if (text.isEmpty()) return;
    QList<WorkTables::BarcodeHit> hits;
    if (!FormGuard::run(this, [&] { hits = WorkTables::lookupBarcode(text); })) return;
    // Goods kept out of stock cannot be bought in; a sales order takes them.
    if (hits.isEmpty() || (isPurchase() && !hits.first().stockKept)) {
        Msg::information(QStringLiteral("商品不存在，请重新输入！"));
        AdvEdit16->clear();
        AdvEdit16->setFocus();
        return;
    }
    const WorkTables::BarcodeHit &h = hits.first();
    DocLines::Line l;
    l.goods = h.goods;
    l.sl = Currency(1);
    l.dzl = Currency(1);
    if (isPurchase() && h.usefulLife != 0) {
        TF_Yxq y(this);
        y.setGoods(h.goods, h.name, QStringLiteral("%1天").arg(h.usefulLife), h.spec + u' ' + h.model, h.usefulLife);
        if (Modal::exec(&y) != QDialog::Accepted) return;
        l.usefulLife = y.expiryText();
    }
    const bool main = !h.auxScanned;
    if (isPurchase()) {
        l.dj = main ? h.lately : h.lately * int64_t(h.unitConnec);
    } else {
        Currency last;
        if (main && !PartnerId.isEmpty()) {
            try {
                last = CustomerPrice::last(PartnerId, h.goods);
            } catch (const DbError &) {
                // no last price read: the retail price stands
            }
        }
        l.dj = main ? (last != Currency() ? last : h.retail) : h.retail * int64_t(h.unitConnec);
    }
    l.unit = main ? h.mainUnit : h.auxUnit;
    l.barcode = main ? h.mainBarcode : h.auxBarcode;
    if (!FormGuard::run(this, [&] { WorkTables::insertLine(Number, Globals::CurrentUserName, l); })) return;
    AdvEdit16->clear();
    OpenPJ(-1);
}

void TOrderForm::ChangeLineClick()
{
    const int at = Lines->rowOf(currentAutoId());
    if (at < 0) return;
    DocLines::Line l = Lines->line(at);
    std::optional<Orders::GoodsFacts> g;
    if (!FormGuard::run(this, [&] { g = Orders::goodsFacts(l.goods); })) return;
    if (!g) return;
    TF_sl::Setup s;
    s.code = l.goods;
    s.name = l.name;
    s.spec = Lines->data(Lines->index(at, DocLinesModel::Spec)).toString();
    s.model = Lines->data(Lines->index(at, DocLinesModel::Model)).toString();
    s.price = l.dj;
    s.quantity = l.sl;
    s.rate = l.dzl;
    s.note = l.bz;
    s.mainUnit = g->mainUnit;
    s.auxUnit = g->auxUnit;
    s.auxUnitNote = g->unitNote;
    s.unitRow = l.isAux() ? 1 : 0;
    if (isPurchase()) {
        s.mainUnitPrice = g->prices.lately;
        s.auxUnitPrice = g->prices.lately * int64_t(g->unitConnec);
        s.priceLabel = QStringLiteral("进价：");
        s.otherPrices = DocLines::namedPrices(DocLines::Side::Purchase, g->prices);
    } else {
        // The auxiliary unit's price: its own wholesale price, else the retail price of
        // the units it holds.
        s.mainUnitPrice = g->prices.retail;
        s.auxUnitPrice = g->prices.auxTrade != Currency() ? g->prices.auxTrade : g->prices.retail * int64_t(g->unitConnec);
        s.priceLabel = QStringLiteral("售价：");
        s.showRate = true;
        // The dialog's menu lists the named prices without the customer's last one.
        QList<DocLines::NamedPrice> named = DocLines::namedPrices(DocLines::Side::Sales, g->prices);
        if (!named.isEmpty() && named.last().name == u"最近售价") named.removeLast();
        s.otherPrices = named;
    }
    s.priceEnabled = priceAllowed();
    s.rateEnabled = priceAllowed();
    const auto r = TF_sl::ask(s, this);
    if (!r) return;
    l.dj = r->price;
    l.sl = r->quantity;
    l.unit = r->unit;
    l.barcode = r->unitRow == 1 ? g->auxBarcode : g->mainBarcode;
    if (!isPurchase()) l.dzl = r->rate;
    l.bz = r->note;
    if (const auto code = Orders::lineRefusal(l); code != EngineError::Code::None)
        return m_lines->refuse(EngineError::text(code), DocLinesGrid::column(EngineError::field(code)));
    FormGuard::run(this, [&] { WorkTables::changeLine(l); });
    OpenPJ(l.autoId);
}

void TOrderForm::DeleteLineClick()
{
    const int id = currentAutoId();
    if (id == 0) return;
    if (!Msg::question(QStringLiteral("是否要删除该商品信息?"))) return;
    FormGuard::run(this, [&] { Orders::deleteWorkLine(id); });
    OpenPJ();
}

void TOrderForm::PriceListClick()
{
    const int at = Lines->rowOf(currentAutoId());
    if (at < 0 || !priceAllowed()) return;
    const DocLines::Line l = Lines->line(at);
    std::optional<Orders::GoodsFacts> g;
    Currency last;
    if (!FormGuard::run(this, [&] {
            g = Orders::goodsFacts(l.goods);
            if (!isPurchase()) last = CustomerPrice::last(PartnerId, l.goods);
        }))
        return;
    if (!g) return;
    const auto prices = DocLines::namedPrices(isPurchase() ? DocLines::Side::Purchase : DocLines::Side::Sales, g->prices, last);
    const auto i = TF_SelectPrice::choose(prices, this);
    if (!i) return;
    FormGuard::run(this, [&] { WorkTables::setPriceOfGoods(Number, l.goods, prices.at(*i).price); });
    OpenPJ(l.autoId);
}

void TOrderForm::ExportLinesClick() { GridIO::Export(*DBGridEh1, this); }

// ---- saving

void TOrderForm::Button1Click()
{
    if (!Rights::Check(m_spec.rightsModule, m_spec.rightSave, this)) return;
    OpenPJ(currentAutoId());
    auto refuse = [](const QString &text, QWidget *focus) {
        Msg::information(text);
        focus->setFocus();
    };
    if (Lines->rowCount() == 0) return refuse(QStringLiteral("请选择商品信息！"), DBGridEh1);
    if (PartnerId.isEmpty()) return refuse(QStringLiteral("请选择") + m_spec.partnerWord + QStringLiteral("！"), AdvEdit1);
    if (AdvComboBox1->currentText().isEmpty()) return refuse(QStringLiteral("请选择仓库！"), AdvComboBox1);
    if (AdvComboBox2->currentText().isEmpty()) return refuse(QStringLiteral("请选择经办人！"), AdvComboBox2);
    if (AdvEdit9->value() != Currency() && AdvComboBox3->currentText().isEmpty())
        return refuse(QStringLiteral("请选择付款方式！"), AdvComboBox3);
    if (const auto bad = Orders::firstRefusedLine(Lines->lines())) {
        DBGridEh1->setCurrentRow(bad->row);
        return m_lines->refuse(EngineError::text(bad->code), DocLinesGrid::column(EngineError::field(bad->code)));
    }
    SaveDD();
}

bool TOrderForm::SaveDD()
{
    const FormGuard::Options saveFailed{.errorCaption = QStringLiteral("保存失败"), .refusalCaption = QStringLiteral("保存失败")};
    bool exists = false;
    if (!FormGuard::run(this, [&] { exists = Orders::exists(m_spec.kind, Number); }, saveFailed)) return false;
    if (exists && !Msg::question(QStringLiteral("该订货单已经存在，请确认要覆盖掉该订货单吗?"))) return false;
    Orders::Head h;
    h.warehouse = AdvComboBox1->currentText();
    h.partnerId = PartnerId;
    h.partnerName = AdvEdit1->text();
    h.handler = AdvComboBox2->currentText();
    h.settlement = AdvComboBox3->currentText();
    h.note = AdvEdit12->text();
    h.chainId = Globals::CurrentChainId;
    h.date = DateTimePicker2->date();
    h.delivery = DateTimePicker1->date();
    h.deposit = AdvEdit9->value();
    if (!FormGuard::run(this, [&] { Orders::save(m_spec.kind, Number, h); }, saveFailed)) return false;
    // The order is saved: a printing error changes nothing of it.
    if (CheckBox2->isChecked()) {
        try {
            print(Number, false, true);
        } catch (...) {
        }
    }
    NextSheet();
    return true;
}

void TOrderForm::NextSheet()
{
    m_loading = true;
    DateTimePicker2->setDate(QDate::currentDate());
    m_shownDate = DateTimePicker2->date();
    m_loading = false;
    FormGuard::run(this, [&] {
        WorkTables::newDocument(Number);
        Number = GetDDid();
    });
    AdvEdit6->setText(Number);
    AdvEdit9->setValue(Currency());
    AdvEdit12->clear();
    AdvEdit16->clear();
    OpenPJ();
    SelectPartner(QString());
}

// ---- keys and closing

void TOrderForm::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() != Qt::NoModifier) return;
    const bool entry = PageControl1->currentIndex() == 0;
    switch (e->key()) {
    case Qt::Key_Escape: closeForm(); break;
    case Qt::Key_F5: if (entry) Button1Click(); break;
    case Qt::Key_F8: if (entry) AddGoodsClick(); break;
    case Qt::Key_F9: if (entry) ChangeLineClick(); break;
    case Qt::Key_F10: if (entry) DeleteLineClick(); break;
    case Qt::Key_F2: if (entry) AdvEdit16->setFocus(); break;
    default: break;
    }
}

bool TOrderForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == AdvEdit1 && e->type() == QEvent::MouseButtonDblClick) {
        SpeedButton1Click();
        return true;
    }
    return TKvForm::eventFilter(o, e);
}

bool TOrderForm::FormCloseQuery()
{
    if (Lines->rowCount() > 0 && !Msg::question(QStringLiteral("有商品正在订单中是否确认要退出?"))) return false;
    try {
        WorkTables::newDocument(Number);
    } catch (const DbError &) {
        // closing never stops at the clean-up of the work lines
    }
    return true;
}

void TOrderForm::FormClose()
{
    m_lines->saveLayout();
    DBGridEh2->saveLayout(m_spec.formName);
    DBGridEh3->saveLayout(m_spec.formName);
}

void TOrderForm::SpeedButton7Click()
{
    TF_Set_PersonnelAdd d(this);
    d.setContinueBoxAvailable(false);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    const QString name = d.AdvEdit2->text().trimmed();
    if (AdvComboBox2->findText(name) < 0) AdvComboBox2->addItem(name);
    selectText(AdvComboBox2, name);
}

void TOrderForm::SpeedButton11Click()
{
    TF_Set_SettlementAdd d(this);
    d.FormMode = 1;
    if (Modal::exec(&d) != QDialog::Accepted) return;
    const QString name = d.SavedName();
    if (AdvComboBox3->findText(name) < 0) AdvComboBox3->addItem(name);
    selectText(AdvComboBox3, name);
}
