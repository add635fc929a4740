#include "backoffice/service/repairdocbase.h"
#include "core/formkit/doclinesgrid.h"
#include "core/lines/docline.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/documents/p_selectprice.h"
#include "backoffice/documents/p_selectspck.h"
#include "backoffice/masterdata/engine/partners.h"
#include "backoffice/masterdata/p_selectkh.h"
#include "backoffice/masterdata/p_selectyg.h"
#include "backoffice/service/engine/repairorder.h"
#include "backoffice/service/p_selectitems.h"
#include "core/admin/rights.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/formguard.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_settitle.h"
#include "core/formkit/waitcursor.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace WR = WorkTables::Repair;

namespace {
// The dialog must fit a 768-pixel screen with both grids' footers showing.
void compact(QLayout *l)
{
    l->setContentsMargins(6, 2, 6, 4);
    l->setSpacing(4);
}
QLineEdit *lineEdit(QWidget *parent, const char *name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(readOnly);
    return e;
}
QPushButton *button(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}
QToolButton *ellipsis(QWidget *parent, const char *name, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QStringLiteral("..."));
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
TDecimalEdit *decimalEdit(QWidget *parent, const char *name, int decimals = 2)
{
    auto *e = new TDecimalEdit(decimals, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}
// Reads of parts and repair items as the lines grids keep them: the fields beside the
// line that their columns show.
DocLinesModel::Read partLines(const DMx::KeptRead &read)
{
    return {read, QStringLiteral("Auto_ID"), {QStringLiteral("zje"), QStringLiteral("Replace_ZT")}};
}

DocLinesModel::Read labourLines(const DMx::KeptRead &read)
{
    return {read, QStringLiteral("Auto_ID"),
            {QStringLiteral("R_Name"), QStringLiteral("ze"), QStringLiteral("Personnel_Name"), QStringLiteral("R_FetchMoney")}};
}
} // namespace

TRepairDocBase::TRepairDocBase(const QString &formName, const QString &caption, QWidget *parent)
    : QDialog(parent), m_formName(formName)
{
    setObjectName(formName);
    setWindowTitle(caption);
    m_price = Rights::Granted(Rights::Kc, 3);
    m_fee = Rights::Granted(Rights::Kc, 4);
    buildHead();
    buildCustomer();
    buildParts();
    buildLabour();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // leaving a panel hides it
        for (QFrame *p : {Panel1, Panel2})
            if (p->isVisible() && now && isAncestorOf(now) && !p->isAncestorOf(now)) p->hide();
    });
}

void TRepairDocBase::buildHead()
{
    m_headerRow = new QWidget(this);
    Edit1 = lineEdit(m_headerRow, "Edit1", true);
    Edit2 = lineEdit(m_headerRow, "Edit2", true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit2->setFocusPolicy(Qt::NoFocus);
}

void TRepairDocBase::buildCustomer()
{
    m_customerGroup = new QGroupBox(QStringLiteral("客户信息"), this);
    auto *g = new QGridLayout(m_customerGroup);
    compact(g);
    AdvEdit1 = lineEdit(m_customerGroup, "AdvEdit1");
    AdvEdit1->setToolTip(QStringLiteral("可以输入客户编号、名称、名称简拼、车牌号码查询"));
    SpeedButton7 = ellipsis(m_customerGroup, "SpeedButton7", QStringLiteral("查找客户"));
    AdvEdit2 = lineEdit(m_customerGroup, "AdvEdit2");
    AdvEdit3 = lineEdit(m_customerGroup, "AdvEdit3");
    BalanceLabel = new QLabel(QStringLiteral("客户欠款："), m_customerGroup);
    AdvEdit4 = lineEdit(m_customerGroup, "AdvEdit4", true);
    AdvEdit4->setFocusPolicy(Qt::NoFocus);
    AdvEdit4->setText(QStringLiteral("0.00"));
    AdvComboBox1 = new QComboBox(m_customerGroup);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->setEditable(true);
    AdvComboBox1->setToolTip(QStringLiteral("双击查找车牌号码"));
    AdvEdit5 = lineEdit(m_customerGroup, "AdvEdit5");
    auto *name = new QHBoxLayout;
    name->setSpacing(0);
    name->addWidget(AdvEdit1);
    name->addWidget(SpeedButton7);
    g->addWidget(new QLabel(QStringLiteral("客户名称："), m_customerGroup), 0, 0);
    g->addLayout(name, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("联系人："), m_customerGroup), 0, 2);
    g->addWidget(AdvEdit2, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("联系电话："), m_customerGroup), 0, 4);
    g->addWidget(AdvEdit3, 0, 5);
    g->addWidget(BalanceLabel, 0, 6);
    g->addWidget(AdvEdit4, 0, 7);
    g->addWidget(new QLabel(QStringLiteral("车牌号码："), m_customerGroup), 1, 0);
    g->addWidget(AdvComboBox1, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("品牌车型："), m_customerGroup), 1, 2);
    g->addWidget(AdvEdit5, 1, 3);
    connect(SpeedButton7, &QToolButton::clicked, this, &TRepairDocBase::SpeedButton7Click);
    AdvEdit1->installEventFilter(this);
    AdvComboBox1->installEventFilter(this);
    AdvComboBox1->lineEdit()->installEventFilter(this);
}

