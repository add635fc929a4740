#include "backoffice/documents/settledialog.h"
#include "backoffice/masterdata/p_selectghs.h"
#include "backoffice/masterdata/p_selectkh.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/formguard.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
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
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Texts that differ between the supplier payment and the customer receipt.
struct Words {
    const char *formName, *caption, *partnerGroup, *partner, *partnerHint, *due, *paid, *docGroup, *list,
        *amount, *date, *design, *noPartner, *question;
};
const Words kPurchase{"F_FK_FKD", "付款单", "供货商信息", "供货商名称：", "可以输入供货商编号、名称或名称简拼查询", "应付金额：",
                      "实付金额：", "付款单内容", "对该供货商有欠款的单据", "付款金额：", "付款日期：", "设计付款单",
                      "请选择供货商！", "请确认保存本次付款，保存后单据将不能修改？"};
const Words kSales{"F_SK_SKD", "收款单", "客户信息", "客户名称：", "可以输入客户编号、名称或名称简拼查询", "应收金额：",
                   "实收金额：", "收款单内容", "该客户有欠款的单据", "收款金额：", "收款日期：", "设计收款单",
                   "请选择客户！", "请确认保存本次收款，保存后单据将不能修改？"};
const Words &words(const DocumentSide &s) { return s.isPurchase() ? kPurchase : kSales; }
QString W(const char *s) { return QString::fromUtf8(s); }

QLineEdit *readOnlyEdit(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

enum Col { CTick, CId, CDate, CDue, CPaid, CDisc, CPrepay, CDebt, CSettlement, CNote };
}

