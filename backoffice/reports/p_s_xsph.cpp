#include "backoffice/reports/p_s_xsph.h"
#include "core/formkit/formguard.h"
#include "backoffice/reports/reportparts.h"
#include "backoffice/reports/engine/salerankings.h"
#include "backoffice/reports/salesquerylink.h"
#include "backoffice/reports/treechoice.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/p_settitle.h"
#include "core/formkit/partnerpanel.h"
#include "core/formkit/returnquery.h"
#include "core/formkit/queryform.h"
#include "core/formkit/waitcursor.h"
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
using C = KvGridColumn;

QDateEdit *dateEdit(const char *name, QWidget *parent)
{
    auto *d = new QDateEdit(DateText::currentDateTime().date(), parent);
    d->setObjectName(QLatin1String(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-31")) + 40);
    return d;
}

QList<C> figures()
{
    return {C(QStringLiteral("xssl"), QStringLiteral("销售数量"), C::Quantity, 90).withFooter(C::FooterSum),
            C(QStringLiteral("xsje"), QStringLiteral("销售总额"), C::Money, 100).withFooter(C::FooterSum),
            C(QStringLiteral("xscb"), QStringLiteral("销售成本"), C::Money, 100).withFooter(C::FooterSum),
            C(QStringLiteral("lr"), QStringLiteral("利润"), C::Money, 100).withFooter(C::FooterSum)};
}

TKvGrid *rankingGrid(const char *name, const QList<C> &lead, QWidget *parent)
{
    auto *g = new TKvGrid(parent, QLatin1String(name));
    g->setColumns(lead + figures());
    g->setFrozenColumns(qMin(2, int(lead.size())));
    g->setFilterRowVisible(true);
    return g;
}

// One page's band: 查询日期 [from] 至 [to] [更多查询] <extra> [查询]
QHBoxLayout *dateBand(QVBoxLayout *v, QWidget *page, QDateEdit *from, QDateEdit *to, QPushButton *query, std::function<void()> run)
{
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("查询日期："), page));
    h->addWidget(from);
    h->addWidget(new QLabel(QStringLiteral("至"), page));
    h->addWidget(to);
    h->addWidget(QuickPicks::button(page, from, to, QuickPicks::Days, std::move(run)));
    h->addSpacing(8);
    h->addWidget(query);
    h->addStretch();
    v->addLayout(h);
    return h;
}

QPushButton *queryButton(const char *name, QWidget *page)
{
    auto *b = new QPushButton(QStringLiteral("查询"), page);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

void addCaptioned(QHBoxLayout *h, const QString &caption, QWidget *w)
{
    h->insertWidget(h->count() - 1, new QLabel(caption));
    h->insertWidget(h->count() - 1, w);
}

} // namespace

