#include "backoffice/documents/p_opentempsheet.h"
#include "core/formkit/formguard.h"
#include "backoffice/documents/engine/heldlists.h"
#include "backoffice/masterdata/engine/staff.h"
#include "backoffice/documents/p_opentempsp.h"
#include "core/admin/rights.h"
#include "core/base/codes.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/formkeys.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/waitcursor.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
using Col = KvGridColumn;

struct PageDesign {
    const char *grid;
    QString caption;
    QString detailTitle;
};

QList<KvGridColumn> columnsOf(TF_OpenTempSheet::Page p, const QString &partnerTitle)
{
    const Col id(QStringLiteral("id"), QStringLiteral("单据号"), Col::Text, 140);
    const Col handler(QStringLiteral("Personnel_Name"), QStringLiteral("经办人"), Col::Text, 80);
    switch (p) {
    case TF_OpenTempSheet::HeldPage:
        return {id, {QStringLiteral("Date_Time"), QStringLiteral("日期"), Col::Text, 140},
                {QStringLiteral("Provide_Name"), partnerTitle, Col::Text, 140}, handler,
                Col(QStringLiteral("zsl"), QStringLiteral("商品总数"), Col::Quantity, 80),
                Col(QStringLiteral("zje"), QStringLiteral("单据总额"), Col::Money, 90),
                {QStringLiteral("SaveZT"), QStringLiteral("是否已过账"), Col::Check, 70},
                {QStringLiteral("dj_bz"), QStringLiteral("备注"), Col::Text, 160},
                Col(QStringLiteral("W_Name"), QString()).hidden(), Col(QStringLiteral("Provide_id"), QString()).hidden()};
    case TF_OpenTempSheet::PurchasesPage:
    case TF_OpenTempSheet::SalesPage: {
        const bool sales = p == TF_OpenTempSheet::SalesPage;
        return {id, {QStringLiteral("Date_Time"), QStringLiteral("进货日期"), Col::Text, 140},
                {sales ? QStringLiteral("C_Name") : QStringLiteral("Provide_Name"),
                 sales ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), Col::Text, 140},
                {QStringLiteral("W_Name"), QStringLiteral("仓库名称"), Col::Text, 90}, handler,
                {QStringLiteral("bz"), QStringLiteral("备注"), Col::Text, 160},
                Col(sales ? QStringLiteral("C_id") : QStringLiteral("Provide_id"), QString()).hidden(),
                Col(QStringLiteral("th_zt"), QString(), Col::Integer).hidden()};
    }
    case TF_OpenTempSheet::QuotationsPage:
        return {id, {QStringLiteral("Date_Time"), QStringLiteral("日期"), Col::Text, 140},
                {QStringLiteral("C_Name"), QStringLiteral("客户名称"), Col::Text, 120},
                {QStringLiteral("CarNO"), QStringLiteral("车牌号码"), Col::Text, 90},
                {QStringLiteral("C_Type"), QStringLiteral("车型"), Col::Text, 80}, handler,
                {QStringLiteral("pj_je"), QStringLiteral("商品估价"), Col::Money, 80},
                {QStringLiteral("wx_je"), QStringLiteral("维修估价"), Col::Money, 80},
                {QStringLiteral("Other_je"), QStringLiteral("其它费用"), Col::Money, 80},
                {QStringLiteral("zje"), QStringLiteral("费用合计"), Col::Money, 80},
                Col(QStringLiteral("C_ID"), QString()).hidden()};
    case TF_OpenTempSheet::PurchaseOrdersPage:
    case TF_OpenTempSheet::SalesOrdersPage: {
        const bool sales = p == TF_OpenTempSheet::SalesOrdersPage;
        QList<KvGridColumn> c{id, {QStringLiteral("Date_Time"), QStringLiteral("日期"), Col::Text, 140},
                              {QStringLiteral("Provide_Name"), sales ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"),
                               Col::Text, 140},
                              {QStringLiteral("W_Name"), sales ? QStringLiteral("出货仓库") : QStringLiteral("收货仓库"), Col::Text, 90},
                              handler, Col(QStringLiteral("zsl"), QStringLiteral("商品总数"), Col::Quantity, 80),
                              Col(QStringLiteral("zje"), QStringLiteral("订货总额"), Col::Money, 90),
                              Col(QStringLiteral("yfje"), QStringLiteral("预付金额"), Col::Money, 80)};
        if (!sales) c << Col(QStringLiteral("dj_bz"), QStringLiteral("备注"), Col::Text, 160);
        c << Col(QStringLiteral("Provide_id"), QString()).hidden() << Col(QStringLiteral("Settlement"), QString()).hidden()
          << Col(QStringLiteral("JhRQ"), QString()).hidden();
        if (sales) c << Col(QStringLiteral("dj_bz"), QString()).hidden();
        return c;
    }
    case TF_OpenTempSheet::PageCount: break;
    }
    return {};
}

