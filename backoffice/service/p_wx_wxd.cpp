#include "backoffice/service/p_wx_wxd.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/documents/p_hint.h"
#include "backoffice/documents/p_opentempsheet.h"
#include "backoffice/masterdata/engine/partners.h"
#include "backoffice/service/engine/repairorder.h"
#include "core/admin/rights.h"
#include "core/admin/sysparams.h"
#include "core/base/codes.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/columnlength.h"
#include "core/formkit/formguard.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/waitcursor.h"
#include "core/reportdesign/reportdesigner.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_wx_wxd)

namespace {
const QString Form = QStringLiteral("F_wx_wxd");

QComboBox *choice(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setMinimumContentsLength(6);
    return c;
}
// A remembered choice: selected when the list holds it, else nothing; written when changed.
void remember(QComboBox *c)
{
    FormSettings::restore(c);
    QObject::connect(c, &QComboBox::currentTextChanged, c, [c] { FormSettings::save(c); });
}
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
} // namespace

TF_wx_wxd::TF_wx_wxd(QWidget *parent) : TRepairDocBase(Form, QStringLiteral("维修单"), parent)
{
    buildForm();
    // every free text takes at most what the posted bill and a held copy hold
    const QString head = QStringLiteral("PJ_CK"), held = QStringLiteral("TempSheet");
    ColumnLength::limit(AdvEdit2, head, QStringLiteral("Linkman"));
    ColumnLength::limit(AdvEdit3, head, QStringLiteral("Tel"));
    ColumnLength::limit(AdvComboBox1->lineEdit(), {{head, QStringLiteral("CarNO")}, {held, QStringLiteral("CarNO")}});
    ColumnLength::limit(AdvEdit5, {{head, QStringLiteral("CType")}, {held, QStringLiteral("CType")}});
    ColumnLength::limit(AdvEdit6, {{head, QStringLiteral("InvoiceNO")}, {held, QStringLiteral("InvoiceNO")}});
    ColumnLength::limit(Memo1, QStringLiteral("备注说明"), {{head, QStringLiteral("bz")}});
    remember(AdvComboBox3);
    remember(AdvComboBox4);
    Edit2->setText(today());
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate().addMonths(1));
    takeNumber();
    LoadLines();
}

