#include "backoffice/documents/docformbase.h"
#include "core/formkit/formguard.h"
#include "backoffice/documents/worklinesgrid.h"
#include "backoffice/documents/docsaveflow.h"
#include "core/lines/doclinesmodel.h"
#include "backoffice/masterdata/engine/partners.h"
#include "backoffice/masterdata/engine/settlements.h"
#include "backoffice/masterdata/engine/staff.h"
#include "backoffice/documents/p_cbj.h"
#include "backoffice/documents/p_excel_in.h"
#include "backoffice/documents/p_hint.h"
#include "backoffice/documents/p_opentempsheet.h"
#include "backoffice/masterdata/p_selectghs.h"
#include "backoffice/documents/p_selectprice.h"
#include "backoffice/masterdata/p_set_personneladd.h"
#include "backoffice/masterdata/p_set_settlement.h"
#include "backoffice/masterdata/p_yxq.h"
#include "core/admin/rights.h"
#include "core/admin/sysparams.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/settingsfiles.h"
#include "core/base/msg.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/columnlength.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/listboxes.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_settitle.h"
#include "core/formkit/moneyedit.h"
#include "core/posting/documentside.h"
#include "core/report/reportload.h"
#include "core/reportui/documentprinter.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kPid = QStringLiteral("P_ID");

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit *readOnly(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    return e;
}

const QString kPrice = QStringLiteral("dj");
const QString kQuantity = QStringLiteral("sl");
const QString kNote = QStringLiteral("bz");
const QString kRate = QStringLiteral("dzl");

// The receipt's lines grid; other documents give their own columns.
QList<KvGridColumn> defaultColumns()
{
    return {
        KvGridColumn(QStringLiteral("Auto_ID"), QStringLiteral("序号"), KvGridColumn::Integer, 40).hidden(),
        KvGridColumn(kPid, QStringLiteral("商品编码"), KvGridColumn::Text, 90),
        KvGridColumn(QStringLiteral("P_Name"), QStringLiteral("商品名称"), KvGridColumn::Text, 160),
        KvGridColumn(QStringLiteral("P_Type"), QStringLiteral("规格"), KvGridColumn::Text, 70),
        KvGridColumn(QStringLiteral("P_Brand"), QStringLiteral("型号"), KvGridColumn::Text, 70),
        KvGridColumn(QStringLiteral("T_P_Tm"), QStringLiteral("条码"), KvGridColumn::Text, 110),
        KvGridColumn(QStringLiteral("T_P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 50),
        KvGridColumn(kPrice, QStringLiteral("单价"), KvGridColumn::Money, 80).withEditable(),
        KvGridColumn(kQuantity, QStringLiteral("数量"), KvGridColumn::Quantity, 70).withEditable().withSum(),
        KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money, 90).withSum(),
        KvGridColumn(kNote, QStringLiteral("备注"), KvGridColumn::Text, 140).withEditable(),
    };
}
}

TDocFormBase::TDocFormBase(const Setup &setup, QWidget *parent) : TKvForm(parent), m_setup(setup)
{
    setObjectName(setup.formName);
    setCaption(setup.caption);
    buildUi();
    loadLists();
    // the free texts take at most what the head and a held document hold
    const QString head = (setup.supplier ? DocumentSides::purchase() : DocumentSides::sales()).headTable;
    ColumnLength::limit(AdvEdit7, {{head, QStringLiteral("InvoiceNO")}, {QStringLiteral("TempSheet"), QStringLiteral("InvoiceNO")}});
    ColumnLength::limit(AdvEdit12, {{head, QStringLiteral("bz")}, {QStringLiteral("TempSheet"), QStringLiteral("dj_bz")}});
    // remembered boxes
    FormSettings::remember(CheckBox2, true);
    if (m_setup.labelBox) FormSettings::remember(CheckBox4, false);
    m_loading = true;
    m_date = QDate::currentDate();
    DateTimePicker2->setDate(m_date);
    m_loading = false;
    SelectPartner({});
    takeNumber();
    OpenPJ();
    if (!canChangePrice()) m_grid->lockPrices();
}

TDocFormBase::~TDocFormBase() { DocNumbers::shownNumbers().remove(m_number); }

DocLinesModel *TDocFormBase::lines() const { return m_grid->model(); }

bool TDocFormBase::canChangePrice() const { return Rights::Granted(m_setup.rightsModule, m_setup.priceRight); }
bool TDocFormBase::canPost() const { return Rights::Granted(m_setup.rightsModule, m_setup.postRight); }