void TRepairDocBase::buildParts()
{
    m_partsGroup = new QGroupBox(QStringLiteral("使用配件"), this);
    auto *v = new QVBoxLayout(m_partsGroup);
    compact(v);
    auto *bar = new QHBoxLayout;
    SpeedButton1 = button(m_partsGroup, "SpeedButton1", QStringLiteral("添加配件"));
    SpeedButton2 = button(m_partsGroup, "SpeedButton2", QStringLiteral("修改配件"));
    SpeedButton3 = button(m_partsGroup, "SpeedButton3", QStringLiteral("删除配件"));
    for (QPushButton *b : {SpeedButton1, SpeedButton2, SpeedButton3}) bar->addWidget(b);
    bar->addStretch(1);
    v->addLayout(bar);
    auto *row = new QHBoxLayout;
    DocLinesGrid::Setup parts;
    parts.columns = {KvGridColumn(QStringLiteral("P_ID"), QStringLiteral("配件编码"), KvGridColumn::Text, 90),
                     KvGridColumn(QStringLiteral("P_Name"), QStringLiteral("配件名称"), KvGridColumn::Text, 150),
                     KvGridColumn(QStringLiteral("P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 50),
                     KvGridColumn(QStringLiteral("dj"), QStringLiteral("单价"), KvGridColumn::Money, 80).withEditable(m_price),
                     KvGridColumn(QStringLiteral("sl"), QStringLiteral("数量"), KvGridColumn::Quantity, 60)
                         .withEditable().withSum().withDecimals(0),
                     KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money, 90).withSum(),
                     KvGridColumn(QStringLiteral("bz"), QStringLiteral("备注"), KvGridColumn::Text, 150).withEditable(),
                     KvGridColumn(QStringLiteral("Auto_ID"), QStringLiteral("Auto_ID"), KvGridColumn::Integer, 40).hidden()};
    // a typed price (with U_Kc 3), whole quantity, note or 确认更换, written at once
    parts.rule = [this](DocLines::Line &, const QString &field, const QVariant &) {
        const bool typed = (field == u"dj" && m_price) || field == u"sl" || field == u"bz" || field == u"Replace_ZT";
        return DocLinesGrid::Edit{typed, {}};
    };
    parts.write = [this](const DocLines::Line &l, const QString &field, const QVariant &v) { partTyped(l.autoId, field, v); };
    parts.lineRead = [](int id) { return partLines(RepairOrder::partRead(id)); };
    parts.add = [this] { SpeedButton1Click(); };
    parts.change = [this] { SpeedButton2Click(); };
    parts.remove = [this] { SpeedButton3Click(); };
    parts.layout = m_formName;
    m_parts = new DocLinesGrid(parts, m_partsGroup);
    DBGridEh1 = m_parts->grid();
    connect(m_parts, &DocLinesGrid::linesChanged, this, &TRepairDocBase::refreshTotals);
    DBGridEh1->setMinimumVisibleRows(3);
    DBGridEh1->view()->setTabKeyNavigation(false); // Tab moves on to the next control; arrows move in the grid
    row->addWidget(DBGridEh1, 1);
    Panel1 = new QFrame(m_partsGroup);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *pg = new QGridLayout(Panel1);
    AdvEdit14 = decimalEdit(Panel1, "AdvEdit14");
    AdvEdit15 = lineEdit(Panel1, "AdvEdit15");
    AdvEdit15->setValidator(new QIntValidator(0, 999999, AdvEdit15));
    AdvEdit16 = decimalEdit(Panel1, "AdvEdit16");
    AdvEdit16->setEnabled(false);
    SpeedButton8 = ellipsis(Panel1, "SpeedButton8", QStringLiteral("选择其它价格"));
    Button5 = button(Panel1, "Button5", QStringLiteral("确定"));
    Button6 = button(Panel1, "Button6", QStringLiteral("取消"));
    pg->addWidget(new QLabel(QStringLiteral("售价："), Panel1), 0, 0);
    pg->addWidget(AdvEdit14, 0, 1);
    pg->addWidget(SpeedButton8, 0, 2);
    pg->addWidget(new QLabel(QStringLiteral("数量："), Panel1), 1, 0);
    pg->addWidget(AdvEdit15, 1, 1);
    pg->addWidget(new QLabel(QStringLiteral("总金额："), Panel1), 2, 0);
    pg->addWidget(AdvEdit16, 2, 1);
    pg->addWidget(Button5, 3, 0);
    pg->addWidget(Button6, 3, 1);
    Panel1->hide();
    row->addWidget(Panel1);
    v->addLayout(row, 1);
    AdvEdit14->setEnabled(m_price);
    connect(SpeedButton1, &QPushButton::clicked, this, &TRepairDocBase::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TRepairDocBase::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TRepairDocBase::SpeedButton3Click);
    connect(SpeedButton8, &QToolButton::clicked, this, [this] {
        PartPriceChoice();
        AdvEdit15->setFocus();
    });
    connect(Button5, &QPushButton::clicked, this, &TRepairDocBase::Button5Click);
    connect(Button6, &QPushButton::clicked, Panel1, &QWidget::hide);
    connect(AdvEdit14, &QLineEdit::textChanged, this, &TRepairDocBase::updatePanelTotal);
    connect(AdvEdit15, &QLineEdit::textChanged, this, &TRepairDocBase::updatePanelTotal);
    connect(AdvEdit14, &QLineEdit::returnPressed, AdvEdit15, qOverload<>(&QWidget::setFocus));
    connect(AdvEdit15, &QLineEdit::returnPressed, this, &TRepairDocBase::Button5Click);
    auto *menu = new QMenu(DBGridEh1);
    menu->addAction(QStringLiteral("设置显示列"), this, [this] { GridServices::SeTtitle(DBGridEh1, this); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("添加配件"), this, &TRepairDocBase::SpeedButton1Click);
    menu->addAction(QStringLiteral("修改配件"), this, &TRepairDocBase::SpeedButton2Click);
    menu->addAction(QStringLiteral("删除配件"), this, &TRepairDocBase::SpeedButton3Click);
    menu->addAction(QStringLiteral("选择其它价格"), this, &TRepairDocBase::PartPriceChoice);
    DBGridEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1->view(), &QWidget::customContextMenuRequested, menu, [menu](const QPoint &) { menu->popup(QCursor::pos()); });
}

void TRepairDocBase::buildLabour()
{
    m_labourGroup = new QGroupBox(QStringLiteral("维修项目"), this);
    auto *v = new QVBoxLayout(m_labourGroup);
    compact(v);
    auto *bar = new QHBoxLayout;
    SpeedButton4 = button(m_labourGroup, "SpeedButton4", QStringLiteral("添加维修"));
    SpeedButton5 = button(m_labourGroup, "SpeedButton5", QStringLiteral("修改维修"));
    SpeedButton6 = button(m_labourGroup, "SpeedButton6", QStringLiteral("删除维修"));
    for (QPushButton *b : {SpeedButton4, SpeedButton5, SpeedButton6}) bar->addWidget(b);
    bar->addStretch(1);
    v->addLayout(bar);
    auto *row = new QHBoxLayout;
    DocLinesGrid::Setup labour;
    labour.name = QStringLiteral("DBGridEh2");
    labour.columns = {KvGridColumn(QStringLiteral("P_ID"), QStringLiteral("维修项目代码"), KvGridColumn::Text, 90),
                      KvGridColumn(QStringLiteral("R_Name"), QStringLiteral("维修项目名称"), KvGridColumn::Text, 150),
                      KvGridColumn(QStringLiteral("sl"), QStringLiteral("标准工时"), KvGridColumn::Quantity, 70)
                          .withEditable().withSum().withDecimals(2),
                      KvGridColumn(QStringLiteral("ze"), QStringLiteral("工时费"), KvGridColumn::Money, 80).withEditable(m_fee).withSum(),
                      KvGridColumn(QStringLiteral("Personnel_Name"), QStringLiteral("主修人"), KvGridColumn::Text, 80).withEditable(),
                      KvGridColumn(QStringLiteral("bz"), QStringLiteral("备注"), KvGridColumn::Text, 150).withEditable(),
                      KvGridColumn(QStringLiteral("Auto_ID"), QStringLiteral("Auto_ID"), KvGridColumn::Integer, 40).hidden(),
                      KvGridColumn(QStringLiteral("dj"), QStringLiteral("每工时收费"), KvGridColumn::Money, 80).hidden()};
    // typed hours, fee (with U_Kc 4), main technician or note, written at once
    labour.rule = [this](DocLines::Line &, const QString &field, const QVariant &) {
        const bool typed = field == u"sl" || (field == u"ze" && m_fee) || field == u"Personnel_Name" || field == u"bz";
        return DocLinesGrid::Edit{typed, {}};
    };
    labour.write = [this](const DocLines::Line &l, const QString &field, const QVariant &v) { labourTyped(l.autoId, field, v); };
    labour.lineRead = [](int id) { return labourLines(RepairOrder::labourLineRead(id)); };
    labour.add = [this] { SpeedButton4Click(); };
    labour.change = [this] { SpeedButton5Click(); };
    labour.remove = [this] { SpeedButton6Click(); };
    labour.layout = m_formName;
    m_labour = new DocLinesGrid(labour, m_labourGroup);
    DBGridEh2 = m_labour->grid();
    connect(m_labour, &DocLinesGrid::linesChanged, this, &TRepairDocBase::refreshTotals);
    DBGridEh2->setMinimumVisibleRows(3);
    DBGridEh2->view()->setTabKeyNavigation(false);
    row->addWidget(DBGridEh2, 1);
    Panel2 = new QFrame(m_labourGroup);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    auto *pg = new QGridLayout(Panel2);
    AdvEdit17 = decimalEdit(Panel2, "AdvEdit17");
    AdvEdit18 = decimalEdit(Panel2, "AdvEdit18");
    AdvEdit18->setEnabled(m_fee);
    Button7 = button(Panel2, "Button7", QStringLiteral("确定"));
    Button8 = button(Panel2, "Button8", QStringLiteral("取消"));
    pg->addWidget(new QLabel(QStringLiteral("标准工时："), Panel2), 0, 0);
    pg->addWidget(AdvEdit17, 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("工时费："), Panel2), 1, 0);
    pg->addWidget(AdvEdit18, 1, 1);
    pg->addWidget(Button7, 2, 0);
    pg->addWidget(Button8, 2, 1);
    Panel2->hide();
    row->addWidget(Panel2);
    v->addLayout(row, 1);
    connect(SpeedButton4, &QPushButton::clicked, this, &TRepairDocBase::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TRepairDocBase::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &TRepairDocBase::SpeedButton6Click);
    connect(Button7, &QPushButton::clicked, this, &TRepairDocBase::Button7Click);
    connect(Button8, &QPushButton::clicked, Panel2, &QWidget::hide);
    connect(AdvEdit17, &QLineEdit::textEdited, this, &TRepairDocBase::updateLabourFee);
    connect(AdvEdit17, &QLineEdit::returnPressed, this, [this] { m_fee ? AdvEdit18->setFocus() : Button7Click(); });
    connect(AdvEdit18, &QLineEdit::returnPressed, this, &TRepairDocBase::Button7Click);
    auto *menu = new QMenu(DBGridEh2);
    menu->addAction(QStringLiteral("设置显示列"), this, [this] { GridServices::SeTtitle(DBGridEh2, this); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("添加维修"), this, &TRepairDocBase::SpeedButton4Click);
    menu->addAction(QStringLiteral("修改维修"), this, &TRepairDocBase::SpeedButton5Click);
    menu->addAction(QStringLiteral("删除维修"), this, &TRepairDocBase::SpeedButton6Click);
    menu->addAction(QStringLiteral("选择主修人"), this, &TRepairDocBase::TechnicianChoice);
    DBGridEh2->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh2->view(), &QWidget::customContextMenuRequested, menu, [menu](const QPoint &) { menu->popup(QCursor::pos()); });
}