TSettleDialog::TSettleDialog(const DocumentSide &side, QWidget *parent) : QDialog(parent), m_side(side)
{
    const Words &w = words(side);
    setObjectName(W(w.formName));
    setWindowTitle(W(w.caption));
    resize(860, 600);

    // partner group
    auto *partnerBox = new QGroupBox(W(w.partnerGroup), this);
    auto *pg = new QGridLayout(partnerBox);
    AdvEdit1 = new QLineEdit(partnerBox);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setReadOnly(true);
    AdvEdit1->setToolTip(W(w.partnerHint));
    AdvEdit1->installEventFilter(this);
    SpeedButton1 = new QToolButton(partnerBox);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setToolTip(QStringLiteral("查找供货商"));
    SpeedButton1->setEnabled(PartnerPicker::available(side));
    AdvEdit2 = readOnlyEdit(QStringLiteral("AdvEdit2"), partnerBox);
    AdvEdit3 = readOnlyEdit(QStringLiteral("AdvEdit3"), partnerBox);
    AdvEdit4 = readOnlyEdit(QStringLiteral("AdvEdit4"), partnerBox);
    AdvEdit5 = readOnlyEdit(QStringLiteral("AdvEdit5"), partnerBox);
    AdvEdit13 = readOnlyEdit(QStringLiteral("AdvEdit13"), partnerBox);
    AdvEdit6 = readOnlyEdit(QStringLiteral("AdvEdit6"), partnerBox);
    AdvEdit7 = readOnlyEdit(QStringLiteral("AdvEdit7"), partnerBox);
    BalanceLabel = new QLabel(Settlement::BalanceCaption(side, Currency()), partnerBox);
    auto *name = new QHBoxLayout;
    name->addWidget(AdvEdit1);
    name->addWidget(SpeedButton1);
    pg->addWidget(new QLabel(W(w.partner)), 0, 0);
    pg->addLayout(name, 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("联系电话：")), 0, 2);
    pg->addWidget(AdvEdit2, 0, 3);
    pg->addWidget(new QLabel(QStringLiteral("联系人：")), 0, 4);
    pg->addWidget(AdvEdit3, 0, 5);
    pg->addWidget(new QLabel(W(w.due)), 1, 0);
    pg->addWidget(AdvEdit4, 1, 1);
    pg->addWidget(new QLabel(W(w.paid)), 1, 2);
    pg->addWidget(AdvEdit5, 1, 3);
    pg->addWidget(new QLabel(QStringLiteral("预付款扣除：")), 1, 4);
    pg->addWidget(AdvEdit13, 1, 5);
    pg->addWidget(new QLabel(QStringLiteral("优惠金额：")), 2, 0);
    pg->addWidget(AdvEdit6, 2, 1);
    pg->addWidget(BalanceLabel, 2, 2);
    pg->addWidget(AdvEdit7, 2, 3);

    // documents and the payment
    auto *docBox = new QGroupBox(W(w.docGroup), this);
    auto *dl = new QVBoxLayout(docBox);
    dl->addWidget(new QLabel(W(w.list)));
    DBGridEh2 = new TKvGrid(docBox, QStringLiteral("DBGridEh2"));
    const bool p = side.isPurchase();
    DBGridEh2->setColumns({
        KvGridColumn(QStringLiteral("fk_zt"), QStringLiteral("状态"), KvGridColumn::Check, 40),
        KvGridColumn(QStringLiteral("id"), QStringLiteral("单据号"), KvGridColumn::Text, 140),
        KvGridColumn(QStringLiteral("Date_Time"), QStringLiteral("日期"), KvGridColumn::Text, 130),
        KvGridColumn(side.dueColumn, p ? QStringLiteral("应付金额") : QStringLiteral("应收金额"), KvGridColumn::Money, 80).withSum(),
        KvGridColumn(QStringLiteral("T_") + side.paidColumn, p ? QStringLiteral("实付金额") : QStringLiteral("实收金额"),
                     KvGridColumn::Money, 80).withSum(),
        KvGridColumn(QStringLiteral("T_YH_je"), QStringLiteral("优惠金额"), KvGridColumn::Money, 80).withSum(),
        KvGridColumn(QStringLiteral("yfk_je"), QStringLiteral("预付款扣除"), KvGridColumn::Money, 80).withSum(),
        KvGridColumn(QStringLiteral("T_QK_je"), QStringLiteral("欠款金额"), KvGridColumn::Money, 80).withSum(),
        KvGridColumn(QStringLiteral("Settlement"), QStringLiteral("结算方式"), KvGridColumn::Text, 80),
        KvGridColumn(QStringLiteral("bz"), QStringLiteral("备注"), KvGridColumn::Text, 120),
    });
    DBGridEh2->view()->installEventFilter(this);
    connect(DBGridEh2->view(), &QTableView::clicked, this, [this](const QModelIndex &ix) {
        if (ix.column() == CTick) ToggleRow(DBGridEh2->sourceRow(ix.row()));
    });
    dl->addWidget(DBGridEh2, 1);
    auto *sel = new QHBoxLayout;
    CheckBox3 = new QCheckBox(QStringLiteral("选择全部欠款单据"), docBox);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    connect(CheckBox3, &QCheckBox::clicked, this, &TSettleDialog::CheckBox3Click);
    CountLabel = new QLabel(docBox);
    TotalLabel = new QLabel(docBox);
    sel->addWidget(CheckBox3);
    sel->addStretch();
    sel->addWidget(CountLabel);
    sel->addWidget(new QLabel(QStringLiteral("需要还款的金额合计：")));
    sel->addWidget(TotalLabel);
    dl->addLayout(sel);

    auto *fg = new QGridLayout;
    AdvEdit8 = new TMoneyEdit(docBox);
    AdvEdit8->setObjectName(QStringLiteral("AdvEdit8"));
    AdvComboBox3 = new QComboBox(docBox);
    AdvComboBox3->setObjectName(QStringLiteral("AdvComboBox3"));
    AdvComboBox2 = new QComboBox(docBox);
    AdvComboBox2->setObjectName(QStringLiteral("AdvComboBox2"));
    AdvComboBox2->setMinimumWidth(140);
    AdvComboBox3->setMinimumWidth(140);
    AdvEdit9 = new TMoneyEdit(docBox);
    AdvEdit9->setObjectName(QStringLiteral("AdvEdit9"));
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), docBox);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker1->setCalendarPopup(true);
    AdvEdit10 = new QLineEdit(docBox);
    AdvEdit10->setObjectName(QStringLiteral("AdvEdit10"));
    AdvEdit10->setMaxLength(250);
    fg->addWidget(new QLabel(W(w.amount)), 0, 0);
    fg->addWidget(AdvEdit8, 0, 1);
    fg->addWidget(new QLabel(QStringLiteral("付款方式：")), 0, 2);
    fg->addWidget(AdvComboBox3, 0, 3);
    fg->addWidget(new QLabel(QStringLiteral("经办人：")), 0, 4);
    fg->addWidget(AdvComboBox2, 0, 5);
    fg->addWidget(new QLabel(QStringLiteral("优惠金额：")), 1, 0);
    fg->addWidget(AdvEdit9, 1, 1);
    fg->addWidget(new QLabel(W(w.date)), 1, 2);
    fg->addWidget(DateTimePicker1, 1, 3);
    fg->addWidget(new QLabel(QStringLiteral("附加内容：")), 2, 0);
    fg->addWidget(AdvEdit10, 2, 1, 1, 5);
    dl->addLayout(fg);

    auto *buttons = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("保存后打印付款单"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Button1 = new QPushButton(W(w.design), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("保存(F5)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("取消(Esc)"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button1->setAutoDefault(false);
    Button3->setAutoDefault(false);
    Button2->setAutoDefault(true);
    buttons->addWidget(CheckBox1);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);

    auto *main = new QVBoxLayout(this);
    main->addWidget(partnerBox);
    main->addWidget(docBox, 1);
    main->addLayout(buttons);

    connect(SpeedButton1, &QToolButton::clicked, this, &TSettleDialog::SpeedButton1Click);
    connect(Button1, &QPushButton::clicked, this, &TSettleDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSettleDialog::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);

    // The amount and discount boxes set their pools on every change and spread again
    // when they are left.
    connect(AdvEdit8, &QLineEdit::textChanged, this, [this] { m_spread.setAmount(AdvEdit8->value()); });
    connect(AdvEdit9, &QLineEdit::textChanged, this, [this] { m_spread.setDiscount(AdvEdit9->value()); });
    AdvEdit8->installEventFilter(this);
    AdvEdit9->installEventFilter(this);

    // Enter: amount, method, handler, discount, note, save.
    setTabOrder(AdvEdit8, AdvComboBox3);
    setTabOrder(AdvComboBox3, AdvComboBox2);
    setTabOrder(AdvComboBox2, AdvEdit9);
    setTabOrder(AdvEdit9, AdvEdit10);
    setTabOrder(AdvEdit10, Button2);
    // F5 saves from any field (a field that takes F5 itself included)
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, &TSettleDialog::saveByKey);
    EnterMovesOn *enter = EnterMovesOn::install(this);
    enter->setAction(AdvEdit10, [this] { Button2->setFocus(); });

    // Lists and remembered choices.
    FormSettings::remember(CheckBox1, true);
    AdvComboBox2->addItems(Settlement::ActiveStaff());
    AdvComboBox3->addItems(Settlement::SettlementAccounts());
    for (QComboBox *c : {AdvComboBox2, AdvComboBox3}) {
        c->setCurrentIndex(-1);
        FormSettings::restore(c);
        connect(c, &QComboBox::currentTextChanged, this, [c] { FormSettings::save(c); });
    }
    AdvEdit8->setValue(Currency());
    AdvEdit9->setValue(Currency());
    refreshLabels();
}