const PageDesign kPages[TF_OpenTempSheet::PageCount] = {
    {"DBGridEh1", QStringLiteral("临时保存单据"), QStringLiteral("临时保存单据明细")},
    {"DBGridEh2", QStringLiteral("进货单"), QStringLiteral("进货单据明细")},
    {"DBGridEh3", QStringLiteral("销售单"), QStringLiteral("销售单据明细")},
    {"DBGridEh4", QStringLiteral("估价单"), QString()},
    {"DBGridEh5", QStringLiteral("采购订单"), QStringLiteral("采购订单明细")},
    {"DBGridEh8", QStringLiteral("销售订单"), QStringLiteral("销售订单明细")},
};

// The right that opening a held document of the kind needs (string, position).
std::pair<int, int> openRight(int kind)
{
    switch (kind) {
    case Codes::HeldKind::PurchaseReceipt: return {Rights::Purchase, 9};
    case Codes::HeldKind::PurchaseReturn: return {Rights::Purchase, 11};
    case Codes::HeldKind::Sale: return {Rights::Sale, 10};
    case Codes::HeldKind::SaleReturn: return {Rights::Sale, 12};
    default: return {Rights::Sale, 17};
    }
}
}

TF_OpenTempSheet::TF_OpenTempSheet(int sheetKind, QWidget *parent, const QString &partnerText)
    : QDialog(parent), SheetKind(sheetKind), m_customers(sheetKind != Codes::HeldKind::PurchaseReceipt &&
                                                         sheetKind != Codes::HeldKind::PurchaseReturn)
{
    setObjectName(QStringLiteral("F_OpenTempSheet"));
    setWindowTitle(QStringLiteral("打开单据"));
    auto *lay = new QVBoxLayout(this);

    auto *filter = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *fl = new QGridLayout(filter);
    AdvEdit1 = new QLineEdit(filter);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    CheckBox1 = new QCheckBox(QStringLiteral("查询时间"), filter);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto dateEdit = [&](const char *name) {
        auto *d = new QDateEdit(QDate::currentDate(), filter);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->setEnabled(false);
        return d;
    };
    DateTimePicker1 = dateEdit("DateTimePicker1");
    DateTimePicker2 = dateEdit("DateTimePicker2");
    auto button = [&](const char *name, const QString &text, QWidget *owner) {
        auto *b = new QPushButton(text, owner);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    SpeedButton1 = button("SpeedButton1", QStringLiteral("更多查询"), filter);
    SpeedButton1->setEnabled(false);
    AdvComboBox1 = new QComboBox(filter);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->setEditable(true);
    AdvComboBox2 = new QComboBox(filter);
    AdvComboBox2->setObjectName(QStringLiteral("AdvComboBox2"));
    AdvComboBox2->setEditable(true);
    CheckBox2 = new QCheckBox(QStringLiteral("显示已过账单据"), filter);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    PartnerLabel = new QLabel(m_customers ? QStringLiteral("客户名称：") : QStringLiteral("供货商："), filter);
    fl->addWidget(new QLabel(QStringLiteral("单据号："), filter), 0, 0);
    fl->addWidget(AdvEdit1, 0, 1);
    fl->addWidget(CheckBox1, 0, 2);
    fl->addWidget(DateTimePicker1, 0, 3);
    fl->addWidget(new QLabel(QStringLiteral("至"), filter), 0, 4);
    fl->addWidget(DateTimePicker2, 0, 5);
    fl->addWidget(SpeedButton1, 0, 6);
    fl->addWidget(PartnerLabel, 1, 0);
    fl->addWidget(AdvComboBox1, 1, 1);
    fl->addWidget(new QLabel(QStringLiteral("经办人："), filter), 1, 2);
    fl->addWidget(AdvComboBox2, 1, 3);
    fl->addWidget(CheckBox2, 1, 5, 1, 2);
    for (QWidget *w : {static_cast<QWidget *>(AdvEdit1), static_cast<QWidget *>(AdvComboBox1),
                       static_cast<QWidget *>(AdvComboBox2)})
        w->setMinimumWidth(120);
    fl->setColumnStretch(1, 1);
    fl->setColumnStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    SpeedButton6 = button("SpeedButton6", QStringLiteral("查询"), this);
    SpeedButton2 = button("SpeedButton2", QStringLiteral("选中"), this);
    SpeedButton4 = button("SpeedButton4", QStringLiteral("删除"), this);
    SpeedButton3 = button("SpeedButton3", QStringLiteral("退出"), this);
    for (QPushButton *b : {SpeedButton6, SpeedButton2, SpeedButton4, SpeedButton3}) buttons->addWidget(b);
    fl->addLayout(buttons, 0, 7, 2, 1);
    lay->addWidget(filter);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const std::pair<const char *, Range> ranges[] = {{"今天", Range::Today}, {"昨天", Range::Yesterday}, {"本周", Range::Week},
                                                     {"本月", Range::Month}, {"本年", Range::Year}, {"所有", Range::All}};
    for (const auto &[text, r] : ranges) {
        const Range range = r;
        PopupMenu1->addAction(QString::fromUtf8(text), this, [this, range] { setRange(range); });
    }

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Ctrl+Tab and Ctrl+Shift+Tab turn to the next or previous shown page from any control
    FormKeys::turnPagesByCtrlTab(PageControl1, this);
    const QString partnerTitle = m_customers ? QStringLiteral("客户名称") : QStringLiteral("供货商名称");
    for (int p = 0; p < PageCount; ++p) {
        grids[p] = new TKvGrid(PageControl1, QString::fromLatin1(kPages[p].grid));
        grids[p]->setColumns(columnsOf(Page(p), partnerTitle));
        grids[p]->setFooterVisible(false);
        PageControl1->addTab(grids[p], kPages[p].caption);
        connect(grids[p], &TKvGrid::rowDoubleClicked, this, &TF_OpenTempSheet::SpeedButton2Click);
        connect(grids[p]->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, p] {
            if (currentPage() == p) refreshDetail();
        });
        grids[p]->view()->installEventFilter(this);
        // held and order lists offer choose and delete on their menu, the order lists
        // the quick ranges as well
        auto *menu = grids[p]->view();
        menu->setContextMenuPolicy(Qt::ActionsContextMenu);
        if (p == PurchaseOrdersPage || p == SalesOrdersPage) {
            menu->addActions(PopupMenu1->actions());
        } else {
            auto *pick = new QAction(QStringLiteral("选中"), menu);
            connect(pick, &QAction::triggered, this, &TF_OpenTempSheet::SpeedButton2Click);
            auto *del = new QAction(QStringLiteral("删除"), menu);
            connect(del, &QAction::triggered, this, &TF_OpenTempSheet::SpeedButton4Click);
            menu->addActions({pick, del});
        }
    }
    lay->addWidget(PageControl1, 3);

    auto *detailHead = new QHBoxLayout;
    Label2 = new QLabel(kPages[HeldPage].detailTitle, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setMinimumWidth(180);
    detailHead->addWidget(Label2);
    detailHead->addSpacing(24);
    detailHead->addWidget(new QLabel(QStringLiteral("单据号："), this));
    detailHead->addWidget(Label4);
    detailHead->addStretch();
    lay->addLayout(detailHead);
    DetailGrid = new TKvGrid(this, QStringLiteral("DBGridEh6"));
    DetailGrid->setColumns({{QStringLiteral("P_ID"), QStringLiteral("商品编号"), Col::Text, 90},
                            {QStringLiteral("P_Name"), QStringLiteral("商品名称"), Col::Text, 160},
                            {QStringLiteral("T_P_Unit"), QStringLiteral("单位"), Col::Text, 50},
                            {QStringLiteral("P_Type"), QStringLiteral("规格")},
                            {QStringLiteral("dj"), QStringLiteral("单价"), Col::Money, 80},
                            {QStringLiteral("dzl"), QStringLiteral("折扣率"), Col::Quantity, 60},
                            Col(QStringLiteral("sl"), QStringLiteral("数量"), Col::Quantity, 80).withSum(),
                            Col(QStringLiteral("zje"), QStringLiteral("总金额"), Col::Money, 90).withSum()});
    DetailGrid->setFooterVisible(true);
    lay->addWidget(DetailGrid, 2);
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(QStringLiteral("  F2-查询 F3-选中 F4-删除 Esc-退出"), status));
    lay->addWidget(status);
    resize(900, 620);

    // pages and partner wording by the calling form
    const auto show = [&](Page p) { PageControl1->setTabVisible(p, true); };
    for (int p = PurchasesPage; p < PageCount; ++p) PageControl1->setTabVisible(p, false);
    switch (sheetKind) {
    case Codes::HeldKind::PurchaseReceipt: show(PurchaseOrdersPage); break;
    case Codes::HeldKind::PurchaseReturn: show(PurchasesPage); break;
    case Codes::HeldKind::Sale: show(SalesOrdersPage); break;
    case Codes::HeldKind::SaleReturn: show(SalesPage); break;
    case Codes::HeldKind::Repair: show(QuotationsPage); break;
    default: break;
    }
    AdvComboBox1->addItem(QString());
    FormGuard::run(this, [&] {
        AdvComboBox1->addItems(HeldLists::activePartnerNames(m_customers));
        AdvComboBox2->addItem(QString());
        AdvComboBox2->addItems(Staff::ActiveNames());
    });
    AdvComboBox1->setCurrentText(partnerText);
    AdvComboBox2->setCurrentText(QString());

    connect(SpeedButton6, &QPushButton::clicked, this, &TF_OpenTempSheet::SpeedButton6Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TF_OpenTempSheet::SpeedButton2Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TF_OpenTempSheet::SpeedButton4Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TF_OpenTempSheet::SpeedButton3Click);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        PopupMenu1->popup(SpeedButton1->mapToGlobal(QPoint(0, SpeedButton1->height())));
    });
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_OpenTempSheet::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TF_OpenTempSheet::SpeedButton6Click);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TF_OpenTempSheet::PageControl1Change);
    for (QWidget *w : {static_cast<QWidget *>(AdvEdit1), static_cast<QWidget *>(AdvComboBox1),
                       static_cast<QWidget *>(AdvComboBox1->lineEdit()), static_cast<QWidget *>(AdvComboBox2),
                       static_cast<QWidget *>(AdvComboBox2->lineEdit())})
        w->installEventFilter(this);
    AdvEdit1->setFocus();
}