void TF_wx_wxd::buildForm()
{
    const RepairOrder::Choices lists = RepairOrder::choices();
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 6, 8, 6);
    v->setSpacing(4);
    AdvComboBox3 = choice(headerRow(), "AdvComboBox3", lists.warehouses);
    buildTitleRow(QStringLiteral("维修单"), {{QStringLiteral("出货仓库："), AdvComboBox3}});
    v->addWidget(headerRow());
    // customer: the invoice number and the delivery date join the car row
    auto *cg = static_cast<QGridLayout *>(customerGroup()->layout());
    AdvEdit6 = new QLineEdit(customerGroup());
    AdvEdit6->setObjectName(QStringLiteral("AdvEdit6"));
    DateTimePicker1 = new QDateEdit(customerGroup());
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    cg->addWidget(new QLabel(QStringLiteral("发票号码："), customerGroup()), 1, 4);
    cg->addWidget(AdvEdit6, 1, 5);
    cg->addWidget(new QLabel(QStringLiteral("交车日期："), customerGroup()), 1, 6);
    cg->addWidget(DateTimePicker1, 1, 7);
    v->addWidget(customerGroup());
    v->addWidget(partsGroup(), 3);
    v->addWidget(labourGroup(), 2);
    // amounts and memo
    auto *foot = new QHBoxLayout;
    auto *money = new QGroupBox(QStringLiteral("费用结算"), this);
    auto *mg = new QGridLayout(money);
    compactLayout(mg);
    AdvEdit7 = amountEdit(money, "AdvEdit7", true);
    AdvEdit8 = amountEdit(money, "AdvEdit8", true);
    AdvEdit9 = amountEdit(money, "AdvEdit9", false);
    AdvEdit10 = amountEdit(money, "AdvEdit10", true);
    AdvEdit11 = amountEdit(money, "AdvEdit11", false);
    AdvEdit12 = amountEdit(money, "AdvEdit12", false);
    AdvEdit13 = amountEdit(money, "AdvEdit13", true);
    AdvComboBox4 = choice(money, "AdvComboBox4", lists.settlements);
    CheckBox3 = new QCheckBox(QStringLiteral("还款日期"), money);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    DateTimePicker2 = new QDateEdit(money);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker2->setEnabled(false);
    const QList<QPair<QString, QWidget *>> cells = {
        {QStringLiteral("配件费用："), AdvEdit7}, {QStringLiteral("工时费用："), AdvEdit8},
        {QStringLiteral("其它费用："), AdvEdit9}, {QStringLiteral("合计费用："), AdvEdit10},
        {QStringLiteral("实收金额："), AdvEdit11}, {QStringLiteral("优惠金额："), AdvEdit12},
        {QStringLiteral("欠款金额："), AdvEdit13}, {QStringLiteral("付款方式："), AdvComboBox4}};
    for (int i = 0; i < cells.size(); ++i) {
        mg->addWidget(new QLabel(cells[i].first, money), i / 4, (i % 4) * 2);
        mg->addWidget(cells[i].second, i / 4, (i % 4) * 2 + 1);
    }
    // the repayment date closes the second row, so the foot takes two rows
    mg->addWidget(CheckBox3, 1, 8);
    mg->addWidget(DateTimePicker2, 1, 9);
    foot->addWidget(money, 3);
    auto *memo = new QGroupBox(QStringLiteral("备注说明"), this);
    auto *mv = new QVBoxLayout(memo);
    compactLayout(mv);
    Memo1 = new QPlainTextEdit(memo);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    Memo1->setMaximumHeight(64);
    mv->addWidget(Memo1);
    foot->addWidget(memo, 1);
    v->addLayout(foot);
    // handler, check boxes and commands
    Button3 = new QPushButton(QStringLiteral("打开(F4)"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("设计维修单"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button1 = new QPushButton(QStringLiteral("保存(F5)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    v->addLayout(buildCommandBar({Button3, Button4, Button1, Button2}));
    setMinimumSize(980, 700);

    connect(Button1, &QPushButton::clicked, this, &TF_wx_wxd::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_wx_wxd::reject);
    connect(Button3, &QPushButton::clicked, this, &TF_wx_wxd::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TF_wx_wxd::Button4Click);
    connect(AdvEdit9, &QLineEdit::textEdited, this, [this] { amountsChanged(m_parts, m_labour); });
    connect(AdvEdit11, &QLineEdit::textEdited, this, [this] {
        m_rules.setPaid(AdvEdit11->value());
        AdvEdit13->setValue(m_rules.debt());
    });
    connect(AdvEdit12, &QLineEdit::textEdited, this, [this] {
        m_rules.setDiscount(AdvEdit12->value());
        AdvEdit13->setValue(m_rules.debt());
    });
    // Enter moves through the head and the amounts in the dialog's order
    auto chain = [](QWidget *from, QWidget *to) {
        if (auto *e = qobject_cast<QLineEdit *>(from)) QObject::connect(e, &QLineEdit::returnPressed, to, [to] { to->setFocus(); });
    };
    chain(AdvEdit2, AdvEdit3);
    chain(AdvEdit3, AdvComboBox1);
    chain(AdvComboBox1->lineEdit(), AdvEdit5);
    chain(AdvEdit5, AdvEdit6);
    chain(AdvEdit6, DateTimePicker1);
    chain(AdvEdit9, AdvEdit11);
    chain(AdvEdit11, AdvEdit12);
    chain(AdvEdit12, AdvComboBox4);
    // Tab: the customer and car, the warehouse (fixed once parts are listed), the parts
    // and repair items, the amounts, the memo, the handler and the commands
    QList<QWidget *> tabs = customerTabChain();
    tabs << AdvEdit6 << DateTimePicker1 << AdvComboBox3 << linesTabChain();
    tabs << AdvEdit9 << AdvEdit11 << AdvEdit12 << AdvComboBox4 << CheckBox3 << Memo1 << AdvComboBox2 << CheckBox1
         << CheckBox2 << Button3 << Button4 << Button1 << Button2;
    setTabChain(tabs);
}

QString TF_wx_wxd::warehouse() const { return AdvComboBox3->currentText(); }

QString TF_wx_wxd::NextOrderNumber() const
{
    return RepairOrder::NextOrderNumber(QDate::fromString(Edit2->text(), QStringLiteral("yyyy-MM-dd")));
}

void TF_wx_wxd::takeNumber()
{
    Edit2->setText(today());
    Edit1->setText(NextOrderNumber());
}

void TF_wx_wxd::amountsChanged(Currency parts, Currency labour)
{
    m_parts = parts;
    m_labour = labour;
    // any change of the lines or of the other fee puts the paid amount back to the total
    m_rules.setDue(parts + labour + AdvEdit9->value());
    showAmounts();
    // the warehouse is fixed once parts are listed, unless none is chosen yet (parts
    // handed over from a quotation)
    AdvComboBox3->setEnabled(DBGridEh1->rowCount() == 0 || AdvComboBox3->currentIndex() < 0);
}

void TF_wx_wxd::partsAdded() { AdvEdit9->setFocus(); }

void TF_wx_wxd::showAmounts()
{
    AdvEdit7->setValue(m_parts);
    AdvEdit8->setValue(m_labour);
    AdvEdit10->setValue(m_rules.due());
    AdvEdit11->setValue(m_rules.paid());
    AdvEdit12->setValue(m_rules.discount());
    AdvEdit13->setValue(m_rules.debt());
}

void TF_wx_wxd::NewOrder()
{
    hidePanels();
    takeNumber();
    clearCustomer();
    AdvEdit6->clear();
    Memo1->clear();
    AdvEdit9->setValue(Currency());
    m_rules.clearAmounts();
    CheckBox3->setChecked(false);
    DateTimePicker1->setDate(QDate::currentDate());
    DateTimePicker2->setDate(QDate::currentDate().addMonths(1));
    LoadLines();
    AdvEdit1->setFocus(); // the next order starts with its customer
}

void TF_wx_wxd::TakeQuotation(const QuotationHead &h)
{
    const auto c = PartnerStore::customers().Find(h.customerId);
    setCustomer(h.customerId, h.customerName, h.linkman, h.tel, c ? c->balance : Currency());
    AdvEdit5->setText(h.carType);
    AdvComboBox1->setCurrentText(h.carNo);
    Memo1->setPlainText(h.memo);
    AdvComboBox2->setCurrentIndex(AdvComboBox2->findText(h.handler));
}

void TF_wx_wxd::Button1Click()
{
    auto stop = [](const QString &text, QWidget *focus) {
        Msg::information(text);
        focus->setFocus();
        return;
    };
    if (!checkLinesAndCustomer()) return;
    if (AdvComboBox3->currentText().isEmpty()) return stop(QStringLiteral("请选择出货仓库！"), AdvComboBox3);
    if (!checkHandler()) return;
    if (AdvComboBox4->currentText().isEmpty()) return stop(QStringLiteral("请选择付款方式！"), AdvComboBox4);
    if (m_rules.debt() < Currency(0)) return stop(QStringLiteral("欠款金额不能为负数，请调整后再保存！"), AdvEdit11);
    if (const auto c = PartnerStore::customers().Find(customerId())) AdvEdit1->setText(c->name);
    TF_Hint::Setup s;
    s.payable = m_rules.due();
    s.paid = m_rules.paid();
    s.discount = m_rules.discount();
    s.debt = m_rules.debt();
    s.showPrepay = false;
    s.captions = {QStringLiteral("应收金额："), QStringLiteral("实收金额："), QStringLiteral("优惠金额："), QStringLiteral("欠款金额：")};
    const auto choice = TF_Hint::ask(s, this);
    if (!choice) return;
    const bool ok = *choice == TF_Hint::Choice::Hold ? HoldOrder() : PostOrder();
    if (ok && !CheckBox1->isChecked()) {
        m_closing = true;
        accept();
    }
}

bool TF_wx_wxd::HoldOrder()
{
    WorkTables::Repair::HeldOrder h;
    h.warehouse = AdvComboBox3->currentText();
    h.customerId = customerId();
    h.customerName = AdvEdit1->text();
    h.date = Edit2->text();
    h.invoiceNo = AdvEdit6->text();
    h.handler = AdvComboBox2->currentText();
    h.carNo = AdvComboBox1->currentText();
    h.carType = AdvEdit5->text();
    h.chainId = Globals::CurrentChainId;
    if (!FormGuard::run(this, [&] { WorkTables::Repair::hold(number(), h); },
                        {.errorCaption = QStringLiteral("保存失败"), .errorIcon = Msg::Icon::Information,
                         .refusalCaption = QStringLiteral("保存失败")}))
        return false;
    TF_Hint::tellHeld(number());
    if (CheckBox1->isChecked()) NewOrder();
    else LoadLines();
    return true;
}

bool TF_wx_wxd::PostOrder()
{
    const QTime time = QTime::currentTime();
    // Without negative stock the posting itself refuses a shortage with the same list,
    // read under the stock row locks; the list is read beforehand only when a question
    // depends on it (the shortage question) or must not come before the refusal (the
    // minimum-price question).
    const bool readShortage = Globals::SysFkc ? Globals::SysCK_TS : Globals::SysP_MinimumPrice_TS;
    {
        WaitCursor wait;
        // both lists in one round trip
        const RepairOrder::Lists lists = RepairOrder::listsBeforePosting(number(), AdvComboBox3->currentText(), readShortage,
                                                                         Globals::SysP_MinimumPrice_TS);
        const QString &shortage = lists.shortage;
        if (!shortage.isEmpty() && !Globals::SysFkc) {
            refuseOnParts(QStringLiteral("下列配件库存数量小于销售数量。\r") + shortage, QStringLiteral("sl"));
            return false;
        }
        if (!shortage.isEmpty() && Globals::SysCK_TS
            && !Msg::question(QStringLiteral("下列配件库存数量小于销售数量，请确认是否继续过账？\r") + shortage))
            return false;
        if (!lists.belowMinimum.isEmpty()
            && !Msg::question(QStringLiteral("下列配件销售价低于最低售价，请确认是否继续过账？\r") + lists.belowMinimum))
            return false;
    }
    RepairOrder::Order o;
    o.number = number();
    o.date = QDate::fromString(Edit2->text(), QStringLiteral("yyyy-MM-dd"));
    o.time = time;
    o.operatorName = Globals::CurrentUserName;
    o.warehouse = AdvComboBox3->currentText();
    o.customerId = customerId();
    o.customerName = AdvEdit1->text();
    o.invoiceNo = AdvEdit6->text();
    o.settlement = AdvComboBox4->currentText();
    o.handler = AdvComboBox2->currentText();
    o.memo = Memo1->toPlainText();
    o.carNo = AdvComboBox1->currentText();
    o.linkman = AdvEdit2->text();
    o.tel = AdvEdit3->text();
    o.carType = AdvEdit5->text();
    o.deliveryDate = DateTimePicker1->date();
    if (CheckBox3->isChecked()) o.repayDate = DateTimePicker2->date();
    o.other = AdvEdit9->value();
    o.paid = m_rules.paid();
    o.discount = m_rules.discount();
    o.allowNegative = Globals::SysFkc;
    const std::optional<QString> saved = write([&o] { return RepairOrder::post(o); });
    if (!saved) return false;
    const QString posted = *saved;
    if (CheckBox2->isChecked()) {
        try {
            DocumentPrinter p(this);
            p.setPrintDialog(true);
            p.setSaved(posted);
            p.Print(DocumentPrint::WXD, posted, {{QStringLiteral("操作员"), Globals::CurrentUserName}});
        } catch (...) {
            // the order stays posted whatever the printer does
        }
    }
    if (CheckBox1->isChecked()) NewOrder();
    else LoadLines();
    return true;
}

void TF_wx_wxd::Button3Click()
{
    hidePanels();
    const auto o = TF_OpenTempSheet::choose(Codes::HeldKind::Repair, this, AdvEdit1->text());
    if (!o) return;
    const bool quotation = o->page == TF_OpenTempSheet::QuotationsPage;
    const QString newNumber = quotation ? RepairOrder::NextOrderNumber(QDate::currentDate()) : o->id;
    if (!FormGuard::run(this, [&] {
            if (quotation)
                WorkTables::Repair::takeOverQuotation(number(), newNumber, o->id, Globals::CurrentUserName);
            else
                WorkTables::Repair::takeOverHeld(number(), o->id, Globals::CurrentUserName);
        }, {.errorCaption = QStringLiteral("打开单据失败"), .errorIcon = Msg::Icon::Information,
            .refusalCaption = QStringLiteral("打开单据失败")}))
        return;
    if (quotation) setNumber(newNumber, today());
    if (const auto c = PartnerStore::customers().Find(o->head.partnerId)) {
        loadCustomer(c->id, false);
        // a held order comes back with the car it was held with; its brand and model
        // as held win over the vehicle list's
        const bool heldCar = !quotation && !o->head.carNo.isEmpty();
        AdvComboBox1->setCurrentText(heldCar ? o->head.carNo : c->carNo);
        AdvComboBox1Exit();
        if (heldCar && !o->head.carType.isEmpty()) AdvEdit5->setText(o->head.carType);
    } else {
        // the edits keep their text
        const QString name = AdvEdit1->text();
        clearCustomer();
        AdvEdit1->setText(name);
    }
    if (!quotation) {
        setNumber(o->id, o->head.date.left(10));
        AdvComboBox3->setCurrentIndex(AdvComboBox3->findText(o->head.warehouse));
        AdvComboBox2->setCurrentIndex(AdvComboBox2->findText(o->head.handler));
        AdvEdit6->setText(o->head.invoiceNo);
    }
    LoadLines();
    AdvEdit11->setFocus();
}

void TF_wx_wxd::Button4Click()
{
    if (!Rights::Check(Rights::Setup, 14, this)) return;
    ReportDesign::editDocumentTemplate(QStringLiteral("wxd"), this);
}

void TF_wx_wxd::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() != Qt::NoModifier && e->modifiers() != Qt::KeypadModifier) return;
    switch (e->key()) {
    case Qt::Key_F5: Button1->click(); e->accept(); break;
    case Qt::Key_F4: Button3->click(); e->accept(); break;
    default: break;
    }
}