void TDocFormBase::buildUi()
{
    const bool sup = m_setup.supplier;
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);

    auto *head = HeadLayout = new QGridLayout;
    head->setHorizontalSpacing(6);
    head->setVerticalSpacing(4);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setReadOnly(true);
    AdvEdit1->setToolTip(sup ? QStringLiteral("可以输入供货商编号、名称或名称简拼查询") : QStringLiteral("可以输入客户编号、名称或名称简拼查询"));
    AdvEdit1->installEventFilter(this);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(sup ? QStringLiteral("查找供货商") : QStringLiteral("查找客户"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { choosePartner(); });
    auto *partnerBox = new QHBoxLayout;
    partnerBox->setSpacing(2);
    partnerBox->addWidget(AdvEdit1, 1);
    partnerBox->addWidget(SpeedButton1);
    AdvEdit3 = readOnly(QStringLiteral("AdvEdit3"), this);
    AdvEdit2 = readOnly(QStringLiteral("AdvEdit2"), this);
    AddressEdit = readOnly(m_setup.addressName, this);
    BalanceLabel = caption(balanceCaption(Currency()), this);
    AdvEdit4 = readOnly(QStringLiteral("AdvEdit4"), this);
    DateTimePicker2 = new QDateEdit(this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker2->setCalendarPopup(true);
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, [this] { dateChanged(); });
    AdvEdit6 = readOnly(QStringLiteral("AdvEdit6"), this);
    m_header = new DocHeader({m_setup.supplier, -1}, {AdvEdit1, AdvEdit3, AdvEdit2, AddressEdit, BalanceLabel, AdvEdit4}, this);
    auto combo = [this](const QString &name) {
        auto *c = new QComboBox(this);
        c->setObjectName(name);
        c->setEditable(false);
        connect(c, &QComboBox::currentTextChanged, this, [this, c] { rememberList(c); });
        return c;
    };
    AdvComboBox1 = combo(QStringLiteral("AdvComboBox1"));
    AdvComboBox2 = combo(QStringLiteral("AdvComboBox2"));
    AdvComboBox3 = combo(QStringLiteral("AdvComboBox3"));
    auto addButton = [this](const QString &name, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(QStringLiteral("+"));
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    SpeedButton2 = addButton(QStringLiteral("SpeedButton2"), QStringLiteral("添加员工"));
    SpeedButton3 = addButton(QStringLiteral("SpeedButton3"), QStringLiteral("添加付款方式"));
    connect(SpeedButton2, &QToolButton::clicked, this, &TDocFormBase::AddHandlerClick);
    connect(SpeedButton3, &QToolButton::clicked, this, &TDocFormBase::AddSettlementClick);
    AdvEdit7 = new QLineEdit(this);
    AdvEdit7->setObjectName(QStringLiteral("AdvEdit7"));
    AdvEdit12 = new QLineEdit(this);
    AdvEdit12->setObjectName(QStringLiteral("AdvEdit12"));

    auto withButton = [this](QWidget *w, QWidget *b) {
        auto *h = new QHBoxLayout;
        h->setSpacing(2);
        h->addWidget(w, 1);
        h->addWidget(b);
        return h;
    };
    head->addWidget(caption(m_setup.partnerCaption, this), 0, 0);
    head->addLayout(partnerBox, 0, 1);
    head->addWidget(caption(QStringLiteral("联系人："), this), 0, 2);
    head->addWidget(AdvEdit3, 0, 3);
    head->addWidget(caption(QStringLiteral("联系电话："), this), 0, 4);
    head->addWidget(AdvEdit2, 0, 5);
    head->addWidget(BalanceLabel, 0, 6);
    head->addWidget(AdvEdit4, 0, 7);
    head->addWidget(caption(QStringLiteral("联系地址："), this), 1, 0);
    head->addWidget(AddressEdit, 1, 1, 1, 3);
    head->addWidget(caption(QStringLiteral("日期："), this), 1, 4);
    head->addWidget(DateTimePicker2, 1, 5);
    head->addWidget(caption(QStringLiteral("单号："), this), 1, 6);
    head->addWidget(AdvEdit6, 1, 7);
    head->addWidget(caption(QStringLiteral("仓库："), this), 2, 0);
    head->addWidget(AdvComboBox1, 2, 1);
    head->addWidget(caption(QStringLiteral("经办人："), this), 2, 2);
    head->addLayout(withButton(AdvComboBox2, SpeedButton2), 2, 3);
    head->addWidget(caption(QStringLiteral("付款方式："), this), 2, 4);
    head->addLayout(withButton(AdvComboBox3, SpeedButton3), 2, 5);
    head->addWidget(caption(QStringLiteral("发票号："), this), 2, 6);
    head->addWidget(AdvEdit7, 2, 7);
    for (int c : {1, 3, 5, 7}) head->setColumnStretch(c, 1);
    root->addLayout(head);

    // tool row
    auto *tools = ToolLayout = new QHBoxLayout;
    tools->setSpacing(4);
    auto button = [this](const QString &name, const QString &text, const QString &hint = {}) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Button_Add = button(QStringLiteral("Button_Add"), QStringLiteral("添加商品"), QStringLiteral("快捷键F8"));
    Button_Change = button(QStringLiteral("Button_Change"), QStringLiteral("修改商品"), QStringLiteral("快捷键F9"));
    Button_Delete = button(QStringLiteral("Button_Delete"), QStringLiteral("删除商品"), QStringLiteral("快捷键F10"));
    Button_Print = button(QStringLiteral("Button_Print"), QStringLiteral("打印单据"));
    Button_More = new QToolButton(this);
    Button_More->setObjectName(QStringLiteral("Button_More"));
    Button_More->setText(QStringLiteral("更多查询"));
    Button_More->setFocusPolicy(Qt::NoFocus);
    AdvEdit16 = new QLineEdit(this);
    AdvEdit16->setObjectName(QStringLiteral("AdvEdit16"));
    AdvEdit16->setToolTip(QStringLiteral("可以快速使用条码输入"));
    AdvEdit16->installEventFilter(this);
    connect(Button_Add, &QPushButton::clicked, this, &TDocFormBase::AddClick);
    connect(Button_Change, &QPushButton::clicked, this, &TDocFormBase::ChangeClick);
    connect(Button_Delete, &QPushButton::clicked, this, &TDocFormBase::DeleteClick);
    connect(Button_Print, &QPushButton::clicked, this, &TDocFormBase::PrintClick);
    for (QWidget *w : {static_cast<QWidget *>(Button_Add), static_cast<QWidget *>(Button_Change),
                       static_cast<QWidget *>(Button_Delete), static_cast<QWidget *>(Button_Print),
                       static_cast<QWidget *>(Button_More)})
        tools->addWidget(w);
    tools->addStretch(1);
    tools->addWidget(new QLabel(QStringLiteral("条码(F2)："), this));
    tools->addWidget(AdvEdit16);
    root->addLayout(tools);

    // lines grid
    DocLinesGrid::Setup grid;
    grid.columns = ColumnLength::limited(m_setup.columns.isEmpty() ? defaultColumns() : m_setup.columns, kNote,
                                         DocLines::noteColumns());
    grid.rule = DocLinesGrid::documentRule([this] { return canChangePrice(); });
    grid.layout = m_setup.formName;
    // a double click: on an empty list adds goods, on the price the price list, on a
    // cell that takes no typing changes the line; Delete on a line deletes it
    grid.add = [this] { AddClick(); };
    grid.change = [this] { ChangeClick(); };
    grid.remove = [this] { DeleteClick(); };
    grid.choice = [this](const QString &field) {
        if (field != kPrice || !canChangePrice()) return false;
        PriceListClick();
        return true;
    };
    m_grid = newWorkLinesGrid(grid, this);
    DBGridEh1 = m_grid->grid();
    connect(m_grid, &DocLinesGrid::linesChanged, this, &TDocFormBase::linesUpdated);
    root->addWidget(DBGridEh1, 1);

    // grid menu, also under "更多查询"
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const QString &text, auto slot) {
        QAction *a = PopupMenu1->addAction(text);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    item(QStringLiteral("设置显示列"), [this] { GridServices::SeTtitle(DBGridEh1, this); })->setObjectName(QStringLiteral("N1"));
    item(QStringLiteral("添加商品"), &TDocFormBase::AddClick);
    item(QStringLiteral("修改商品"), &TDocFormBase::ChangeClick);
    item(QStringLiteral("删除商品"), &TDocFormBase::DeleteClick);
    item(QStringLiteral("打印单据"), &TDocFormBase::PrintClick);
    item(QStringLiteral("导出Excel"), &TDocFormBase::ExportClick)->setObjectName(QStringLiteral("N_Export"));
    item(QStringLiteral("导入Excel"), &TDocFormBase::ImportClick)->setObjectName(QStringLiteral("N_Import"));
    item(QStringLiteral("打    开"), &TDocFormBase::OpenClick);
    item(QStringLiteral("保    存"), &TDocFormBase::SaveClick);
    DBGridEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGridEh1->view()->viewport()->mapToGlobal(p)); });
    connect(Button_More, &QToolButton::clicked, this,
            [this] { PopupMenu1->popup(Button_More->mapToGlobal(QPoint(0, Button_More->height()))); });

    // payment strip
    auto *strip = StripLayout = new QHBoxLayout;
    strip->setSpacing(4);
    const DocPaymentStrip::Fields pay = DocPaymentStrip::buildRow(this, strip, m_setup.moneyCaptions, m_setup.payment.deduction, MoneyLabel);
    AdvEdit8 = pay.due;
    AdvEdit9 = pay.paid;
    AdvEdit10 = pay.discount;
    AdvEdit11 = pay.debt;
    CheckBox3 = pay.deduct;
    AdvEdit13 = pay.prepay;
    m_strip = new DocPaymentStrip({m_setup.payment, false}, pay, this);
    connect(m_strip, &DocPaymentStrip::deductChanged, this, [this] { AdvEdit9->setFocus(); });
    root->addLayout(strip);

    // bottom row: the boxes, the remark (room for it on a narrow screen), the buttons
    auto *bottom = BottomLayout = new QHBoxLayout;
    Button_Import = button(QStringLiteral("Button_Import"), QStringLiteral("导入Excel"), QStringLiteral("导入编辑好的Excel文件"));
    Button_Open = button(QStringLiteral("Button_Open"), QStringLiteral("打开(F4)"), m_setup.openHint);
    Button_Save = button(QStringLiteral("Button_Save"), QStringLiteral("保存(F5)"));
    Button_Exit = button(QStringLiteral("Button_Exit"), QStringLiteral("退出(Esc)"));
    Button_Save->setFocusPolicy(Qt::StrongFocus);
    CheckBox2 = new QCheckBox(QStringLiteral("保存后打印单据"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox4 = new QCheckBox(QStringLiteral("保存后打印条码"), this);
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    CheckBox4->setVisible(m_setup.labelBox);
    connect(Button_Import, &QPushButton::clicked, this, &TDocFormBase::ImportClick);
    connect(Button_Open, &QPushButton::clicked, this, &TDocFormBase::OpenClick);
    connect(Button_Save, &QPushButton::clicked, this, &TDocFormBase::SaveClick);
    connect(Button_Exit, &QPushButton::clicked, this, [this] { closeForm(); });
    bottom->addWidget(CheckBox2);
    bottom->addWidget(CheckBox4);
    bottom->addSpacing(12);
    bottom->addWidget(caption(QStringLiteral("备注："), this));
    bottom->addWidget(AdvEdit12, 1);
    bottom->addSpacing(12);
    for (QPushButton *b : {Button_Import, Button_Open, Button_Save, Button_Exit}) bottom->addWidget(b);
    root->addLayout(bottom);

    // Enter order: the side's list; Enter in the last control saves
    auto *enter = EnterMovesOn::install(this);
    enter->setAction(AdvEdit16, [this] { BarcodeEnter(); });
    enter->setAction(AdvEdit1, [this] { choosePartner(); });
    QTimer::singleShot(0, this, [this, enter] {
        const QList<QWidget *> order = enterOrder();
        for (int i = 0; i + 1 < order.size(); ++i) {
            QWidget *next = order[i + 1];
            enter->setAction(order[i], [next] { next->setFocus(); });
        }
        if (!order.isEmpty()) enter->setAction(order.last(), [this] { Button_Save->setFocus(); });
    });
}

QList<QWidget *> TDocFormBase::enterOrder()
{
    return {AdvComboBox1, AdvEdit7, AdvEdit9, AdvEdit10, AdvComboBox2, AdvComboBox3, AdvEdit12};
}

void TDocFormBase::loadLists()
{
    m_loading = true;
    AdvComboBox1->addItems(Globals::UserWareList);
    FormGuard::run(this, [&] {
        AdvComboBox2->addItems(Staff::ActiveNames());
        AdvComboBox3->addItems(Settlements::Names());
    });
    // the lists follow warehouses, staff and accounts added while the form is open
    ListBoxes::follow(AdvComboBox1, ListChanges::List::Warehouses, [] { return Globals::UserWareList; });
    ListBoxes::follow(AdvComboBox2, ListChanges::List::Handlers, [] { return Staff::ActiveNames(); });
    ListBoxes::follow(AdvComboBox3, ListChanges::List::PaymentMethods, [] { return Settlements::Names(); });
    for (QComboBox *c : {AdvComboBox1, AdvComboBox2, AdvComboBox3}) c->setCurrentIndex(-1);
    // the remembered choice where it is still in its list
    IniFile ini = SettingsFiles::sysSetup();
    for (QComboBox *c : {AdvComboBox1, AdvComboBox2, AdvComboBox3})
        selectText(c, ini.ReadString(m_setup.formName, c->objectName(), QString()));
    m_loading = false;
}

bool TDocFormBase::selectText(QComboBox *box, const QString &text)
{
    const int i = text.isEmpty() ? -1 : box->findText(text);
    if (i >= 0) box->setCurrentIndex(i);
    return i >= 0;
}

void TDocFormBase::rememberList(QComboBox *box)
{
    if (m_loading) return;
    IniFile ini = SettingsFiles::sysSetup();
    ini.WriteString(m_setup.formName, box->objectName(), box->currentText());
}

QString TDocFormBase::moneyText(Currency v) const { return v.format(SysParams::moneyDecimals()); }

QString TDocFormBase::balanceCaption(Currency balance) const { return DocHeader::balanceCaption(m_setup.supplier, balance); }

Currency TDocFormBase::shownBalance() const { return m_header->shownBalance(); }

void TDocFormBase::SelectPartner(const QString &id)
{
    std::optional<PartnerRow> row;
    FormGuard::run(this, [&] { row = m_header->load(id); });
    m_partnerId = m_header->partnerId();
    payment().loadPartner(row ? std::optional<Currency>(row->balance) : std::nullopt);
    partnerLoaded(row ? &*row : nullptr);
    showPayment();
}

void TDocFormBase::choosePartner()
{
    if (const auto s = TF_SelectGhs::choose(this)) {
        SelectPartner(s->id);
        AdvComboBox1->setFocus();
    }
}

void TDocFormBase::showPayment(QLineEdit *typing) { m_strip->show(typing); }

void TDocFormBase::CheckBox3Click()
{
    payment().setDeduct(CheckBox3->isChecked());
    showPayment();
    AdvEdit9->setFocus();
}

void TDocFormBase::takeNumber()
{
    auto &shown = DocNumbers::shownNumbers();
    shown.remove(m_number);
    FormGuard::run(this, [&] {
        m_number = DocNumbers::next(m_setup.number, m_date, Globals::CurrentUserName, Globals::CurrentUserId, shown);
    });
    shown.insert(m_number);
    AdvEdit6->setText(m_number);
}

void TDocFormBase::restartNumber(const QDate &date, const QString &keepNumber)
{
    m_loading = true;
    m_date = date;
    DateTimePicker2->setDate(date);
    m_loading = false;
    if (keepNumber.isEmpty()) {
        takeNumber();
        return;
    }
    auto &shown = DocNumbers::shownNumbers();
    shown.remove(m_number);
    m_number = keepNumber;
    shown.insert(m_number);
    AdvEdit6->setText(m_number);
}

void TDocFormBase::dateChanged()
{
    if (m_loading) return;
    const QDate d = DateTimePicker2->date();
    if (d == m_date) return;
    m_date = d;
    if (lines()->rowCount() == 0) {
        takeNumber();
        return;
    }
    // lines move to the new number in one transaction; a failure keeps both
    auto &shown = DocNumbers::shownNumbers();
    try {
        const QString n = DocNumbers::renumber(m_number, m_setup.number, d, Globals::CurrentUserName, Globals::CurrentUserId, shown);
        shown.remove(m_number);
        m_number = n;
        shown.insert(n);
        AdvEdit6->setText(n);
    } catch (const std::exception &) {
    }
    OpenPJ();
}

void TDocFormBase::OpenPJ(int keepAutoId)
{
    if (!FormGuard::run(this, [&] { m_grid->load(m_number, keepAutoId); })) linesUpdated();
}

void TDocFormBase::linesUpdated()
{
    // the due amount's rule runs when the amount changes
    m_strip->setDue(lines()->totals().amount);
    showPayment();
    if (lines()->rowCount() == 0) linesEmptied();
    if (m_setup.warehouseLockedByLines) AdvComboBox1->setEnabled(lines()->rowCount() == 0);
}

void TDocFormBase::linesEmptied()
{
    m_heldId.clear();
    m_orderId.clear();
    m_sourceId.clear();
}

void TDocFormBase::NextSheet()
{
    FormGuard::run(this, [&] { WorkTables::newDocument(m_number); });
    m_loading = true;
    m_date = QDate::currentDate();
    DateTimePicker2->setDate(m_date);
    m_loading = false;
    takeNumber();
    AdvEdit7->clear();
    AdvEdit12->clear();
    AdvEdit16->clear();
    payment().setDiscount(Currency());
    linesEmptied();
    OpenPJ();
    SelectPartner({});
    sheetStarted();
}

void TDocFormBase::partnerLoaded(const PartnerRow *) {}

void TDocFormBase::sheetStarted() {}

// ---- lines

void TDocFormBase::AddClick()
{
    if (m_setup.warehouseFirst && AdvComboBox1->currentText().isEmpty()) {
        Msg::information(QStringLiteral("请先选择仓库！"));
        AdvComboBox1->setFocus();
        return;
    }
    addGoods();
}

void TDocFormBase::BarcodeEnter()
{
    const QString text = AdvEdit16->text();
    if (m_setup.warehouseFirst && AdvComboBox1->currentText().isEmpty()) {
        Msg::information(QStringLiteral("请先选择仓库！"));
        AdvEdit16->clear();
        AdvComboBox1->setFocus();
        return;
    }
    if (text.trimmed().isEmpty()) return;
    QList<WorkTables::BarcodeHit> hits;
    if (!FormGuard::run(this, [&] { hits = WorkTables::lookupBarcode(text); })) return;
    // goods without stock are sold and taken back, never received nor returned
    if (hits.isEmpty() || (!hits.first().stockKept && m_setup.supplier)) {
        Msg::information(QStringLiteral("商品不存在，请重新输入！"));
        AdvEdit16->clear();
        AdvEdit16->setFocus();
        return;
    }
    std::optional<DocLines::Line> line;
    if (!FormGuard::run(this, [&] {
            line = lineFromBarcode(hits.first());
            if (line) WorkTables::insertLine(m_number, Globals::CurrentUserName, *line);
        }) || !line)
        return;
    AdvEdit16->clear();
    OpenPJ();
    if (lines()->rowCount() > 0) DBGridEh1->setCurrentRow(lines()->rowCount() - 1);
    AdvEdit16->setFocus();
}

std::optional<DocLines::Line> TDocFormBase::lineFromBarcode(const WorkTables::BarcodeHit &hit)
{
    DocLines::Line l;
    l.goods = hit.goods;
    l.sl = Currency(1);
    l.dzl = Currency(1);
    if (hit.usefulLife != 0 && m_setup.side == DocLines::Side::Purchase) {
        TF_Yxq dlg(this);
        dlg.setGoods(hit.goods, hit.name, QString::number(hit.usefulLife) + QStringLiteral("天"), hit.spec + QLatin1Char(' ') + hit.model,
                     hit.usefulLife);
        if (Modal::exec(&dlg) != QDialog::Accepted) return std::nullopt;
        l.usefulLife = dlg.expiryText();
    }
    // goods never bought yet come in at planned purchase price 1, not at 0.00
    Currency price = hit.lately;
    if (price.isZero() && m_setup.side == DocLines::Side::Purchase)
        price = DocLines::defaultPrice(m_setup.side, goodsPrices(hit.goods));
    if (!hit.auxScanned) {
        l.dj = price;
        l.unit = hit.mainUnit;
        l.barcode = hit.mainBarcode;
    } else {
        l.dj = price * int64_t(hit.unitConnec);
        l.unit = hit.auxUnit;
        l.barcode = hit.auxBarcode;
    }
    return l;
}

DocLines::GoodsPrices TDocFormBase::goodsPrices(const QString &goods) { return WorkTables::goodsPrices(goods); }

TF_sl::Setup TDocFormBase::lineDialog(const DocLines::Line &line)
{
    TF_sl::Setup s;
    const int r = lines()->rowOf(line.autoId);
    s.code = line.goods;
    s.name = line.name;
    if (r >= 0) {
        s.spec = lines()->data(lines()->index(r, DocLinesModel::Spec)).toString();
        s.model = lines()->data(lines()->index(r, DocLinesModel::Model)).toString();
    }
    const DocLines::GoodsPrices p = goodsPrices(line.goods);
    s.price = line.dj;
    s.quantity = line.sl;
    s.note = line.bz;
    s.mainUnit = line.mainUnit;
    s.auxUnit = line.auxUnit;
    const Currency unitPrice = m_setup.side == DocLines::Side::Purchase ? DocLines::defaultPrice(m_setup.side, p) : p.lately;
    s.mainUnitPrice = unitPrice;
    s.auxUnitPrice = unitPrice * int64_t(line.unitConnec);
    s.unitRow = line.isAux() ? 1 : 0;
    s.priceLabel = DocLines::priceLabel(m_setup.side);
    s.otherPrices = DocLines::namedPrices(m_setup.side, p);
    s.priceEnabled = canChangePrice();
    return s;
}

QList<DocLines::NamedPrice> TDocFormBase::priceList(const QString &goods)
{
    return DocLines::namedPrices(m_setup.side, goodsPrices(goods));
}

void TDocFormBase::ChangeClick()
{
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= lines()->rowCount()) return;
    DocLines::Line line = lines()->line(row);
    TF_sl::Setup s;
    if (!FormGuard::run(this, [&] { s = lineDialog(line); })) return;
    const auto r = TF_sl::ask(s, this);
    if (!r) return;
    if (r->quantity <= Currency())
        return refuseOnLines(EngineError::text(EngineError::Code::QuantityNotPositive), QStringLiteral("sl"));
    if (r->price < Currency()) return refuseOnLines(EngineError::text(EngineError::Code::NegativePrice), QStringLiteral("dj"));
    // choosing another unit puts that unit's price into the (maybe disabled) field
    if (canChangePrice() || r->unitRow != s.unitRow) line.dj = r->price;
    line.sl = r->quantity;
    line.bz = r->note;
    if (s.showRate) line.dzl = r->rate;
    const bool aux = r->unitRow == 1;
    line.unit = aux ? line.auxUnit : line.mainUnit;
    if (!r->unit.isEmpty()) line.unit = r->unit;
    FormGuard::run(this, [&] {
        // the barcode of the chosen unit
        if (const auto barcode = WorkTables::unitBarcode(line.goods, aux)) line.barcode = *barcode;
        m_grid->writeLine(line);
    });
}