TF_OpenTempSheet::Page TF_OpenTempSheet::currentPage() const { return Page(PageControl1->currentIndex()); }
bool TF_OpenTempSheet::pageShown(Page p) const { return PageControl1->isTabVisible(p); }

void TF_OpenTempSheet::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    DateTimePicker1->setEnabled(on);
    DateTimePicker2->setEnabled(on);
    SpeedButton1->setEnabled(on);
}

void TF_OpenTempSheet::setRange(Range r, const QDate &today)
{
    QDate from = today, to = today;
    switch (r) {
    case Range::Today: break;
    case Range::Yesterday: from = to = today.addDays(-1); break;
    case Range::Week: from = today.addDays(-6); break;
    case Range::Month: from = QDate(today.year(), today.month(), 1); break;
    case Range::Year: from = QDate(today.year(), 1, 1); break;
    case Range::All: from = QDate(2000, 1, 1); break;
    }
    DateTimePicker1->setDate(from);
    DateTimePicker2->setDate(to);
    SpeedButton6Click();
}

void TF_OpenTempSheet::SpeedButton6Click()
{
    WaitCursor wait;
    HeldLists::Filter f;
    f.id = AdvEdit1->text().trimmed();
    f.partner = AdvComboBox1->currentText().trimmed();
    f.handler = AdvComboBox2->currentText().trimmed();
    f.byDate = CheckBox1->isChecked();
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.showTaken = CheckBox2->isChecked();
    f.chainId = Globals::CurrentChainId;
    FormGuard::run(this, [&] {
        TMyADOQuery q;
        HeldLists::openHeld(q, SheetKind, f);
        grids[HeldPage]->model()->load(q);
        if (pageShown(PurchasesPage)) {
            HeldLists::openPostedPurchases(q, f);
            grids[PurchasesPage]->model()->load(q);
        }
        if (pageShown(SalesPage)) {
            HeldLists::openPostedSales(q, f);
            grids[SalesPage]->model()->load(q);
        }
        if (pageShown(QuotationsPage)) {
            HeldLists::openQuotations(q, f);
            grids[QuotationsPage]->model()->load(q);
        }
        if (pageShown(PurchaseOrdersPage)) {
            HeldLists::openOrders(q, Codes::HeldKind::PurchaseOrder, f);
            grids[PurchaseOrdersPage]->model()->load(q);
        }
        if (pageShown(SalesOrdersPage)) {
            HeldLists::openOrders(q, Codes::HeldKind::SalesOrder, f);
            grids[SalesOrdersPage]->model()->load(q);
        }
    });
    for (TKvGrid *g : grids)
        if (g->rowCount() > 0) g->setCurrentRow(g->sourceRow(0));
    refreshDetail();
}