void TSettleDialog::LoadPartner(const QString &partnerId)
{
    m_partnerId = partnerId;
    if (partnerId.isEmpty()) return;
    const auto p = Settlement::LoadPartner(m_side, partnerId);
    if (!p) return;
    showPartner(*p);
    reloadDocuments();
    AdvEdit8->setFocus();
}

void TSettleDialog::showPartner(const Settlement::PartnerInfo &p)
{
    AdvEdit1->setText(p.name);
    AdvEdit2->setText(p.tel);
    AdvEdit3->setText(p.linkman);
    AdvEdit4->setText(p.due.format(2));
    AdvEdit5->setText(p.paid.format(2));
    AdvEdit13->setText(p.prepay.format(2));
    AdvEdit6->setText(p.discount.format(2));
    BalanceLabel->setText(Settlement::BalanceCaption(m_side, p.balance));
    AdvEdit7->setText(p.balance.abs().format(2));
}

void TSettleDialog::reloadDocuments()
{
    m_spread.setDocuments(Settlement::OpenDocuments(m_side, m_partnerId));
    m_spread.setAmount(AdvEdit8->value());
    m_spread.setDiscount(AdvEdit9->value());
    CheckBox3->setChecked(false);
    refreshGrid();
    refreshLabels();
}

void TSettleDialog::refreshGrid(const QString &keepId)
{
    QVector<QVector<QVariant>> rows;
    rows.reserve(m_spread.size());
    for (const OpenDocument &d : m_spread.documents())
        rows << QVector<QVariant>{d.ticked, d.id, d.dateTime, QVariant::fromValue(d.due), QVariant::fromValue(d.workPaid),
                                  QVariant::fromValue(d.workDiscount), QVariant::fromValue(d.prepay),
                                  QVariant::fromValue(d.workDebt()), d.settlement, d.note};
    const int current = DBGridEh2->currentRow();
    DBGridEh2->model()->setRows(rows);
    if (!keepId.isEmpty())
        DBGridEh2->locate(QStringLiteral("id"), keepId);
    else if (current >= 0 && current < rows.size())
        DBGridEh2->setCurrentRow(current);
}