void TDocFormBase::DeleteClick()
{
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= lines()->rowCount()) return;
    if (!Msg::question(QStringLiteral("是否要删除该商品信息?"))) return;
    FormGuard::run(this, [&] { m_grid->deleteLine(row); });
}

void TDocFormBase::PriceListClick()
{
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= lines()->rowCount() || !canChangePrice()) return;
    const DocLines::Line line = lines()->line(row);
    QList<DocLines::NamedPrice> prices;
    if (!FormGuard::run(this, [&] { prices = priceList(line.goods); })) return;
    const auto i = TF_SelectPrice::choose(prices, this);
    if (!i) return;
    FormGuard::run(this, [&] {
        const QList<DocLines::Line> all = lines()->lines();
        for (const DocLines::Line &l : all) {
            if (l.goods != line.goods) continue;
            DocLines::Line c = l;
            c.dj = l.isAux() ? prices[*i].price * int64_t(l.unitConnec) : prices[*i].price;
            m_grid->writeLine(c);
        }
    });
}

// ---- open, import, export, print

void TDocFormBase::OpenClick() { openDocument(); }

void TDocFormBase::openDocument()
{
    const auto o = TF_OpenTempSheet::choose(m_setup.heldKind, this);
    if (!o || !TF_OpenTempSheet::takeOver(*o, m_number, this)) return;
    openedDocument(*o);
}