void TF_OpenTempSheet::PageControl1Change()
{
    if (currentPage() == QuotationsPage) return;
    Label2->setText(kPages[currentPage()].detailTitle);
    refreshDetail();
}

void TF_OpenTempSheet::refreshDetail()
{
    const Page p = currentPage();
    if (p == QuotationsPage) return;
    TKvGrid *g = grids[p];
    const int row = g->currentRow();
    if (row < 0) {
        Label4->clear();
        DetailGrid->model()->clear();
        return;
    }
    const QString id = g->model()->value(row, QStringLiteral("id")).toString();
    Label4->setText(id);
    const auto of = p == HeldPage ? HeldLists::DetailOf::Held
                  : p == PurchasesPage || p == SalesPage ? HeldLists::DetailOf::Posted
                                                         : HeldLists::DetailOf::Order;
    FormGuard::run(this, [&] {
        TMyADOQuery q;
        HeldLists::openDetail(q, of, id);
        DetailGrid->model()->load(q);
    });
}

bool TF_OpenTempSheet::chooseLines(WorkTables::Source source, const QString &id)
{
    if (!FormGuard::run(this, [&] { WorkTables::prepareOpen(source, id, Globals::CurrentUserName); }, {.refusalFocus = AdvEdit1}))
        return false;
    return TF_OpenTempSP::choose(id, Globals::CurrentUserName, this);
}