TF_S_XSPH::TF_S_XSPH(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_S_XSPH"));
    setCaption(QStringLiteral("销售排行"));
    const QStringList staff = ReportParts::activeStaff();
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    auto *tools = new QHBoxLayout;
    auto tool = [&](const char *name, const char *text, const char *hint, QStyle::StandardPixmap icon, void (TF_S_XSPH::*slot)()) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(hint));
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, slot);
        tools->addWidget(b);
        return b;
    };
    SpeedButton10 = tool("SpeedButton10", "导出", "快捷键是：F2", QStyle::SP_DialogSaveButton, &TF_S_XSPH::ExportClick);
    SpeedButton12 = tool("SpeedButton12", "打印", "快捷键是：F3", QStyle::SP_FileIcon, &TF_S_XSPH::PrintClick);
    SpeedButton3 = tool("SpeedButton3", "查看明细", "快捷键是：F4", QStyle::SP_FileDialogDetailedView, &TF_S_XSPH::LinesClick);
    SpeedButton13 = tool("SpeedButton13", "退出", "快捷键是：Esc", QStyle::SP_DialogCloseButton, &TKvForm::closeForm);
    tools->addStretch();
    v->addLayout(tools);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    v->addWidget(PageControl1, 1);

    // page 1: goods
    auto *p1 = new QWidget;
    auto *v1 = new QVBoxLayout(p1);
    DateTimePicker1 = dateEdit("DateTimePicker1", p1);
    DateTimePicker2 = dateEdit("DateTimePicker2", p1);
    BitBtn1 = queryButton("BitBtn1", p1);
    QHBoxLayout *b1 = dateBand(v1, p1, DateTimePicker1, DateTimePicker2, BitBtn1, [this] { BitBtn1Click(); });
    AdvEdit1 = new QLineEdit(p1);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    addCaptioned(b1, QStringLiteral("商品编码："), AdvEdit1);
    AdvComboBox1 = TKvQueryForm::choiceList("AdvComboBox1", QStringLiteral("所有单据"), {QStringLiteral("销售单据"), QStringLiteral("退货单据")});
    addCaptioned(b1, QStringLiteral("单据类型："), AdvComboBox1);
    auto *b1b = new QHBoxLayout;
    b1b->addStretch();
    v1->addLayout(b1b);
    AdvComboBox2 = TKvQueryForm::choiceList("AdvComboBox2", QStringLiteral("所有仓库"), Globals::UserWareList);
    addCaptioned(b1b, QStringLiteral("仓库名称："), AdvComboBox2);
    AdvComboBox4 = TKvQueryForm::choiceList("AdvComboBox4", QStringLiteral("所有员工"), staff);
    addCaptioned(b1b, QStringLiteral("经办人："), AdvComboBox4);
    AdvEditBtn1 = new QLineEdit(p1);
    AdvEditBtn1->setObjectName(QStringLiteral("AdvEditBtn1"));
    addCaptioned(b1b, QStringLiteral("商品类型："), AdvEditBtn1);
    AdvEditBtn3 = new QLineEdit(p1);
    AdvEditBtn3->setObjectName(QStringLiteral("AdvEditBtn3"));
    AdvEditBtn3->setToolTip(QStringLiteral("可以输入客户或会员编号、名称、简码查询"));
    addCaptioned(b1b, QStringLiteral("客户/会员："), AdvEditBtn3);
    PageControl2 = new QTabWidget(p1);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    DBGridEh4 = rankingGrid("DBGridEh4", {C(QStringLiteral("P_Specifications"), QStringLiteral("类别编号"), C::Text, 90).withFooter(C::FooterCount),
                                          C(QStringLiteral("NoteName"), QStringLiteral("类别名称"), C::Text, 140)}, p1);
    DBGridEh1 = rankingGrid("DBGridEh1", {C(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 100).withFooter(C::FooterText, QStringLiteral("记录数：")),
                                          C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 160).withFooter(C::FooterCount),
                                          C(QStringLiteral("T_P_Unit"), QStringLiteral("单位"), C::Text, 50),
                                          C(QStringLiteral("P_Type"), QStringLiteral("规格"), C::Text, 80),
                                          C(QStringLiteral("NoteName"), QStringLiteral("商品类型"), C::Text, 90)}, p1);
    QList<C> goodsColumns = DBGridEh1->model()->columns();
    goodsColumns << C(QStringLiteral("ll"), QStringLiteral("毛利率(%)"), C::Money, 80).withDecimals(2);
    DBGridEh1->setColumns(goodsColumns);
    PageControl2->addTab(DBGridEh4, QStringLiteral("商品分类排行"));
    PageControl2->addTab(DBGridEh1, QStringLiteral("商品明细排行"));
    v1->addWidget(PageControl2, 1);
    ClassChoice = new TTreeChoice(CategoryTree::Table::PartClass, AdvEditBtn1, p1);
    PartnerList::Config partners;
    partners.kinds = PartnerList::Customers | PartnerList::Members;
    partners.searchCarNo = true;
    PartnerPanel = new TKvPartnerPanel(partners, AdvEditBtn3, PageControl2);
    PageControl1->addTab(p1, QStringLiteral("商品销售排行"));

    // page 2: customers
    auto *p2 = new QWidget;
    auto *v2 = new QVBoxLayout(p2);
    DateTimePicker3 = dateEdit("DateTimePicker3", p2);
    DateTimePicker4 = dateEdit("DateTimePicker4", p2);
    BitBtn2 = queryButton("BitBtn2", p2);
    QHBoxLayout *b2 = dateBand(v2, p2, DateTimePicker3, DateTimePicker4, BitBtn2, [this] { BitBtn2Click(); });
    AdvEditBtn2 = new QLineEdit(p2);
    AdvEditBtn2->setObjectName(QStringLiteral("AdvEditBtn2"));
    addCaptioned(b2, QStringLiteral("客户类型："), AdvEditBtn2);
    AdvEdit2 = new QLineEdit(p2);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    addCaptioned(b2, QStringLiteral("客户名称或电话："), AdvEdit2);
    PageControl3 = new QTabWidget(p2);
    PageControl3->setObjectName(QStringLiteral("PageControl3"));
    DBGridEh5 = rankingGrid("DBGridEh5", {C(QStringLiteral("C_Type"), QStringLiteral("类别编号"), C::Text, 90).withFooter(C::FooterCount),
                                          C(QStringLiteral("NoteName"), QStringLiteral("类别名称"), C::Text, 140)}, p2);
    DBGridEh2 = rankingGrid("DBGridEh2", {C(QStringLiteral("DW_ID"), QStringLiteral("客户编号"), C::Text, 100).withFooter(C::FooterText, QStringLiteral("记录数：")),
                                          C(QStringLiteral("DW_Name"), QStringLiteral("客户名称"), C::Text, 160).withFooter(C::FooterCount)}, p2);
    PageControl3->addTab(DBGridEh5, QStringLiteral("客户分类排行"));
    PageControl3->addTab(DBGridEh2, QStringLiteral("客户明细排行"));
    v2->addWidget(PageControl3, 1);
    TypeChoice = new TTreeChoice(CategoryTree::Table::CustomerType, AdvEditBtn2, p2);
    PageControl1->addTab(p2, QStringLiteral("客户销售排行"));

    // page 3: handlers
    auto *p3 = new QWidget;
    auto *v3 = new QVBoxLayout(p3);
    DateTimePicker5 = dateEdit("DateTimePicker5", p3);
    DateTimePicker6 = dateEdit("DateTimePicker6", p3);
    BitBtn3 = queryButton("BitBtn3", p3);
    QHBoxLayout *b3 = dateBand(v3, p3, DateTimePicker5, DateTimePicker6, BitBtn3, [this] { BitBtn3Click(); });
    AdvEdit3 = new QLineEdit(p3);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    addCaptioned(b3, QStringLiteral("员工名称或简码："), AdvEdit3);
    DBGridEh3 = rankingGrid("DBGridEh3", {C(QStringLiteral("Personnel_Name"), QStringLiteral("员工姓名"), C::Text, 120).withFooter(C::FooterCount)}, p3);
    v3->addWidget(DBGridEh3, 1);
    PageControl1->addTab(p3, QStringLiteral("员工销售排行"));

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    status->showMessage(QStringLiteral("  F2-导出 F3-打印 Esc-退出"));
    v->addWidget(status);

    connect(BitBtn1, &QPushButton::clicked, this, &TF_S_XSPH::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_S_XSPH::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TF_S_XSPH::BitBtn3Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_S_XSPH::BitBtn1Click);
    connect(AdvEdit2, &QLineEdit::returnPressed, this, &TF_S_XSPH::BitBtn2Click);
    connect(AdvEdit3, &QLineEdit::returnPressed, this, &TF_S_XSPH::BitBtn3Click);
    connect(PartnerPanel, &TKvPartnerPanel::queryRequested, this, &TF_S_XSPH::BitBtn1Click);
    connect(ClassChoice, &TTreeChoice::chosen, this, [this] {
        BitBtn1Click();
        AdvEdit1->setFocus();
    });
    connect(TypeChoice, &TTreeChoice::chosen, this, [this] {
        BitBtn2Click();
        AdvEdit2->setFocus();
    });
    // Enter in the type edit moves on to the search edit
    connect(AdvEditBtn2, &QLineEdit::returnPressed, AdvEdit2, qOverload<>(&QWidget::setFocus));
    for (TKvGrid *g : {DBGridEh1, DBGridEh2, DBGridEh3})
        connect(g, &TKvGrid::rowDoubleClicked, this, &TF_S_XSPH::LinesClick);
    // the goods class and handler grids share one menu, as the other grids have theirs
    QMenu *shared = gridMenu(DBGridEh4, false);
    attachMenu(DBGridEh3, shared);
    gridMenu(DBGridEh1, true);
    gridMenu(DBGridEh5, false);
    gridMenu(DBGridEh2, true);
    // Return in a page's conditions runs that page's ranking, once
    m_returnKeys = ReturnRunsQuery::install(
        this,
        [this] {
            switch (PageControl1->currentIndex()) {
            case 1: BitBtn2Click(); break;
            case 2: BitBtn3Click(); break;
            default: BitBtn1Click();
            }
        },
        {BitBtn1, BitBtn2, BitBtn3});
    BitBtn1Click();
}

