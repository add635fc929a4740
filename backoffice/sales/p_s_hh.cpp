#include "backoffice/sales/p_s_hh.h"
#include "core/base/engineerror.h"
#include "core/base/refusal.h"
#include "core/formkit/formguard.h"
#include "backoffice/documents/worklinesgrid.h"
#include "core/lines/doclinesmodel.h"
#include "backoffice/masterdata/engine/settlements.h"
#include "core/formkit/gridstack.h"
#include "core/formkit/listboxes.h"
#include "backoffice/masterdata/engine/staff.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/masterdata/p_selectkh.h"
#include "backoffice/documents/p_selectprice.h"
#include "backoffice/documents/p_selectspck.h"
#include "backoffice/masterdata/p_set_personneladd.h"
#include "backoffice/masterdata/p_set_settlement.h"
#include "backoffice/documents/p_sl.h"
#include "backoffice/sales/engine/salessave.h"
#include "core/admin/rights.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/columnlength.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_settitle.h"
#include "core/posting/customerprice.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QApplication>
#include <QGridLayout>
#include <QScrollArea>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_S_HH)

namespace {
const QString FormName = QStringLiteral("F_S_HH");

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit *readOnlyEdit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

TMoneyEdit *moneyEdit(const char *name, QWidget *parent, bool readOnly)
{
    auto *e = new TMoneyEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setValue(Currency());
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

QToolButton *plusButton(const char *name, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("+"));
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Selects `text` when the list holds it, else leaves the list without a selection.
void selectText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(text.isEmpty() ? -1 : box->findText(text));
}

// The refusal of a typed line value, empty when accepted: quantities must be above 0
// (the sign of a stored quantity tells the lists apart), prices and rates not below 0.
QString entryRefusal(const QString &field, Currency value)
{
    if (field == QLatin1String("sl") && value <= Currency()) return QStringLiteral("数量必须大于0！");
    if (field == QLatin1String("dj") && value < Currency()) return QStringLiteral("单价不能小于0！");
    if (field == QLatin1String("dzl") && value < Currency()) return QStringLiteral("折扣率不能小于0！");
    return {};
}
} // namespace