void TSettleDialog::refreshLabels()
{
    CountLabel->setText(QStringLiteral("共选择了%1个单据").arg(m_spread.count()));
    TotalLabel->setText(m_spread.total().format(2) + QStringLiteral("元"));
}

void TSettleDialog::ToggleRow(int row)
{
    if (row < 0 || row >= m_spread.size()) return;
    const QString id = m_spread.at(row).id;
    m_spread.setTicked(row, !m_spread.at(row).ticked);
    refreshGrid(id);
    refreshLabels();
}

void TSettleDialog::CheckBox3Click()
{
    WaitCursor wait;
    m_spread.setAll(CheckBox3->isChecked());
    refreshGrid();
    refreshLabels();
}

void TSettleDialog::amountLeft()
{
    if (m_partnerId.isEmpty() || m_spread.size() == 0) return;
    m_spread.respreadAmount(AdvEdit8->value());
    refreshGrid();
    refreshLabels();
}

void TSettleDialog::discountLeft()
{
    if (m_partnerId.isEmpty() || m_spread.size() == 0) return;
    m_spread.respreadDiscount(AdvEdit9->value());
    refreshGrid();
    refreshLabels();
}

void TSettleDialog::SpeedButton1Click()
{
    const auto id = PartnerPicker::choose(m_side, this);
    if (!id) return;
    LoadPartner(*id);
    AdvEdit8->setValue(Currency());
    AdvEdit9->setValue(Currency());
    m_spread.setAmount(Currency());
    m_spread.setDiscount(Currency());
    refreshGrid();
    refreshLabels();
    AdvEdit8->setFocus();
}

void TSettleDialog::Button1Click()
{
    ReportDesign::editDocumentTemplate(m_side.isPurchase() ? QStringLiteral("fkd") : QStringLiteral("skd"), this);
}

bool TSettleDialog::checkInput()
{
    auto refuse = [](const QString &text, QWidget *focus) {
        Msg::information(text);
        focus->setFocus();
        return false;
    };
    if (m_partnerId.isEmpty()) return refuse(W(words(m_side).noPartner), AdvEdit1);
    if (AdvComboBox3->currentText().isEmpty()) return refuse(QStringLiteral("请选择付款方式！"), AdvComboBox3);
    if (AdvComboBox2->currentText().isEmpty()) return refuse(QStringLiteral("请选择经办人！"), AdvComboBox2);
    if (AdvEdit8->value().isZero() && AdvEdit9->value().isZero())
        return refuse(m_side.isPurchase() ? QStringLiteral("付款金额与优惠金额不能同时为零！")
                                          : QStringLiteral("收款金额与优惠金额不能同时为零！"),
                      AdvEdit8);
    return true;
}