QMenu *TF_S_XSPH::gridMenu(TKvGrid *grid, bool lines)
{
    auto *m = new QMenu(this);
    m->addAction(QStringLiteral("设置显示列"), this, [this, m] {
        // the grid whose menu was opened
        if (auto *g = m->property("grid").value<TKvGrid *>()) GridServices::SeTtitle(g, this);
    });
    m->addSeparator();
    if (lines) m->addAction(QStringLiteral("查看明细"), this, &TF_S_XSPH::LinesClick);
    m->addAction(QStringLiteral("导    出"), this, &TF_S_XSPH::ExportClick);
    m->addAction(QStringLiteral("打    印"), this, &TF_S_XSPH::PrintClick);
    attachMenu(grid, m);
    return m;
}

void TF_S_XSPH::attachMenu(TKvGrid *grid, QMenu *m)
{
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->view(), &QWidget::customContextMenuRequested, this, [grid, m](const QPoint &p) {
        m->setProperty("grid", QVariant::fromValue(grid));
        m->popup(grid->view()->viewport()->mapToGlobal(p));
    });
}

TKvGrid *TF_S_XSPH::activeGrid() const
{
    switch (PageControl1->currentIndex()) {
    case 0: return PageControl2->currentIndex() == 0 ? DBGridEh4 : DBGridEh1;
    case 1: return PageControl3->currentIndex() == 0 ? DBGridEh5 : DBGridEh2;
    default: return DBGridEh3;
    }
}