void TDocFormBase::openedDocument(const TF_OpenTempSheet::Opened &o)
{
    const WorkTables::HeldHeader &h = o.head;
    SelectPartner(h.partnerId);
    if (o.page == TF_OpenTempSheet::HeldPage) {
        m_heldId = o.id;
        m_orderId.clear();
        if (!h.warehouse.isEmpty()) selectText(AdvComboBox1, h.warehouse);
        if (!h.handler.isEmpty()) selectText(AdvComboBox2, h.handler);
        AdvEdit7->setText(h.invoiceNo);
        AdvEdit12->setText(h.note);
    } else {
        // an order: its warehouse, handler, payment method and prepaid amount; the
        // new due amount then sets the paid amount by the rules
        selectText(AdvComboBox1, h.warehouse);
        selectText(AdvComboBox2, h.handler);
        selectText(AdvComboBox3, h.settlement);
        payment().setPaid(h.yfje);
        showPayment();
    }
    OpenPJ();
    if (o.page == TF_OpenTempSheet::HeldPage) m_heldId = o.id;
    else m_orderId = o.id;
    AdvEdit9->setFocus();
}

void TDocFormBase::ImportClick() { importExcel(); }

void TDocFormBase::importExcel()
{
    if (lines()->rowCount() > 0 && !Msg::question(m_setup.importQuestion)) return;
    TF_Excel_IN::importLines(this, m_setup.heldKind, m_number);
    OpenPJ();
}