TF_S_HH::TF_S_HH(QWidget *parent) : TKvForm(parent)
{
    setObjectName(FormName);
    setCaption(QStringLiteral("销售换货"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(4);

    // Header: customer, contact data, balance, number and date.
    auto *head = new QGridLayout;
    head->setHorizontalSpacing(4);
    head->setVerticalSpacing(3);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setToolTip(QStringLiteral("回车、空格或双击选择客户"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("查找客户"));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    AdvEdit3 = readOnlyEdit("AdvEdit3", this);
    AdvEdit2 = readOnlyEdit("AdvEdit2", this);
    AdvEdit4 = readOnlyEdit("AdvEdit4", this);
    AdvEdit4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AdvEdit17 = readOnlyEdit("AdvEdit17", this);
    AdvEdit6 = readOnlyEdit("AdvEdit6", this);
    BalanceLabel = caption(QStringLiteral("客户欠款："), this);
    DateTimePicker2 = new QDateEdit(this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker2->setCalendarPopup(true);
    auto *customer = new QHBoxLayout;
    customer->setSpacing(2);
    customer->addWidget(AdvEdit1, 1);
    customer->addWidget(SpeedButton1);
    head->addWidget(caption(QStringLiteral("客户名称："), this), 0, 0);
    head->addLayout(customer, 0, 1);
    head->addWidget(caption(QStringLiteral("联系人："), this), 0, 2);
    head->addWidget(AdvEdit3, 0, 3);
    head->addWidget(caption(QStringLiteral("联系电话："), this), 0, 4);
    head->addWidget(AdvEdit2, 0, 5);
    head->addWidget(caption(QStringLiteral("单号："), this), 0, 6);
    head->addWidget(AdvEdit6, 0, 7);
    head->addWidget(caption(QStringLiteral("联系地址："), this), 1, 0);
    head->addWidget(AdvEdit17, 1, 1, 1, 3);
    head->addWidget(BalanceLabel, 1, 4);
    head->addWidget(AdvEdit4, 1, 5);
    head->addWidget(caption(QStringLiteral("日期："), this), 1, 6);
    head->addWidget(DateTimePicker2, 1, 7);
    head->setColumnStretch(1, 3);
    head->setColumnStretch(3, 2);
    m_header = new DocHeader({false, 2}, {AdvEdit1, AdvEdit3, AdvEdit2, AdvEdit17, BalanceLabel, AdvEdit4}, this);
    head->setColumnStretch(5, 2);
    head->setColumnStretch(7, 2);
    lay->addLayout(head);

    GroupBox1 = buildList(List::Returned);
    GroupBox2 = buildList(List::GivenOut);
    // each list keeps five rows; on a low screen the two scroll
    lay->addWidget(GridStack::stack({GroupBox1, GroupBox2}), 1);

    // Totals and payment.
    auto *pay = new QGridLayout;
    pay->setHorizontalSpacing(4);
    pay->setVerticalSpacing(3);
    AdvEdit14 = moneyEdit("AdvEdit14", this, true);
    AdvEdit15 = moneyEdit("AdvEdit15", this, true);
    AdvEdit8 = moneyEdit("AdvEdit8", this, true);
    AdvEdit8->setVisible(false);
    PaidLabel = caption(QStringLiteral("实收金额："), this);
    AdvEdit9 = moneyEdit("AdvEdit9", this, false);
    AdvEdit10 = moneyEdit("AdvEdit10", this, false);
    AdvEdit11 = moneyEdit("AdvEdit11", this, true);
    CheckBox3 = new QCheckBox(QStringLiteral("扣除预付款："), this);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    AdvEdit13 = moneyEdit("AdvEdit13", this, true);
    // The prepayment is offered, never ticked on loading; it covers what is left after
    // the paid amount; the refund direction deducts nothing. A field keeps its text
    // while it shows what the rules hold.
    m_strip = new DocPaymentStrip({PaymentRules::Options{true, false, true}, true},
                                  {AdvEdit8, AdvEdit9, AdvEdit10, AdvEdit11, CheckBox3, AdvEdit13}, this);
    connect(m_strip, &DocPaymentStrip::shown, this, [this] {
        AdvEdit14->setValue(m_returned);
        AdvEdit15->setValue(m_givenOut);
        PaidLabel->setText(m_strip->rules().refund() ? QStringLiteral("实退金额：") : QStringLiteral("实收金额："));
    });
    connect(m_strip, &DocPaymentStrip::deductChanged, this, [this] {
        AdvEdit9->setFocus();
        AdvEdit9->selectAll();
    });
    // three rows of four: every amount keeps a readable width on a narrow screen
    pay->addWidget(caption(QStringLiteral("退回总额："), this), 0, 0);
    pay->addWidget(AdvEdit14, 0, 1);
    pay->addWidget(caption(QStringLiteral("换出总额："), this), 0, 2);
    pay->addWidget(AdvEdit15, 0, 3);
    pay->addWidget(PaidLabel, 0, 4);
    pay->addWidget(AdvEdit9, 0, 5);
    pay->addWidget(caption(QStringLiteral("优惠金额："), this), 0, 6);
    pay->addWidget(AdvEdit10, 0, 7);
    pay->addWidget(caption(QStringLiteral("欠款金额："), this), 1, 0);
    pay->addWidget(AdvEdit11, 1, 1);
    pay->addWidget(CheckBox3, 1, 2);
    pay->addWidget(AdvEdit13, 1, 3);

    AdvComboBox3 = new QComboBox(this);
    AdvComboBox3->setObjectName(QStringLiteral("AdvComboBox3"));
    SpeedButton2 = plusButton("SpeedButton2", QStringLiteral("添加员工"), this);
    AdvComboBox4 = new QComboBox(this);
    AdvComboBox4->setObjectName(QStringLiteral("AdvComboBox4"));
    SpeedButton3 = plusButton("SpeedButton3", QStringLiteral("添加付款方式"), this);
    CheckBox5 = new QCheckBox(QStringLiteral("还款日期"), this);
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setEnabled(false);
    AdvEdit12 = new QLineEdit(this);
    AdvEdit12->setObjectName(QStringLiteral("AdvEdit12"));
    ColumnLength::limit(AdvEdit12, QStringLiteral("PJ_CK"), QStringLiteral("bz"));
    AdvComboBox3->setMinimumWidth(110);
    AdvComboBox4->setMinimumWidth(110);
    DateTimePicker1->setMinimumWidth(115);
    auto *handler = new QHBoxLayout;
    handler->setSpacing(2);
    handler->addWidget(AdvComboBox3, 1);
    handler->addWidget(SpeedButton2);
    auto *method = new QHBoxLayout;
    method->setSpacing(2);
    method->addWidget(AdvComboBox4, 1);
    method->addWidget(SpeedButton3);
    pay->addWidget(caption(QStringLiteral("经办人："), this), 1, 4);
    pay->addLayout(handler, 1, 5);
    pay->addWidget(caption(QStringLiteral("付款方式："), this), 1, 6);
    pay->addLayout(method, 1, 7);
    pay->addWidget(CheckBox5, 2, 0, Qt::AlignRight);
    pay->addWidget(DateTimePicker1, 2, 1);
    pay->addWidget(caption(QStringLiteral("备注："), this), 2, 2);
    pay->addWidget(AdvEdit12, 2, 3, 1, 5);
    for (int c : {1, 3, 5, 7}) pay->setColumnStretch(c, 1);
    lay->addLayout(pay);

    // Bottom row.
    auto *bottom = new QHBoxLayout;
    CheckBox2 = new QCheckBox(QStringLiteral("保存后打印单据"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Button3 = new QPushButton(QStringLiteral("打印"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button1 = new QPushButton(QStringLiteral("保存(F5)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button3, Button1, Button2}) b->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(CheckBox2);
    bottom->addStretch(1);
    bottom->addWidget(Button3);
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    lay->addLayout(bottom);

    // Opening: remembered print box, the lists, the default customer, the remembered
    // choices, today's number and the stored lines.
    FormSettings::remember(CheckBox2, true);
    AdvComboBox1->addItems(Globals::UserWareList);
    AdvComboBox2->addItems(Globals::UserWareList);
    FormGuard::run(this, [&] {
        AdvComboBox3->addItems(Staff::ActiveNames());
        AdvComboBox4->addItems(Settlements::Names());
    });
    // the lists follow warehouses, staff and accounts added while the form is open
    for (QComboBox *c : {AdvComboBox1, AdvComboBox2})
        ListBoxes::follow(c, ListChanges::List::Warehouses, [] { return Globals::UserWareList; });
    ListBoxes::follow(AdvComboBox3, ListChanges::List::Handlers, [] { return Staff::ActiveNames(); });
    ListBoxes::follow(AdvComboBox4, ListChanges::List::PaymentMethods, [] { return Settlements::Names(); });
    SelectKH();
    for (QComboBox *c : {AdvComboBox1, AdvComboBox2, AdvComboBox3, AdvComboBox4}) {
        c->setCurrentIndex(-1);
        FormSettings::restore(c);
        connect(c, &QComboBox::currentTextChanged, this, [c] { FormSettings::save(c); });
    }
    m_date = QDate::currentDate();
    DateTimePicker2->setDate(m_date);
    DateTimePicker1->setDate(m_date.addMonths(1));
    m_number = GetHHid();
    AdvEdit6->setText(m_number);
    OpenPJ();
    if (!mayChangePrices())
        for (DocLinesGrid *l : {m_returnedLines, m_givenOutLines}) l->lockPrices();

    // Customer box: Enter, Space or a double click opens the picker.
    AdvEdit1->installEventFilter(this);
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_S_HH::ChooseCustomer);
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, &TF_S_HH::dateChanged);
    connect(CheckBox5, &QCheckBox::toggled, DateTimePicker1, &QWidget::setEnabled);
    connect(SpeedButton2, &QToolButton::clicked, this, [this] {
        TF_Set_PersonnelAdd d(this);
        d.setBranchListVisible(false);
        if (Modal::exec(&d) != QDialog::Accepted) return;
        const QString name = d.AdvEdit2->text().trimmed();
        if (AdvComboBox3->findText(name) < 0) AdvComboBox3->addItem(name);
        selectText(AdvComboBox3, name);
    });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] {
        TF_Set_SettlementAdd d(this);
        d.FormMode = 1;
        if (Modal::exec(&d) != QDialog::Accepted) return;
        const QString name = d.SavedName();
        if (AdvComboBox4->findText(name) < 0) AdvComboBox4->addItem(name);
        selectText(AdvComboBox4, name);
    });
    connect(Button1, &QPushButton::clicked, this, &TF_S_HH::SaveClick);
    connect(Button2, &QPushButton::clicked, this, &TKvForm::closeForm);
    connect(Button3, &QPushButton::clicked, this, &TF_S_HH::PrintClick);

    // Enter moves on; in the paid amount to the discount, in the discount to the handler.
    EnterMovesOn *enter = EnterMovesOn::install(this);
    enter->setAction(AdvEdit9, [this] { AdvEdit10->setFocus(); AdvEdit10->selectAll(); });
    enter->setAction(AdvEdit10, [this] { AdvComboBox3->setFocus(); });
    enter->setAction(AdvEdit16, [this] { ScanBarcode(List::Returned); });
    enter->setAction(AdvEdit7, [this] { ScanBarcode(List::GivenOut); });
    enter->setAction(AdvEdit1, [this] { ChooseCustomer(); });
}

QGroupBox *TF_S_HH::buildList(List list)
{
    const bool back = list == List::Returned;
    auto *box = new QGroupBox(back ? QStringLiteral("选择要退回的商品") : QStringLiteral("选择要换出的商品"), this);
    box->setObjectName(back ? QStringLiteral("GroupBox1") : QStringLiteral("GroupBox2"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    auto *row = new QHBoxLayout;
    auto *ware = new QComboBox(box);
    ware->setObjectName(back ? QStringLiteral("AdvComboBox1") : QStringLiteral("AdvComboBox2"));
    ware->setMinimumWidth(120);
    auto *code = new QLineEdit(box);
    code->setObjectName(back ? QStringLiteral("AdvEdit16") : QStringLiteral("AdvEdit7"));
    code->setPlaceholderText(QStringLiteral("可以快速使用条码输入"));
    code->setToolTip(QStringLiteral("可以快速使用条码输入"));
    QPushButton *add = new QPushButton(QStringLiteral("添加商品"), box);
    QPushButton *change = new QPushButton(QStringLiteral("修改商品"), box);
    QPushButton *remove = new QPushButton(QStringLiteral("删除商品"), box);
    add->setObjectName(back ? QStringLiteral("BitBtn1") : QStringLiteral("BitBtn4"));
    change->setObjectName(back ? QStringLiteral("BitBtn2") : QStringLiteral("BitBtn5"));
    remove->setObjectName(back ? QStringLiteral("BitBtn3") : QStringLiteral("BitBtn6"));
    for (QPushButton *b : {add, change, remove}) b->setFocusPolicy(Qt::NoFocus);
    add->setToolTip(QStringLiteral("快捷键F8"));
    change->setToolTip(QStringLiteral("快捷键F9"));
    remove->setToolTip(QStringLiteral("快捷键F10"));
    row->addWidget(new QLabel(back ? QStringLiteral("退回仓库：") : QStringLiteral("换出仓库："), box));
    row->addWidget(ware);
    row->addWidget(new QLabel(back ? QStringLiteral("条码(F2)：") : QStringLiteral("条码(F3)："), box));
    row->addWidget(code, 1);
    row->addWidget(add);
    row->addWidget(change);
    row->addWidget(remove);
    v->addLayout(row);

    DocLinesGrid::Setup setup;
    setup.name = back ? QStringLiteral("DBGridEh1") : QStringLiteral("DBGridEh2");
    setup.negated = back;
    // a typed value is refused when entryRefusal says so; prices and rates are
    // locked in the columns without the right to change them
    setup.rule = [](DocLines::Line &line, const QString &field, const QVariant &typed) {
        DocLinesGrid::Edit e;
        if (field == QLatin1String("bz")) {
            line.bz = typed.toString();
            return e;
        }
        const Currency value = typed.value<Currency>().rounded(4);
        e.refusal = entryRefusal(field, value);
        if (field == QLatin1String("dj")) line.dj = value;
        else if (field == QLatin1String("sl")) line.sl = value;
        else if (field == QLatin1String("dzl")) line.dzl = value;
        else e.write = false;
        return e;
    };
    setup.columns = {{QStringLiteral("P_ID"), QStringLiteral("商品编码"), KvGridColumn::Text, 90},
                   {QStringLiteral("P_Name"), QStringLiteral("商品名称"), KvGridColumn::Text, 150},
                   {QStringLiteral("T_P_Tm"), QStringLiteral("条码"), KvGridColumn::Text, 110},
                   {QStringLiteral("T_P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 45},
                   {QStringLiteral("P_Type"), QStringLiteral("规格"), KvGridColumn::Text, 70},
                   {QStringLiteral("P_Brand"), QStringLiteral("型号"), KvGridColumn::Text, 70},
                   KvGridColumn(QStringLiteral("dj"), QStringLiteral("单价"), KvGridColumn::Money, 75).withEditable(),
                   KvGridColumn(QStringLiteral("sl"), QStringLiteral("数量"), KvGridColumn::Quantity, 70).withEditable().withSum(),
                   KvGridColumn(QStringLiteral("dzl"), QStringLiteral("折扣率"), KvGridColumn::Quantity, 60).withEditable(),
                   KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money, 85).withSum(),
                   KvGridColumn(QStringLiteral("bz"), QStringLiteral("备注"), KvGridColumn::Text, 100)
                       .withEditable()
                       .withMaxLength(ColumnLength::smallest(DocLines::noteColumns())),
                   KvGridColumn(QStringLiteral("Auto_ID"), QString(), KvGridColumn::Integer).hidden()};
    // typing into an editable cell opens its editor (F2 belongs to the form); a double
    // click on the price opens the price list, elsewhere it changes the line, and so
    // does Alt+Down on the price (the cell's "..." button); Delete removes the line
    setup.typing = QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked;
    setup.choice = [this, list](const QString &field) {
        if (field != QLatin1String("dj")) return false;
        PriceList(list);
        return true;
    };
    setup.altDownChoice = true;
    setup.change = [this, list] { ModifyLine(list); };
    setup.remove = [this, list] { DeleteLine(list); };
    setup.layout = FormName;
    auto *part = newWorkLinesGrid(setup, box);
    TKvGrid *g = part->grid();
    connect(part, &DocLinesGrid::linesChanged, this, &TF_S_HH::totalsChanged);
    g->setFooterVisible(true);
    v->addWidget(g, 1);

    // The grid's menu acts on its own list.
    auto *menu = new QMenu(g);
    menu->addAction(QStringLiteral("设置显示列"), this, [g] { GridServices::SeTtitle(g, g); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("添加商品"), this, [this, list] { AddGoods(list); });
    menu->addAction(QStringLiteral("修改商品"), this, [this, list] { ModifyLine(list); });
    menu->addAction(QStringLiteral("删除商品"), this, [this, list] { DeleteLine(list); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("保    存"), this, [this] { SaveClick(); });
    g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g->view(), &QWidget::customContextMenuRequested, menu,
            [g, menu](const QPoint &p) { menu->popup(g->view()->viewport()->mapToGlobal(p)); });

    connect(add, &QPushButton::clicked, this, [this, list] { AddGoods(list); });
    connect(change, &QPushButton::clicked, this, [this, list] { ModifyLine(list); });
    connect(remove, &QPushButton::clicked, this, [this, list] { DeleteLine(list); });

    if (back) {
        AdvComboBox1 = ware, AdvEdit16 = code, BitBtn1 = add, BitBtn2 = change, BitBtn3 = remove, DBGridEh1 = g;
        m_returnedLines = part;
    } else {
        AdvComboBox2 = ware, AdvEdit7 = code, BitBtn4 = add, BitBtn5 = change, BitBtn6 = remove, DBGridEh2 = g;
        m_givenOutLines = part;
    }
    return box;
}

bool TF_S_HH::mayChangePrices() const { return Rights::Granted(Rights::Sale, 14); }

bool TF_S_HH::hasLines() const { return DBGridEh1->model()->rowCount() > 0 || DBGridEh2->model()->rowCount() > 0; }

void TF_S_HH::SelectKH(const QString &customerId)
{
    const std::optional<PartnerRow> row = m_header->load(customerId);
    m_customerId = m_header->partnerId();
    m_address = row ? row->address : QString();
    if (row && !row->salesman.isEmpty()) selectText(AdvComboBox3, row->salesman);
    m_balance = row ? row->balance : Currency();
    m_strip->rules().loadPartner(row ? std::optional<Currency>(row->balance) : std::nullopt);
    showPayment();
}

void TF_S_HH::ChooseCustomer()
{
    const auto c = TF_SelectKh::choose(this);
    if (!c) return;
    SelectKH(c->id);
    AdvComboBox1->setFocus();
}

QString TF_S_HH::GetHHid() const
{
    return SalesSave::NextNumber(SalesSave::Sheet::Exchange, DateTimePicker2->date(), Globals::CurrentUserName,
                                 Globals::CurrentUserId);
}

void TF_S_HH::OpenPJ()
{
    // The given-out list first, then the returned list (shown with positive quantities).
    for (List list : {List::GivenOut, List::Returned}) {
        DocLinesGrid *l = lines(list);
        const int row = l->currentRow();
        const int keep = row >= 0 ? l->model()->line(row).autoId : 0;
        if (list == List::Returned)
            l->load(m_number, keep, [](const DocLines::Line &x) { return x.sl < Currency(); });
        else
            l->load(m_number, keep, [](const DocLines::Line &x) { return x.sl >= Currency(); });
    }
}

void TF_S_HH::totalsChanged()
{
    m_returned = -m_returnedLines->model()->totals().amount;
    m_givenOut = m_givenOutLines->model()->totals().amount;
    // G < T: the shop pays the difference back
    PaymentRules &pay = m_strip->rules();
    pay.setRefund(m_givenOut < m_returned);
    pay.setDue((m_givenOut - m_returned).abs());
    showPayment();
}

void TF_S_HH::showPayment() { m_strip->show(); }

void TF_S_HH::dateChanged()
{
    // The number follows the date; the lines move with it. A failure keeps the number.
    try {
        m_number = SalesSave::Renumber(SalesSave::Sheet::Exchange, m_number, DateTimePicker2->date(),
                                       Globals::CurrentUserName, Globals::CurrentUserId);
        AdvEdit6->setText(m_number);
        m_date = DateTimePicker2->date();
        OpenPJ();
    } catch (const std::exception &) {
    }
}

void TF_S_HH::NextSheet()
{
    QSignalBlocker block(DateTimePicker2);
    m_date = QDate::currentDate();
    DateTimePicker2->setDate(m_date);
    DateTimePicker1->setDate(m_date.addMonths(1));
    CheckBox5->setChecked(false);
    WorkTables::newDocument(m_number);
    m_number = GetHHid();
    AdvEdit6->setText(m_number);
    AdvEdit7->clear();
    AdvEdit12->clear();
    AdvEdit16->clear();
    m_strip->rules().setDiscount(Currency());
    OpenPJ();
    SelectKH();
}

void TF_S_HH::AddGoods(List list)
{
    const bool back = list == List::Returned;
    if (!back && AdvComboBox2->currentText().isEmpty()) {
        Msg::information(QStringLiteral("请先选择仓库！"));
        AdvComboBox2->setFocus();
        return;
    }
    TF_SelectSPck p(this);
    if (back) {
        // return mode: every goods in use, no stock figures
        const int stock = p.DBGridEh1->model()->columnOf(QStringLiteral("Part_SL"));
        if (stock >= 0) p.DBGridEh1->setColumnVisible(stock, false);
        p.Tag = 10;
    } else {
        p.setWindowTitle(QStringLiteral("选择商品 当前仓库(%1)").arg(AdvComboBox2->currentText()));
        p.WareName = AdvComboBox2->currentText();
    }
    if (!AdvEdit1->text().isEmpty()) p.setWindowTitle(p.windowTitle() + QStringLiteral(" 客户：") + AdvEdit1->text());
    p.SheetId = m_number;
    p.PartnerId = m_customerId;
    p.PriceLevel = 0;
    p.DiscountRate = Currency(1);
    p.PriceReadOnly = p.RateReadOnly = !mayChangePrices();
    p.SpeedButton6Click();
    if (Modal::exec(&p) != QDialog::Accepted) return;
    OpenPJ();
    AdvEdit9->setFocus();
    AdvEdit9->selectAll();
}

DocLines::GoodsPrices TF_S_HH::pricesOf(const QString &goods) const { return WorkTables::goodsPrices(goods); }

void TF_S_HH::ModifyLine(List list)
{
    TKvGrid *g = grid(list);
    const int row = g->currentRow();
    if (row < 0) return;
    const int id = g->model()->value(row, QStringLiteral("Auto_ID")).toInt();
    DocLines::Line line;
    for (const DocLines::Line &l : WorkTables::lines(m_number))
        if (l.autoId == id) line = l;
    if (line.autoId == 0) return;
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select P_Type, P_Brand, P_Tm, P_Tm1, Unit_Connec_BZ from PartBasic where P_ID = :v0"),
                 {line.goods});
    const DocLines::GoodsPrices prices = pricesOf(line.goods);
    const Currency last = CustomerPrice::last(m_customerId, line.goods, line.unit);

    TF_sl::Setup s;
    s.code = line.goods, s.name = line.name;
    s.spec = q.FieldByName(QStringLiteral("P_Type")).AsString();
    s.model = q.FieldByName(QStringLiteral("P_Brand")).AsString();
    s.price = line.dj;
    s.quantity = line.sl.abs();
    s.rate = line.dzl;
    s.showRate = true;
    s.note = line.bz;
    s.priceLabel = QStringLiteral("售价：");
    s.mainUnit = line.mainUnit;
    s.auxUnit = line.auxUnit;
    s.auxUnitNote = q.FieldByName(QStringLiteral("Unit_Connec_BZ")).AsString();
    s.unitRow = line.isAux() ? 1 : 0;
    // the auxiliary unit's price: its own wholesale price, else the retail price of
    // the units it holds
    s.mainUnitPrice = prices.retail;
    s.auxUnitPrice = prices.auxTrade != Currency() ? prices.auxTrade : prices.retail * Currency(line.unitConnec);
    s.otherPrices = DocLines::namedPrices(DocLines::Side::Sales, prices, last);
    s.priceEnabled = s.rateEnabled = mayChangePrices();
    const auto r = TF_sl::ask(s, this);
    if (!r) return;
    for (const auto &[field, value] : {std::pair{QStringLiteral("sl"), r->quantity}, std::pair{QStringLiteral("dj"), r->price},
                                       std::pair{QStringLiteral("dzl"), r->rate}}) {
        const QString refusal = entryRefusal(field, value);
        if (!refusal.isEmpty()) return refuseOnLines(list, refusal, field);
    }
    line.dj = r->price;
    line.sl = list == List::Returned ? -r->quantity : r->quantity;
    line.dzl = r->rate;
    line.bz = r->note;
    line.unit = r->unit;
    line.barcode = q.FieldByName(r->unitRow == 1 ? QStringLiteral("P_Tm1") : QStringLiteral("P_Tm")).AsString();
    WorkTables::changeLine(line);
    OpenPJ();
    g->locate(QStringLiteral("Auto_ID"), id);
}

void TF_S_HH::refuseOnLines(List list, const QString &text, const QString &field, const QString &goods,
                            const QString &caption)
{
    lines(list)->refuse(text, field, goods, caption);
}

void TF_S_HH::PriceList(List list)
{
    if (!mayChangePrices()) return;
    TKvGrid *g = grid(list);
    const int row = g->currentRow();
    if (row < 0) return;
    const int id = g->model()->value(row, QStringLiteral("Auto_ID")).toInt();
    const QString goods = g->model()->value(row, QStringLiteral("P_ID")).toString();
    const Currency last = CustomerPrice::last(m_customerId, goods);
    const auto prices = DocLines::namedPrices(DocLines::Side::Sales, pricesOf(goods), last);
    const auto i = TF_SelectPrice::choose(prices, this);
    if (!i) return;
    WorkTables::setPriceOfGoods(m_number, goods, prices[*i].price);
    OpenPJ();
    g->locate(QStringLiteral("Auto_ID"), id);
}

void TF_S_HH::DeleteLine(List list)
{
    TKvGrid *g = grid(list);
    const int row = g->currentRow();
    if (row < 0) return;
    if (!Msg::question(QStringLiteral("是否要删除该商品信息?"))) return;
    lines(list)->deleteLine(row);
}

void TF_S_HH::ScanBarcode(List list)
{
    const bool back = list == List::Returned;
    QLineEdit *box = back ? AdvEdit16 : AdvEdit7;
    if (!back && AdvComboBox2->currentText().isEmpty()) {
        Msg::information(QStringLiteral("请先选择仓库！"));
        box->clear();
        AdvComboBox2->setFocus();
        return;
    }
    const QString text = box->text();
    if (text.trimmed().isEmpty()) return;
    const auto hits = WorkTables::lookupBarcode(text);
    if (hits.isEmpty()) {
        Msg::information(QStringLiteral("商品不存在，请重新输入！"));
        box->clear();
        box->setFocus();
        return;
    }
    const WorkTables::BarcodeHit &h = hits.first();
    DocLines::Line l;
    l.goods = h.goods;
    l.sl = Currency(back ? -1 : 1);
    l.dzl = Currency(1);
    if (h.mainBarcode == text) {
        l.dj = h.retail, l.unit = h.mainUnit, l.barcode = h.mainBarcode;
    } else {
        l.dj = h.retail * Currency(h.unitConnec), l.unit = h.auxUnit, l.barcode = h.auxBarcode;
    }
    WorkTables::insertLine(m_number, Globals::CurrentUserName, l);
    box->clear();
    OpenPJ();
    TKvGrid *g = grid(list);
    if (g->rowCount() > 0) g->setCurrentRow(g->sourceRow(g->rowCount() - 1));
}

bool TF_S_HH::eventFilter(QObject *o, QEvent *e)
{
    if (o == AdvEdit1) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            ChooseCustomer();
            return true;
        }
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Space) {
            ChooseCustomer();
            return true;
        }
    }
    return TKvForm::eventFilter(o, e);
}

TF_S_HH::List TF_S_HH::focusedList() const
{
    const QWidget *f = QApplication::focusWidget();
    return f && GroupBox2->isAncestorOf(f) ? List::GivenOut : List::Returned;
}

void TF_S_HH::FormKeyDown(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F5: SaveClick(); break;
    case Qt::Key_F2: AdvEdit16->setFocus(); AdvEdit16->selectAll(); break;
    case Qt::Key_F3: AdvEdit7->setFocus(); AdvEdit7->selectAll(); break;
    // the keys the buttons' hints name, for the list being worked in (the returned
    // one unless the focus is in the given-out group)
    case Qt::Key_F8: AddGoods(focusedList()); break;
    case Qt::Key_F9: ModifyLine(focusedList()); break;
    case Qt::Key_F10: DeleteLine(focusedList()); break;
    default: TKvForm::FormKeyDown(e); return;
    }
    e->accept();
}

bool TF_S_HH::FormCloseQuery()
{
    if (!hasLines()) return true;
    if (!Msg::question(QStringLiteral("有商品正在换货是否确认要退出?"))) return false;
    WorkTables::newDocument(m_number);
    return true;
}

void TF_S_HH::FormClose()
{
    m_returnedLines->saveLayout();
    m_givenOutLines->saveLayout();
}