void TF_S_XSPH::BitBtn1Click()
{
    m_returnKeys->queryRan();
    SaleRank::GoodsFilter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.partner = AdvEditBtn3->text();
    f.goodsText = AdvEdit1->text();
    f.classes = ClassChoice->codes();
    f.docType = AdvComboBox1->currentIndex();
    if (AdvComboBox2->currentIndex() > 0) f.warehouse = AdvComboBox2->currentText();
    if (AdvComboBox4->currentIndex() > 0) f.handler = AdvComboBox4->currentText();
    FormGuard::run(this, [&] {
        WaitCursor wait;
        TMyADOQuery q;
        SaleRank::OpenGoods(q, f);
        DBGridEh1->model()->load(q);
        DBGridEh4->model()->setRows(SaleRank::ClassRows(q));
    });
}

void TF_S_XSPH::BitBtn2Click()
{
    m_returnKeys->queryRan();
    SaleRank::CustomerFilter f;
    f.from = DateTimePicker3->date();
    f.to = DateTimePicker4->date();
    f.types = TypeChoice->codes();
    f.text = AdvEdit2->text();
    FormGuard::run(this, [&] {
        WaitCursor wait;
        TMyADOQuery q;
        SaleRank::OpenCustomers(q, f);
        DBGridEh2->model()->load(q);
        SaleRank::OpenCustomerTypes(q, f);
        DBGridEh5->model()->load(q);
    });
}

void TF_S_XSPH::BitBtn3Click()
{
    m_returnKeys->queryRan();
    SaleRank::HandlerFilter f;
    f.from = DateTimePicker5->date();
    f.to = DateTimePicker6->date();
    f.text = AdvEdit3->text();
    FormGuard::run(this, [&] {
        WaitCursor wait;
        TMyADOQuery q;
        SaleRank::OpenHandlers(q, f);
        DBGridEh3->model()->load(q);
    });
}

void TF_S_XSPH::ExportClick() { GridIO::Export(*activeGrid(), this); }

void TF_S_XSPH::PrintClick()
{
    static const QHash<QString, QString> titles{{QStringLiteral("DBGridEh4"), QStringLiteral("商品分类销售排行")},
                                                {QStringLiteral("DBGridEh1"), QStringLiteral("商品销售排行")},
                                                {QStringLiteral("DBGridEh5"), QStringLiteral("客户分类销售排行")},
                                                {QStringLiteral("DBGridEh2"), QStringLiteral("客户销售排行")},
                                                {QStringLiteral("DBGridEh3"), QStringLiteral("员工销售排行")}};
    TKvGrid *g = activeGrid();
    GridIO::PrintPreview(*g, titles.value(g->objectName()), this);
}

void TF_S_XSPH::LinesClick()
{
    SalesQueryLink::Preset p;
    QDateEdit *from = DateTimePicker1, *to = DateTimePicker2;
    switch (PageControl1->currentIndex()) {
    case 0:
        if (DBGridEh1->rowCount() > 0) p.goods = DBGridEh1->currentValue(QStringLiteral("P_Name")).toString();
        break;
    case 1:
        if (DBGridEh2->rowCount() > 0) p.partner = DBGridEh2->currentValue(QStringLiteral("DW_Name")).toString();
        from = DateTimePicker3;
        to = DateTimePicker4;
        break;
    default:
        if (DBGridEh3->rowCount() > 0) p.handler = DBGridEh3->currentValue(QStringLiteral("Personnel_Name")).toString();
        from = DateTimePicker5;
        to = DateTimePicker6;
        break;
    }
    p.from = DateText::date(from->date());
    p.to = DateText::date(to->date());
    SalesQueryLink::open(this, p);
}

void TF_S_XSPH::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_F2: ExportClick(); e->accept(); return;
        case Qt::Key_F3: PrintClick(); e->accept(); return;
        case Qt::Key_F4: LinesClick(); e->accept(); return;
        default: break;
        }
    }
    TKvForm::FormKeyDown(e);
}

void TF_S_XSPH::showEvent(QShowEvent *e)
{
    TKvForm::showEvent(e);
    if (m_layoutRestored) return;
    m_layoutRestored = true;
    for (TKvGrid *g : {DBGridEh4, DBGridEh1, DBGridEh5, DBGridEh2, DBGridEh3}) g->restoreLayout(objectName());
}

void TF_S_XSPH::FormClose()
{
    for (TKvGrid *g : {DBGridEh4, DBGridEh1, DBGridEh5, DBGridEh2, DBGridEh3}) g->saveLayout(objectName());
}

KORVEX_REGISTER_FORM(TF_S_XSPH)