void TDocFormBase::ExportClick()
{
    if (lines()->rowCount() == 0) return;
    GridIO::Export(*DBGridEh1, this);
}

void TDocFormBase::PrintClick()
{
    if (lines()->rowCount() == 0) return;
    PrintDocument(false);
}

QMap<QString, QString> TDocFormBase::printVariables() { return headerVariables(); }

QMap<QString, QString> TDocFormBase::headerVariables() const
{
    QMap<QString, QString> v;
    v.insert(m_setup.supplier ? QStringLiteral("供货商") : QStringLiteral("客户"), AdvEdit1->text());
    v.insert(QStringLiteral("联系人"), AdvEdit3->text());
    v.insert(QStringLiteral("联系电话"), AdvEdit2->text());
    v.insert(QStringLiteral("联系地址"), AddressEdit->text());
    v.insert(QStringLiteral("日期"), m_date.toString(QStringLiteral("yyyy-MM-dd")));
    v.insert(QStringLiteral("单号"), m_number);
    v.insert(QStringLiteral("经办人"), AdvComboBox2->currentText());
    v.insert(QStringLiteral("发票号"), AdvEdit7->text());
    v.insert(QStringLiteral("备注"), AdvEdit12->text());
    v.insert(QStringLiteral("结算方式"), AdvComboBox3->currentText());
    v.insert(QStringLiteral("操作员"), Globals::CurrentUserName);
    return v;
}