void TF_OpenTempSheet::finish(const QString &id)
{
    const Page p = currentPage();
    TKvGrid *g = grids[p];
    const int row = g->currentRow();
    auto v = [&](const char *f) { return g->model()->value(row, QString::fromLatin1(f)).toString(); };
    Opened o;
    o.page = p;
    o.id = id;
    if (p == HeldPage || p == PurchaseOrdersPage || p == SalesOrdersPage) {
        if (const auto h = WorkTables::heldHeader(id)) o.head = *h;
    } else if (p == QuotationsPage) {
        o.head.id = id, o.head.partnerId = v("C_ID"), o.head.partnerName = v("C_Name");
        o.head.handler = v("Personnel_Name"), o.head.date = v("Date_Time"), o.head.note = v("bz");
    } else {
        const bool sales = p == SalesPage;
        o.head.id = id;
        o.head.partnerId = sales ? v("C_id") : v("Provide_id");
        o.head.partnerName = sales ? v("C_Name") : v("Provide_Name");
        o.head.warehouse = v("W_Name"), o.head.handler = v("Personnel_Name"), o.head.date = v("Date_Time");
        o.head.settlement = v("Settlement"), o.head.invoiceNo = v("InvoiceNO");
    }
    m_result = o;
    accept();
}

void TF_OpenTempSheet::SpeedButton2Click()
{
    const Page p = currentPage();
    TKvGrid *g = grids[p];
    if (p == HeldPage) {
        const auto [k, n] = openRight(SheetKind);
        if (!Rights::Check(k, n, this)) return;
    } else if (p == PurchaseOrdersPage && !Rights::Check(Rights::Purchase, 14, this)) {
        return;
    } else if (p == SalesOrdersPage && !Rights::Check(Rights::Sale, 17, this)) {
        return;
    }
    const int row = g->currentRow();
    if (row < 0) return;
    const QString id = g->model()->value(row, QStringLiteral("id")).toString();
    switch (p) {
    case HeldPage:
        if (g->model()->value(row, QStringLiteral("SaveZT")).toInt() == Codes::SaveZt::TakenOver) {
            Msg::information(EngineError::text(EngineError::Code::HeldClosed));
            AdvEdit1->setFocus();
            return;
        }
        if (chooseLines(WorkTables::Source::Held, id)) finish(id);
        return;
    case PurchasesPage:
    case SalesPage:
        if (g->model()->value(row, QStringLiteral("th_zt")).toInt() == 1) {
            Msg::information(EngineError::text(EngineError::Code::AlreadyReturned));
            return;
        }
        if (chooseLines(p == PurchasesPage ? WorkTables::Source::PostedPurchase : WorkTables::Source::PostedSale, id)) finish(id);
        return;
    case QuotationsPage:
        finish(id);
        return;
    case PurchaseOrdersPage:
    case SalesOrdersPage:
        if (chooseLines(WorkTables::Source::Order, id)) finish(id);
        return;
    case PageCount: return;
    }
}