void TSettleDialog::Button2Click()
{
    if (!checkInput()) return;
    if (!FormGuard::run(this, [&] {
            if (const auto p = Settlement::LoadPartner(m_side, m_partnerId)) AdvEdit1->setText(p->name);
        }))
        return;
    const Words &w = words(m_side);
    const QString question = W(w.question) + u'\r' + W(w.amount) + AdvEdit8->text() + QStringLiteral("元    优惠金额：")
                             + AdvEdit9->text() + u'\r' + QStringLiteral("付款方式：") + AdvComboBox3->currentText()
                             + QStringLiteral("    经办人：") + AdvComboBox2->currentText();
    if (!Msg::question(question)) return;

    Settlement::Request r;
    r.partnerId = m_partnerId;
    r.partnerName = AdvEdit1->text();
    r.date = DateTimePicker1->date();
    r.amount = AdvEdit8->value();
    r.discount = AdvEdit9->value();
    r.amountText = AdvEdit8->text();
    r.discountText = AdvEdit9->text();
    r.settlement = AdvComboBox3->currentText();
    r.handler = AdvComboBox2->currentText();
    r.note = AdvEdit10->text();
    r.operatorName = Globals::CurrentUserName;
    Settlement::Result res;
    // a failure keeps the form's state
    if (!FormGuard::run(this, [&] {
            WaitCursor wait;
            res = Settlement::Save(m_side, r, m_spread);
        }, {.errorCaption = QStringLiteral("保存失败"), .refusalCaption = QStringLiteral("保存失败")}))
        return;
    if (res.status == Settlement::Result::DebtChanged) {
        Msg::warning(res.message);
        reloadDocuments(); // the typed amounts stay
        return;
    }
    m_saved = res.number;
    if (CheckBox1->isChecked()) print(res.number);
    accept();
}

void TSettleDialog::print(const QString &number)
{
    // After the commit: a printing error is shown, the payment stays saved.
    FormGuard::run(this, [&] {
        DocumentPrinter printer(this);
        printer.setDirect(true);
        printer.setSaved(number);
        const QString dateVar = m_side.isPurchase() ? QStringLiteral("付款日期") : QStringLiteral("收款日期");
        printer.Print(m_side.isPurchase() ? DocumentPrint::FKD : DocumentPrint::SKD, number,
                      {{dateVar, DateTimePicker1->date().toString(QStringLiteral("yyyy-MM-dd"))}});
    });
}

void TSettleDialog::saveByKey()
{
    // leaving the amount or discount box spreads it first, as a click on the button would
    QWidget *was = focusWidget();
    Button2->setFocus(Qt::ShortcutFocusReason);
    if (focusWidget() == was) {
        if (was == AdvEdit8) amountLeft();
        else if (was == AdvEdit9) discountLeft();
    }
    if (Button2->isEnabled()) Button2Click();
}

void TSettleDialog::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F5: saveByKey(); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool TSettleDialog::eventFilter(QObject *o, QEvent *e)
{
    if (o == AdvEdit8 && e->type() == QEvent::FocusOut) amountLeft();
    if (o == AdvEdit9 && e->type() == QEvent::FocusOut) discountLeft();
    if (o == AdvEdit1) {
        if (e->type() == QEvent::MouseButtonDblClick && SpeedButton1->isEnabled()) {
            SpeedButton1Click();
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if ((k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) && SpeedButton1->isEnabled()) {
                SpeedButton1Click();
                return true;
            }
        }
    }
    if (o == DBGridEh2->view() && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Space) {
        ToggleRow(DBGridEh2->currentRow());
        return true;
    }
    return QDialog::eventFilter(o, e);
}

TF_FK_FKD::TF_FK_FKD(QWidget *parent) : TSettleDialog(DocumentSides::purchase(), parent) {}
TF_SK_SKD::TF_SK_SKD(QWidget *parent) : TSettleDialog(DocumentSides::sales(), parent) {}

KORVEX_REGISTER_FORM(TF_FK_FKD)
KORVEX_REGISTER_FORM(TF_SK_SKD)

namespace PartnerPicker {
// The supplier or customer picker of the partner lists.
bool available(const DocumentSide &side)
{
    Q_UNUSED(side);
    return true;
}

std::optional<QString> choose(const DocumentSide &side, QWidget *parent)
{
    const std::optional<PartnerRow> row = side.isPurchase() ? TF_SelectGhs::choose(parent) : TF_SelectKh::choose(parent);
    if (!row) return std::nullopt;
    return row->id;
}
}