QString TDocFormBase::balanceText(Currency b) const
{
    return b > Currency() ? balanceCaption(b) + b.format(2) : balanceCaption(Currency(-1)) + (-b).format(2);
}

void TDocFormBase::PrintDocument(bool direct)
{
    Report::Template t;
    QString error;
    if (!Report::LoadReport(m_setup.templateName, &t, &error)) {
        Msg::error(error);
        return;
    }
    Report::ReportData d;
    Report::DataSet set;
    set.columns = {kPid, QStringLiteral("P_Name"), QStringLiteral("dj"), QStringLiteral("sl"), QStringLiteral("dzl"),
                     QStringLiteral("zje"), QStringLiteral("P_Unit"), QStringLiteral("T_P_Unit"), QStringLiteral("T_P_Tm"),
                     QStringLiteral("P_Type"), QStringLiteral("P_Brand"), QStringLiteral("bz"), QStringLiteral("Useful_Life")};
    const int dec = SysParams::moneyDecimals();
    for (int r = 0; r < lines()->rowCount(); ++r) {
        const DocLines::Line &l = lines()->line(r);
        set.rows << QStringList{l.goods, l.name, l.dj.format(dec), l.sl.format(3), l.dzl.format(3), l.amount().format(dec),
                                  l.mainUnit, l.unit, l.barcode,
                                  lines()->data(lines()->index(r, DocLinesModel::Spec)).toString(),
                                  lines()->data(lines()->index(r, DocLinesModel::Model)).toString(), l.bz, l.usefulLife};
    }
    d.datasets.insert(QStringLiteral("lines"), set);
    FormGuard::run(this, [&] { Report::setCompanyBlock(d, Report::ReadCompany()); });
    const auto vars = printVariables();
    for (auto it = vars.cbegin(); it != vars.cend(); ++it) d.setVariable(it.key(), it.value());
    DocumentPrinter printer(this);
    printer.setDirect(direct);
    // the direct print follows a save: a missing printer must not read as a failed save
    if (direct) printer.setSaved(m_number);
    printer.Output(t, d);
}

void TDocFormBase::AddHandlerClick()
{
    TF_Set_PersonnelAdd dlg(this);
    dlg.setContinueBoxAvailable(false);
    if (Modal::exec(&dlg) != QDialog::Accepted) return;
    const QString name = dlg.AdvEdit2->text().trimmed();
    if (name.isEmpty()) return;
    if (AdvComboBox2->findText(name) < 0) AdvComboBox2->addItem(name);
    selectText(AdvComboBox2, name);
}