void TF_OpenTempSheet::SpeedButton4Click()
{
    const Page p = currentPage();
    switch (p) {
    case PurchasesPage: Msg::information(QStringLiteral("进货单不能删除！")); return;
    case SalesPage: Msg::information(QStringLiteral("销售单不能删除！")); return;
    case QuotationsPage: Msg::information(QStringLiteral("估价单不能删除！")); return;
    case PurchaseOrdersPage: if (!Rights::Check(Rights::Purchase, 13, this)) return; break;
    case SalesOrdersPage: if (!Rights::Check(Rights::Sale, 16, this)) return; break;
    default: break;
    }
    TKvGrid *g = grids[p];
    const int row = g->currentRow();
    if (row < 0) return;
    const QString id = g->model()->value(row, QStringLiteral("id")).toString();
    const bool order = p != HeldPage;
    if (!Msg::question(order ? QStringLiteral("是否要删除该订单信息?") : QStringLiteral("是否要删除该单据?"))) return;
    FormGuard::run(this, [&] {
        if (order)
            WorkTables::deleteHeld(id, p == PurchaseOrdersPage ? Codes::HeldKind::PurchaseOrder : Codes::HeldKind::SalesOrder);
        else
            WorkTables::deleteHeld(id);
    });
    SpeedButton6Click();
}

void TF_OpenTempSheet::SpeedButton3Click() { reject(); }

void TF_OpenTempSheet::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2: SpeedButton6Click(); return;
    case Qt::Key_F3: SpeedButton2Click(); return;
    case Qt::Key_F4: SpeedButton4Click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: return; // never closes the dialog by itself
    default: QDialog::keyPressEvent(e);
    }
}

bool TF_OpenTempSheet::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    const int key = static_cast<QKeyEvent *>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(o, e);
    if (o == AdvEdit1) {
        AdvComboBox1->setFocus();
    } else if (o == AdvComboBox1 || o == AdvComboBox1->lineEdit()) {
        AdvComboBox2->setFocus();
    } else if (o == AdvComboBox2 || o == AdvComboBox2->lineEdit()) {
        SpeedButton6Click();
    } else if (o == grids[HeldPage]->view()) {
        SpeedButton2Click();
    } else {
        return QDialog::eventFilter(o, e);
    }
    return true;
}

std::optional<TF_OpenTempSheet::Opened> TF_OpenTempSheet::choose(int sheetKind, QWidget *parent, const QString &partnerText)
{
    TF_OpenTempSheet d(sheetKind, parent, partnerText);
    d.SpeedButton6Click();
    if (Modal::exec(&d) != QDialog::Accepted) return std::nullopt;
    return d.opened();
}

bool TF_OpenTempSheet::takeOver(const Opened &o, const QString &sheetId, QWidget *parent)
{
    const QString user = Globals::CurrentUserName;
    if (o.page == QuotationsPage || o.page == PageCount) return false;
    return FormGuard::run(parent, [&] {
        switch (o.page) {
        case HeldPage: WorkTables::takeOverHeld(user, sheetId, o.id); break;
        case PurchaseOrdersPage: WorkTables::takeOverOrder(user, sheetId, o.id, false); break;
        case SalesOrdersPage: WorkTables::takeOverOrder(user, sheetId, o.id, true); break;
        case PurchasesPage: WorkTables::returnAgainst(user, sheetId, WorkTables::Source::PostedPurchase, o.id); break;
        case SalesPage: WorkTables::returnAgainst(user, sheetId, WorkTables::Source::PostedSale, o.id); break;
        case QuotationsPage:
        case PageCount: break;
        }
    }, {.errorCaption = QStringLiteral("打开单据失败")});
}
