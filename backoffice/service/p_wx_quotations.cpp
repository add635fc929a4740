#include "backoffice/service/p_wx_quotations.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/documents/p_selectspck.h"
#include "backoffice/masterdata/engine/partners.h"
#include "backoffice/service/engine/quotation.h"
#include "backoffice/service/engine/repairorder.h"
#include "backoffice/service/p_wx_wxd.h"
#include "core/admin/rights.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/columnlength.h"
#include "core/formkit/formguard.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/waitcursor.h"
#include "core/reportdesign/reportdesigner.h"
#include "core/reportui/documentprinter.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_wx_Quotations)

namespace {
const QString Form = QStringLiteral("F_wx_Quotations");
QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
QPushButton *command(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

TF_wx_Quotations::TF_wx_Quotations(QWidget *parent) : TRepairDocBase(Form, QStringLiteral("估价单"), parent)
{
    buildForm();
    // every free text takes at most what its column of the stored quotation holds
    const QString q = QStringLiteral("Quotations");
    ColumnLength::limit(AdvEdit2, q, QStringLiteral("C_Linkman"));
    ColumnLength::limit(AdvEdit3, q, QStringLiteral("C_Tel"));
    ColumnLength::limit(AdvComboBox1->lineEdit(), q, QStringLiteral("CarNO"));
    ColumnLength::limit(AdvEdit5, q, QStringLiteral("C_Type"));
    ColumnLength::limit(AdvEdit6, q, QStringLiteral("Fault"));
    ColumnLength::limit(Memo1, QStringLiteral("备注说明"), {{q, QStringLiteral("bz")}});
    takeNumber();
    LoadLines();
}

void TF_wx_Quotations::buildForm()
{
    // the parts to replace carry "确认更换", ticked in place; the repair items no technician
    partsGroup()->setTitle(QStringLiteral("待换配件"));
    setPartColumns({KvGridColumn(QStringLiteral("P_ID"), QStringLiteral("配件编码"), KvGridColumn::Text, 90),
                           KvGridColumn(QStringLiteral("P_Name"), QStringLiteral("配件名称"), KvGridColumn::Text, 150),
                           KvGridColumn(QStringLiteral("P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 50),
                           KvGridColumn(QStringLiteral("dj"), QStringLiteral("单价"), KvGridColumn::Money, 80).withEditable(canChangePrice()),
                           KvGridColumn(QStringLiteral("sl"), QStringLiteral("数量"), KvGridColumn::Quantity, 60)
                               .withEditable().withSum().withDecimals(0),
                           KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money, 90).withSum(),
                           KvGridColumn(QStringLiteral("Replace_ZT"), QStringLiteral("确认更换"), KvGridColumn::Check, 60).withEditable(),
                           KvGridColumn(QStringLiteral("bz"), QStringLiteral("备注"), KvGridColumn::Text, 150).withEditable(),
                           KvGridColumn(QStringLiteral("Auto_ID"), QStringLiteral("Auto_ID"), KvGridColumn::Integer, 40).hidden()});
    setLabourColumns({KvGridColumn(QStringLiteral("P_ID"), QStringLiteral("维修项目代码"), KvGridColumn::Text, 90),
                           KvGridColumn(QStringLiteral("R_Name"), QStringLiteral("维修项目名称"), KvGridColumn::Text, 150),
                           KvGridColumn(QStringLiteral("sl"), QStringLiteral("标准工时"), KvGridColumn::Quantity, 70)
                               .withEditable().withSum().withDecimals(2),
                           KvGridColumn(QStringLiteral("ze"), QStringLiteral("工时费"), KvGridColumn::Money, 80).withEditable(canChangeFee()).withSum(),
                           KvGridColumn(QStringLiteral("bz"), QStringLiteral("备注"), KvGridColumn::Text, 150).withEditable(),
                           KvGridColumn(QStringLiteral("Auto_ID"), QStringLiteral("Auto_ID"), KvGridColumn::Integer, 40).hidden(),
                           KvGridColumn(QStringLiteral("dj"), QStringLiteral("每工时收费"), KvGridColumn::Money, 80).hidden()});

    for (QMenu *m : DBGridEh2->findChildren<QMenu *>())
        for (QAction *a : m->actions())
            if (a->text() == QStringLiteral("选择主修人")) a->setVisible(false); // a quotation names no technician

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 6, 8, 6);
    v->setSpacing(4);
    buildTitleRow(QStringLiteral("估价单"));
    v->addWidget(headerRow());
    auto *cg = static_cast<QGridLayout *>(customerGroup()->layout());
    AdvEdit6 = new QLineEdit(customerGroup());
    AdvEdit6->setObjectName(QStringLiteral("AdvEdit6"));
    cg->addWidget(new QLabel(QStringLiteral("故障问题："), customerGroup()), 1, 4);
    cg->addWidget(AdvEdit6, 1, 5, 1, 3);
    v->addWidget(customerGroup());
    v->addWidget(partsGroup(), 3);
    v->addWidget(labourGroup(), 2);

    auto *foot = new QHBoxLayout;
    auto *money = new QGroupBox(QStringLiteral("费用估算"), this);
    auto *mg = new QGridLayout(money);
    compactLayout(mg);
    AdvEdit7 = amountEdit(money, "AdvEdit7", true);
    AdvEdit8 = amountEdit(money, "AdvEdit8", true);
    AdvEdit9 = amountEdit(money, "AdvEdit9", false);
    AdvEdit10 = amountEdit(money, "AdvEdit10", true);
    const QList<QPair<QString, QWidget *>> cells = {{QStringLiteral("配件估价："), AdvEdit7}, {QStringLiteral("工时估价："), AdvEdit8},
                                                    {QStringLiteral("其它费用："), AdvEdit9}, {QStringLiteral("合计费用："), AdvEdit10}};
    for (int i = 0; i < cells.size(); ++i) {
        mg->addWidget(new QLabel(cells[i].first, money), i / 2, (i % 2) * 2);
        mg->addWidget(cells[i].second, i / 2, (i % 2) * 2 + 1);
    }
    foot->addWidget(money, 2);
    auto *memo = new QGroupBox(QStringLiteral("备注说明"), this);
    auto *mv = new QVBoxLayout(memo);
    compactLayout(mv);
    Memo1 = new QPlainTextEdit(memo);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setTabChangesFocus(true);
    Memo1->setMaximumHeight(70);
    mv->addWidget(Memo1);
    foot->addWidget(memo, 2);
    v->addLayout(foot);

    Button1 = command(this, "Button1", QStringLiteral("保存(F5)"));
    Button2 = command(this, "Button2", QStringLiteral("退出(Esc)"));
    Button4 = command(this, "Button4", QStringLiteral("设计估价单"));
    Button3 = command(this, "Button3", QStringLiteral("生成维修单"));
    v->addLayout(buildCommandBar({Button3, Button4, Button1, Button2}));
    setMinimumSize(960, 680);

    for (QPushButton *b : {SpeedButton1, SpeedButton4}) b->setToolTip(QStringLiteral("快捷键F8"));
    for (QPushButton *b : {SpeedButton2, SpeedButton5}) b->setToolTip(QStringLiteral("快捷键F9"));
    for (QPushButton *b : {SpeedButton3, SpeedButton6}) b->setToolTip(QStringLiteral("快捷键F10"));

    connect(Button1, &QPushButton::clicked, this, &TF_wx_Quotations::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_wx_Quotations::reject);
    connect(Button3, &QPushButton::clicked, this, &TF_wx_Quotations::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TF_wx_Quotations::Button4Click);
    connect(AdvEdit9, &QLineEdit::textChanged, this, &TF_wx_Quotations::showTotal);
    auto chain = [](QLineEdit *from, QWidget *to) { QObject::connect(from, &QLineEdit::returnPressed, to, [to] { to->setFocus(); }); };
    chain(AdvEdit2, AdvEdit3);
    chain(AdvEdit3, AdvComboBox1);
    chain(AdvComboBox1->lineEdit(), AdvEdit5);
    chain(AdvEdit5, AdvEdit6);
    QList<QWidget *> tabs = customerTabChain();
    tabs << AdvEdit6 << linesTabChain() << AdvEdit9 << Memo1 << AdvComboBox2 << CheckBox1 << CheckBox2 << Button3 << Button4
         << Button1 << Button2;
    setTabChain(tabs);
}

void TF_wx_Quotations::takeNumber()
{
    Edit2->setText(today());
    Edit1->setText(Quotation::NextNumber(QDate::currentDate()));
}

void TF_wx_Quotations::amountsChanged(Currency parts, Currency labour)
{
    m_parts = parts;
    m_labour = labour;
    AdvEdit7->setValue(parts);
    AdvEdit8->setValue(labour);
    showTotal();
}

void TF_wx_Quotations::showTotal() { AdvEdit10->setValue(m_parts + m_labour + AdvEdit9->value()); }

void TF_wx_Quotations::partsAdded() { AdvEdit9->setFocus(); }

void TF_wx_Quotations::prepareGoodsPicker(TF_SelectSPck &picker)
{
    picker.setWindowTitle(QStringLiteral("选择配件"));
    const int stock = picker.DBGridEh1->model()->columnOf(QStringLiteral("Part_SL"));
    if (stock >= 0) picker.DBGridEh1->setColumnVisible(stock, false);
}

void TF_wx_Quotations::NewQuotation()
{
    hidePanels();
    takeNumber();
    clearCustomer();
    AdvEdit6->clear();
    Memo1->clear();
    AdvEdit9->setValue(Currency());
    LoadLines();
}

bool TF_wx_Quotations::checkHead()
{
    if (!checkLinesAndCustomer() || !checkHandler()) return false;
    if (const auto c = PartnerStore::customers().Find(customerId())) AdvEdit1->setText(c->name);
    return true;
}

bool TF_wx_Quotations::SaveQuotation(bool printing)
{
    Quotation::Head h;
    h.number = number();
    h.date = QDate::fromString(Edit2->text(), QStringLiteral("yyyy-MM-dd"));
    h.time = QTime::currentTime();
    h.customerId = customerId();
    h.customerName = AdvEdit1->text();
    h.linkman = AdvEdit2->text();
    h.tel = AdvEdit3->text();
    h.carNo = AdvComboBox1->currentText();
    h.carType = AdvEdit5->text();
    h.fault = AdvEdit6->text();
    h.other = AdvEdit9->value();
    h.memo = Memo1->toPlainText();
    h.handler = AdvComboBox2->currentText();
    const std::optional<QString> saved = write([&h] { return Quotation::save(h); });
    if (!saved) return false;
    if (!printing) return true;
    // the quotation stays saved whatever the print does
    if (CheckBox2->isChecked())
        FormGuard::run(this, [&] {
            DocumentPrinter(this).Print(DocumentPrint::GJD, *saved, {{QStringLiteral("操作员"), Globals::CurrentUserName}});
        });
    if (CheckBox1->isChecked()) NewQuotation();
    return true;
}

void TF_wx_Quotations::Button1Click()
{
    if (!checkHead()) return;
    if (SaveQuotation(true) && !CheckBox1->isChecked()) {
        m_closing = true;
        accept();
    }
}

void TF_wx_Quotations::Button3Click()
{
    if (!checkHead()) return;
    if (!Msg::question(QStringLiteral("确认要生成维修单吗?"))) return;
    if (!SaveQuotation(false)) return;
    m_closing = true;
    TF_wx_wxd order(this);
    TF_wx_wxd::QuotationHead h;
    h.customerId = customerId();
    h.customerName = AdvEdit1->text();
    h.linkman = AdvEdit2->text();
    h.tel = AdvEdit3->text();
    h.carType = AdvEdit5->text();
    h.carNo = AdvComboBox1->currentText();
    h.memo = Memo1->toPlainText();
    h.handler = AdvComboBox2->currentText();
    order.TakeQuotation(h);
    if (!FormGuard::run(this, [&] { WorkTables::moveLines(number(), order.number()); })) {
        accept(); // the quotation stays saved
        return;
    }
    order.LoadLines();
    Modal::exec(&order);
    accept();
}

void TF_wx_Quotations::Button4Click()
{
    if (!Rights::Check(Rights::Setup, 14, this)) return;
    ReportDesign::editDocumentTemplate(QStringLiteral("gjd"), this);
}

void TF_wx_Quotations::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() != Qt::NoModifier && e->modifiers() != Qt::KeypadModifier) return;
    // the function keys act on the group holding the focus, the parts when neither does
    const bool items = labourGroup()->isAncestorOf(focusWidget());
    switch (e->key()) {
    case Qt::Key_F5: Button1->click(); break;
    case Qt::Key_F8: (items ? SpeedButton4 : SpeedButton1)->click(); break;
    case Qt::Key_F9: (items ? SpeedButton5 : SpeedButton2)->click(); break;
    case Qt::Key_F10: (items ? SpeedButton6 : SpeedButton3)->click(); break;
    default: return;
    }
    e->accept();
}