void TRepairDocBase::buildTitleRow(const QString &caption, const QList<QPair<QString, QWidget *>> &extra)
{
    auto *head = new QHBoxLayout(m_headerRow);
    head->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(caption, m_headerRow);
    title->setObjectName(QStringLiteral("DocTitle"));
    // a style sheet, since the main window's sheet sets every widget's font size
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; text-decoration: underline;"));
    head->addWidget(title);
    head->addStretch(1);
    for (const auto &[text, control] : extra) {
        head->addWidget(new QLabel(text, m_headerRow));
        head->addWidget(control);
    }
    head->addWidget(new QLabel(QStringLiteral("日期："), m_headerRow));
    head->addWidget(Edit2);
    head->addWidget(new QLabel(QStringLiteral("单号："), m_headerRow));
    head->addWidget(Edit1);
    Edit1->setMinimumWidth(150);
}

QLayout *TRepairDocBase::buildCommandBar(const QList<QPushButton *> &buttons)
{
    auto *bar = new QHBoxLayout;
    AdvComboBox2 = new QComboBox(this);
    AdvComboBox2->setObjectName(QStringLiteral("AdvComboBox2"));
    AdvComboBox2->addItems(RepairOrder::choices().handlers);
    AdvComboBox2->setCurrentIndex(-1);
    AdvComboBox2->setMinimumContentsLength(6);
    FormSettings::restore(AdvComboBox2);
    connect(AdvComboBox2, &QComboBox::currentTextChanged, AdvComboBox2, [this] { FormSettings::save(AdvComboBox2); });
    CheckBox1 = new QCheckBox(QStringLiteral("保存后继续添加"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("保存后打印单据"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    FormSettings::remember(CheckBox1, true);
    FormSettings::remember(CheckBox2, true);
    bar->addWidget(new QLabel(QStringLiteral("经办人："), this));
    bar->addWidget(AdvComboBox2);
    bar->addWidget(CheckBox1);
    bar->addWidget(CheckBox2);
    bar->addStretch(1);
    for (QPushButton *b : buttons) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    return bar;
}

TDecimalEdit *TRepairDocBase::amountEdit(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new TMoneyEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setValue(Currency());
    e->setMinimumWidth(80); // room for a five-figure amount with its decimals
    if (readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

void TRepairDocBase::compactLayout(QLayout *l) { compact(l); }

void TRepairDocBase::setTabChain(const QList<QWidget *> &order)
{
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

QList<QWidget *> TRepairDocBase::customerTabChain() const
{
    return {AdvEdit1, AdvEdit2, AdvEdit3, AdvComboBox1, AdvEdit5};
}

QList<QWidget *> TRepairDocBase::linesTabChain() const
{
    return {SpeedButton1, SpeedButton2, SpeedButton3, DBGridEh1->view(), AdvEdit14, SpeedButton8, AdvEdit15, Button5, Button6,
            SpeedButton4, SpeedButton5, SpeedButton6, DBGridEh2->view(), AdvEdit17, AdvEdit18, Button7, Button8};
}

void TRepairDocBase::showEvent(QShowEvent *e)
{
    // The style sheet and fonts apply once the dialog is polished: only then is the
    // height its rows need known. Never less, unless the screen is smaller.
    if (!m_sized && layout()) {
        m_sized = true;
        int need = layout()->minimumSize().height();
        if (const QScreen *s = screen()) need = qMin(need, s->availableGeometry().height() - 40);
        if (height() < need) resize(width(), need);
    }
    QDialog::showEvent(e);
}

bool TRepairDocBase::checkLinesAndCustomer()
{
    hidePanels();
    if (DBGridEh1->rowCount() == 0 && DBGridEh2->rowCount() == 0) {
        Msg::information(QStringLiteral("请选择待换配件或维修项目！"));
        DBGridEh1->view()->setFocus();
        return false;
    }
    if (m_customerId.isEmpty()) {
        Msg::information(QStringLiteral("请选择客户！"));
        AdvEdit1->setFocus();
        return false;
    }
    return true;
}

std::optional<QString> TRepairDocBase::write(const std::function<QString()> &engineCall)
{
    QString number;
    try {
        WaitCursor wait;
        number = engineCall();
    } catch (const Refusal &e) {
        // a shortage refused under the stock locks reads as the check before posting
        const bool shortage = e.code() == EngineError::Code::RepairShortageList;
        const QString caption = shortage ? QStringLiteral("系统信息") : QStringLiteral("保存失败");
        // the refused quantities and prices are the parts'
        const QString column = DocLinesGrid::column(EngineError::field(e.code()));
        if (!column.isEmpty()) refuseOnParts(e.message(), column, caption);
        else FormGuard::show(e, this, {}, caption);
        return std::nullopt;
    } catch (const DbError &e) {
        FormGuard::show(e, QStringLiteral("保存失败"), Msg::Icon::Information);
        return std::nullopt;
    }
    Edit1->setText(number);
    return number;
}

void TRepairDocBase::refuseOnParts(const QString &text, const QString &field, const QString &caption)
{
    m_parts->refuse(text, field, {}, caption);
}

bool TRepairDocBase::checkHandler()
{
    if (!AdvComboBox2->currentText().isEmpty()) return true;
    Msg::information(QStringLiteral("请选择经办人！"));
    AdvComboBox2->setFocus();
    return false;
}

void TRepairDocBase::keyPressEvent(QKeyEvent *e)
{
    e->ignore();
    FormKeyDown(e);
    if (!e->isAccepted()) QDialog::keyPressEvent(e);
}

void TRepairDocBase::reject()
{
    if (!m_closing && DBGridEh1->rowCount() > 0 && !Msg::question(closeQuestion())) return;
    QDialog::reject();
}

void TRepairDocBase::done(int r)
{
    saveLayouts();
    QDialog::done(r);
}

QString TRepairDocBase::number() const { return Edit1->text(); }

void TRepairDocBase::setNumber(const QString &number, const QString &date)
{
    Edit1->setText(number);
    Edit2->setText(date);
}

void TRepairDocBase::saveLayouts() const
{
    m_parts->saveLayout();
    m_labour->saveLayout();
}

void TRepairDocBase::setPartColumns(const QList<KvGridColumn> &columns) { m_parts->setColumns(columns); }
void TRepairDocBase::setLabourColumns(const QList<KvGridColumn> &columns) { m_labour->setColumns(columns); }

void TRepairDocBase::hidePanels()
{
    Panel1->hide();
    Panel2->hide();
}

int TRepairDocBase::currentAutoId(TKvGrid *g) const
{
    const int row = g->currentRow();
    return row < 0 ? 0 : g->model()->value(row, QStringLiteral("Auto_ID")).toInt();
}

void TRepairDocBase::reloadParts(int autoId) { m_parts->load(partLines(RepairOrder::partsRead(number())), autoId); }

void TRepairDocBase::reloadLabour(int autoId) { m_labour->load(labourLines(RepairOrder::labourRead(number())), autoId); }

void TRepairDocBase::refreshTotals()
{
    const RepairOrder::Totals t = RepairOrder::totals(number());
    amountsChanged(t.parts, t.labour);
}

void TRepairDocBase::LoadLines()
{
    reloadParts();
    reloadLabour();
    refreshTotals();
}

// ---- customer and car

void TRepairDocBase::clearCustomer()
{
    m_customerId.clear();
    AdvEdit1->clear();
    AdvEdit2->clear();
    AdvEdit3->clear();
    AdvEdit4->setText(QStringLiteral("0.00"));
    AdvComboBox1->clear();
    AdvComboBox1->setCurrentText(QString());
    AdvEdit5->clear();
    m_rules.loadPartner(std::nullopt);
}

void TRepairDocBase::setCustomerBalance(Currency balance)
{
    if (balance < Currency(0)) {
        BalanceLabel->setText(QStringLiteral("客户预付："));
        AdvEdit4->setText((-balance).format(2));
    } else {
        BalanceLabel->setText(QStringLiteral("客户欠款："));
        AdvEdit4->setText(balance.format(2));
    }
}

void TRepairDocBase::setCustomer(const QString &customerId, const QString &name, const QString &linkman, const QString &tel,
                                 Currency balance)
{
    m_customerId = customerId;
    AdvEdit1->setText(name);
    AdvEdit2->setText(linkman);
    AdvEdit3->setText(tel);
    setCustomerBalance(balance);
}

bool TRepairDocBase::loadCustomer(const QString &customerId, bool withCars)
{
    const auto c = PartnerStore::customers().Find(customerId);
    if (!c) return false;
    m_customerId = c->id;
    AdvEdit1->setText(c->name);
    AdvEdit2->setText(c->linkman);
    AdvEdit3->setText(c->tel);
    setCustomerBalance(c->balance);
    if (withCars) {
        const QList<RepairOrder::Car> cars = RepairOrder::carsOf(c->id);
        AdvComboBox1->clear();
        for (const RepairOrder::Car &car : cars) AdvComboBox1->addItem(car.carNo);
        AdvComboBox1->setCurrentIndex(-1);
        AdvComboBox1->setCurrentText(QString());
        if (cars.size() == 1) {
            AdvComboBox1->setCurrentIndex(0);
            AdvEdit5->setText(cars.first().carType);
        }
    }
    return true;
}

void TRepairDocBase::SpeedButton7Click()
{
    const bool fromCar = sender() == AdvComboBox1 || AdvComboBox1->hasFocus();
    const QString text = fromCar ? AdvComboBox1->currentText() : AdvEdit1->text();
    const auto c = TF_SelectKh::choose(this, text, true);
    if (!c) return;
    loadCustomer(c->id, true);
    AdvComboBox1->setFocus();
}

void TRepairDocBase::AdvComboBox1Exit()
{
    const QString no = AdvComboBox1->currentText().trimmed();
    if (no.isEmpty()) return;
    const auto car = RepairOrder::carByNumber(no);
    if (!car) return;
    AdvEdit5->setText(car->carType);
    if (car->customerId != m_customerId) loadCustomer(car->customerId, false);
}

bool TRepairDocBase::eventFilter(QObject *o, QEvent *e)
{
    if (o == AdvEdit1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) {
            SpeedButton7Click();
            return true;
        }
    } else if (o == AdvEdit1 && e->type() == QEvent::MouseButtonDblClick) {
        SpeedButton7Click();
        return true;
    } else if ((o == AdvComboBox1 || o == AdvComboBox1->lineEdit()) && e->type() == QEvent::MouseButtonDblClick) {
        AdvComboBox1->setFocus();
        SpeedButton7Click();
        return true;
    } else if ((o == AdvComboBox1 || o == AdvComboBox1->lineEdit()) && e->type() == QEvent::FocusOut) {
        AdvComboBox1Exit();
    }
    return QDialog::eventFilter(o, e);
}

// ---- parts

void TRepairDocBase::SpeedButton1Click()
{
    TF_SelectSPck d(this);
    d.setWindowTitle(QStringLiteral("选择配件 当前仓库(") + warehouse() + u')');
    d.SheetId = number();
    d.PartnerId = m_customerId;
    d.WareName = warehouse();
    d.PriceReadOnly = !m_price;
    prepareGoodsPicker(d);
    d.SpeedButton6Click();
    if (Modal::exec(&d) != QDialog::Accepted) return;
    reloadParts();
    refreshTotals();
    partsAdded();
}

void TRepairDocBase::SpeedButton2Click()
{
    const int row = DBGridEh1->currentRow();
    if (row < 0) return;
    AdvEdit14->setValue(DBGridEh1->model()->value(row, QStringLiteral("dj")).value<Currency>());
    AdvEdit15->setText(DBGridEh1->model()->value(row, QStringLiteral("sl")).value<Currency>().format(0));
    updatePanelTotal();
    Panel2->hide();
    Panel1->show();
    (m_price ? static_cast<QWidget *>(AdvEdit14) : AdvEdit15)->setFocus();
}

void TRepairDocBase::updatePanelTotal()
{
    AdvEdit16->setValue(AdvEdit14->value() * Currency::fromString(AdvEdit15->text()));
}

void TRepairDocBase::Button5Click()
{
    const int id = currentAutoId(DBGridEh1);
    if (!id) return;
    if (!FormGuard::run(this, [&] { WR::setPart(id, AdvEdit14->value(), Currency::fromString(AdvEdit15->text())); })) return;
    Panel1->hide();
    reloadParts(id);
    refreshTotals();
    DBGridEh1->view()->setFocus();
}

void TRepairDocBase::PartPriceChoice()
{
    const int row = DBGridEh1->currentRow();
    if (row < 0 || !m_price) return;
    const int id = currentAutoId(DBGridEh1);
    const QString goods = DBGridEh1->model()->value(row, QStringLiteral("P_ID")).toString();
    const QList<DocLines::NamedPrice> prices = DocLines::namedPrices(DocLines::Side::Repair, WorkTables::goodsPrices(goods));
    const auto i = TF_SelectPrice::choose(prices, this);
    if (!i) return;
    if (Panel1->isVisible()) {
        AdvEdit14->setValue(prices.at(*i).price);
        return;
    }
    FormGuard::run(this, [&] { WR::setPartPrice(id, prices.at(*i).price); });
    reloadParts(id);
    refreshTotals();
}

void TRepairDocBase::partTyped(int id, const QString &field, const QVariant &v)
{
    if (field == u"dj") {
        WR::setPartPrice(id, v.value<Currency>());
        // after a price the quantity is next
        QMetaObject::invokeMethod(this, [this] {
            const int r = DBGridEh1->currentRow();
            if (r >= 0) DBGridEh1->view()->setCurrentIndex(DBGridEh1->proxy()->mapFromSource(
                DBGridEh1->model()->index(r, DBGridEh1->model()->columnOf(QStringLiteral("sl")))));
        }, Qt::QueuedConnection);
    } else if (field == u"sl") {
        WR::setPartQuantity(id, v.value<Currency>());
    } else if (field == u"bz") {
        WR::setNote(id, v.toString());
    } else if (field == u"Replace_ZT") {
        WR::setReplace(id, v.toBool());
    }
}

void TRepairDocBase::SpeedButton3Click()
{
    const int id = currentAutoId(DBGridEh1);
    if (!id) return;
    if (!Msg::question(QStringLiteral("是否要删除该配件信息?"))) return;
    WorkTables::deleteLine(id);
    reloadParts();
    refreshTotals();
}

// ---- repair items

void TRepairDocBase::SpeedButton4Click()
{
    TF_SelectItems d(this);
    d.SheetId = number();
    d.setFeeEditable(m_fee);
    d.SpeedButton1Click();
    if (Modal::exec(&d) != QDialog::Accepted) return;
    reloadLabour();
    refreshTotals();
}

void TRepairDocBase::SpeedButton5Click()
{
    const int row = DBGridEh2->currentRow();
    if (row < 0) return;
    m_labourPerHour = DBGridEh2->model()->value(row, QStringLiteral("dj")).value<Currency>();
    AdvEdit17->setValue(DBGridEh2->model()->value(row, QStringLiteral("sl")).value<Currency>());
    AdvEdit18->setValue(DBGridEh2->model()->value(row, QStringLiteral("ze")).value<Currency>());
    Panel1->hide();
    Panel2->show();
    AdvEdit17->setFocus();
    AdvEdit17->selectAll();
}

void TRepairDocBase::updateLabourFee()
{
    AdvEdit18->setValue((AdvEdit17->value() * m_labourPerHour).rounded(2));
}

void TRepairDocBase::Button7Click()
{
    const int id = currentAutoId(DBGridEh2);
    if (!id) return;
    if (!FormGuard::run(this, [&] {
            if (m_fee) WR::setLabour(id, AdvEdit17->value(), AdvEdit18->value());
            else WR::setLabourHours(id, AdvEdit17->value());
        }))
        return;
    Panel2->hide();
    reloadLabour(id);
    refreshTotals();
    DBGridEh2->view()->setFocus();
}

void TRepairDocBase::TechnicianChoice()
{
    const int id = currentAutoId(DBGridEh2);
    if (!id) return;
    const auto e = TF_SelectYG::choose(this);
    if (!e) return;
    WR::setTechnician(id, e->name);
    reloadLabour(id);
}

void TRepairDocBase::labourTyped(int id, const QString &field, const QVariant &v)
{
    if (field == u"sl") WR::setLabourHours(id, v.value<Currency>());
    else if (field == u"ze") WR::setLabourFee(id, v.value<Currency>());
    else if (field == u"Personnel_Name") WR::setTechnician(id, v.toString());
    else if (field == u"bz") WR::setNote(id, v.toString());
}

void TRepairDocBase::SpeedButton6Click()
{
    const int id = currentAutoId(DBGridEh2);
    if (!id) return;
    if (!Msg::question(QStringLiteral("是否要删除该维修项目?"))) return;
    WorkTables::deleteLine(id);
    reloadLabour();
    refreshTotals();
}