void TDocFormBase::AddSettlementClick()
{
    TF_Set_SettlementAdd dlg(this);
    dlg.FormMode = 1;
    if (Modal::exec(&dlg) != QDialog::Accepted) return;
    const QString name = dlg.SavedName();
    if (name.isEmpty()) return;
    if (AdvComboBox3->findText(name) < 0) AdvComboBox3->addItem(name);
    selectText(AdvComboBox3, name);
}

// ---- saving

QString TDocFormBase::requiredMissing(QWidget **field)
{
    if (lines()->rowCount() == 0) {
        *field = DBGridEh1->view();
        return QStringLiteral("请选择商品信息！");
    }
    // quantities and prices the posting would refuse
    for (int r = 0; r < lines()->rowCount(); ++r) {
        const DocLines::Line &l = lines()->line(r);
        QString why;
        if (l.sl <= Currency()) why = EngineError::text(EngineError::Code::QuantityNotPositive);
        else if (l.dj < Currency()) why = EngineError::text(EngineError::Code::NegativePrice);
        else if (l.dzl < Currency()) why = EngineError::text(EngineError::Code::NegativeRate);
        if (!why.isEmpty()) {
            DBGridEh1->setCurrentRow(r);
            *field = DBGridEh1->view();
            return why;
        }
    }
    if (m_partnerId.isEmpty()) {
        *field = AdvEdit1;
        return m_setup.supplier ? QStringLiteral("请选择供货商！") : QStringLiteral("请选择客户！");
    }
    if (AdvComboBox1->currentText().isEmpty()) {
        *field = AdvComboBox1;
        return QStringLiteral("请选择出货仓库！");
    }
    if (AdvComboBox2->currentText().isEmpty()) {
        *field = AdvComboBox2;
        return QStringLiteral("请选择经办人！");
    }
    if (AdvComboBox3->currentText().isEmpty()) {
        *field = AdvComboBox3;
        return QStringLiteral("请选择付款方式！");
    }
    return {};
}

bool TDocFormBase::checkDebt()
{
    if (payment().debt() >= Currency()) return true;
    return Msg::question(QStringLiteral("欠款金额为负数，系统将自动保存成预付款，是否确定继续?"));
}

void TDocFormBase::SaveClick() { Save(); }

namespace {
const QString kCostsRead = QStringLiteral("costs");

// Forgets the save's reads when the save ends, however it ends.
struct ForgetReads {
    std::optional<DMx::KeptBatch> &reads;
    ~ForgetReads() { reads.reset(); }
};
} // namespace

bool TDocFormBase::Save()
{
    // The grid is the lines' one writer, so its lines are the document's: no re-read.
    const bool filled = DocSaveFlow::check([this] {
        DocSaveFlow::Missing m;
        m.text = requiredMissing(&m.field);
        return m;
    });
    if (!filled) return false;
    if (!checkDebt()) return false;
    // the document carries the partner's current name
    if (!FormGuard::run(this, [&] {
            const QString name = m_header->currentName();
            if (!name.isEmpty()) AdvEdit1->setText(name);
        }))
        return false;
    const TF_Hint::Setup hs{payment().due(), payment().paid(), payment().discount(), payment().prepayUsed(), payment().debt(), canPost(),
                            m_setup.payment.deduction, m_setup.promptCaptions};
    const auto choice = TF_Hint::ask(hs, this);
    if (!choice) return false;
    {
        IniFile ini = SettingsFiles::sysSetup();
        ini.WriteString(m_setup.formName, m_setup.supplier ? QStringLiteral("GHS") : QStringLiteral("KH"), m_partnerId);
    }
    if (*choice == TF_Hint::Choice::Hold || !canPost()) return SaveTemp();
    return SavePost();
}

void TDocFormBase::addQuestionReads(DMx::KeptBatch &b, const QString &warehouse)
{
    b.add(kCostsRead, WorkTables::linesNeedingCostRead(m_number, warehouse, false));
}

bool TDocFormBase::questionsRideOnPosting() const { return false; }

const DMx::KeptBatch &TDocFormBase::saveReads(const QString &warehouse)
{
    if (!m_saveReads) {
        m_saveReads.emplace();
        addQuestionReads(*m_saveReads, warehouse);
    }
    if (!m_saveReads->isOpen()) m_saveReads->open();
    return *m_saveReads;
}

void TDocFormBase::fillHeld(WorkTables::HeldHead &) {}

bool TDocFormBase::SaveTemp()
{
    DocSaveFlow::Steps steps;
    steps.save = [this] {
        WorkTables::HeldHead h;
        h.kind = m_setup.heldKind;
        h.warehouse = AdvComboBox1->currentText();
        h.partnerId = m_partnerId;
        h.partnerName = AdvEdit1->text();
        h.date = m_date.toString(QStringLiteral("yyyy-MM-dd"));
        h.invoiceNo = AdvEdit7->text();
        h.handler = AdvComboBox2->currentText();
        h.chainId = Globals::CurrentChainId;
        h.settlement = AdvComboBox3->currentText();
        h.note = AdvEdit12->text();
        fillHeld(h);
        return WorkTables::hold(m_number, h, m_heldId, m_orderId, QDateTime(m_date, QTime::currentTime()));
    };
    guardSave(steps);
    steps.after = [](const QString &held) { TF_Hint::tellHeld(held); };
    steps.next = [this] { NextSheet(); };
    return DocSaveFlow::run(steps);
}

Posting::Document TDocFormBase::document()
{
    Posting::Document d;
    d.number = m_number;
    d.date = m_date;
    d.warehouse = AdvComboBox1->currentText();
    d.partnerId = m_partnerId;
    d.partnerName = AdvEdit1->text();
    d.settlement = AdvComboBox3->currentText();
    d.operatorName = Globals::CurrentUserName;
    d.operatorCode = Globals::CurrentUserId;
    d.handler = AdvComboBox2->currentText();
    d.invoiceNo = AdvEdit7->text();
    d.remark = AdvEdit12->text();
    d.chainId = Globals::CurrentChainId;
    m_strip->fillAmounts(d);
    d.allowNegative = Globals::SysFkc;
    d.heldId = m_heldId;
    d.orderId = m_orderId;
    d.sourceId = m_sourceId;
    return d;
}

void TDocFormBase::fillDocument(Posting::Document &) {}

bool TDocFormBase::askCosts(Posting::Document &d, bool proposeBasePrice)
{
    QMap<QString, Currency> costs;
    if (!TF_Cbj::askAll(WorkTables::linesNeedingCost(saveReads(d.warehouse).rows(kCostsRead)), proposeBasePrice, costs,
                        this))
        return false;
    d.typedCosts = costs;
    return true;
}

bool TDocFormBase::askBeforePost(Posting::Document &d) { return askCosts(d, m_setup.side == DocLines::Side::Purchase); }

void TDocFormBase::afterPosted(const QString &) {}

bool TDocFormBase::SavePost()
{
    const ForgetReads forget{m_saveReads};
    Posting::Document d = document();
    fillDocument(d);
    m_saveReads.emplace();
    addQuestionReads(*m_saveReads, d.warehouse);
    const bool riding = questionsRideOnPosting();
    bool posting = false;
    DocSaveFlow::Steps steps;
    if (!riding) steps.ask = [this, &d] { return askBeforePost(d); };
    steps.save = [this, &d, &posting, riding]() -> std::optional<QString> {
        posting = true;
        if (riding) {
            // The questions ride on the posting: it goes ahead only when none of their
            // reads has rows, so a save without a question is one round trip. Otherwise
            // it writes nothing; the questions are read and asked (none waits while a
            // transaction holds locks) and the document posts as answered.
            d.goAheadIf = m_saveReads->emptyCondition();
            m_lastPosted = postDocument(d);
            if (!m_lastPosted.isEmpty()) return m_lastPosted;
            posting = false;
            if (!askBeforePost(d)) return std::nullopt;
            d.goAheadIf = {};
            posting = true;
        }
        m_lastPosted = postDocument(d);
        return m_lastPosted;
    };
    guardSave(steps);
    steps.failed = [this, &posting] {
        if (posting) OpenPJ();
    };
    // whether to print is read before the posting removes the lines
    if (CheckBox2->isChecked())
        steps.print = [this](const QString &posted) {
            // the printout shows the posted number; the form's own number stays
            const QString shown = m_number;
            m_number = posted;
            AdvEdit6->setText(posted);
            struct Back {
                QString &number;
                QString kept;
                ~Back() { number = kept; }
            } back{m_number, shown};
            PrintDocument(true);
        };
    steps.after = [this](const QString &posted) { afterPosted(posted); };
    steps.next = [this] { NextSheet(); };
    return DocSaveFlow::run(steps);
}

void TDocFormBase::guardSave(DocSaveFlow::Steps &steps)
{
    using EngineError::fieldName, EngineError::Field;
    steps.form = this;
    steps.shown = {.errorCaption = QStringLiteral("保存失败"),
                   .focus = {{fieldName(Field::Warehouse), AdvComboBox1},
                             {fieldName(Field::Quantity), DBGridEh1},
                             {fieldName(Field::Price), DBGridEh1}},
                   .refusalCaption = QStringLiteral("保存失败")};
}

void TDocFormBase::refuseOnLines(const QString &text, const QString &field, const QString &goods, const QString &caption)
{
    m_grid->refuse(text, field, goods, caption);
}

// ---- keys and closing

void TDocFormBase::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() != Qt::NoModifier && e->modifiers() != Qt::KeypadModifier) {
        TKvForm::FormKeyDown(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_F2: AdvEdit16->setFocus(); AdvEdit16->selectAll(); break;
    case Qt::Key_F4: OpenClick(); break;
    case Qt::Key_F5: SaveClick(); break;
    case Qt::Key_F8: AddClick(); break;
    case Qt::Key_F9: ChangeClick(); break;
    case Qt::Key_F10: DeleteClick(); break;
    default: TKvForm::FormKeyDown(e); return;
    }
    e->accept();
}

bool TDocFormBase::eventFilter(QObject *o, QEvent *e)
{
    if (o == AdvEdit1) {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
                choosePartner();
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            choosePartner();
            return true;
        }
    } else if (o == AdvEdit16 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            BarcodeEnter();
            return true;
        }
    }
    return TKvForm::eventFilter(o, e);
}

bool TDocFormBase::FormCloseQuery()
{
    if (lines()->rowCount() == 0) return true;
    if (!Msg::question(m_setup.closeQuestion)) return false;
    FormGuard::run(this, [&] { WorkTables::newDocument(m_number); });
    return true;
}

void TDocFormBase::FormClose()
{
    m_grid->saveLayout();
    DocNumbers::shownNumbers().remove(m_number);
}

bool TDocFormBase::loadOrderInto(const QString &orderId, int orderKind, bool withRates)
{
    const auto head = WorkTables::heldHeader(orderId);
    if (!head || head->kind != orderKind) {
        Msg::information(EngineError::text(EngineError::Code::HeldClosed));
        return false;
    }
    if (!FormGuard::run(this, [&] {
            WorkTables::prepareOpen(WorkTables::Source::Order, orderId, Globals::CurrentUserName);
            WorkTables::takeOverOrder(Globals::CurrentUserName, number(), orderId, withRates);
        }, {.errorCaption = QStringLiteral("打开单据失败")}))
        return false;
    SelectPartner(head->partnerId);
    selectText(AdvComboBox1, head->warehouse);
    selectText(AdvComboBox2, head->handler);
    selectText(AdvComboBox3, head->settlement);
    AdvEdit12->setText(head->note);
    payment().setPaid(head->yfje);
    OpenPJ();
    setOrderId(orderId);
    return true;
}
