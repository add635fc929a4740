#include "backoffice/reports/p_s_khxfnl.h"
#include "backoffice/reports/engine/salelines.h"
#include "backoffice/reports/engine/salerankings.h"
#include "backoffice/reports/reportparts.h"
#include "backoffice/reports/treechoice.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/partnerpanel.h"
#include "core/formkit/reportchart.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
using C = KvGridColumn;

QList<C> rankingColumns(const QString &field, const QString &title)
{
    return ReportParts::splitFigureColumns(field, title) << C(QStringLiteral("khid"), QStringLiteral("客户编号"), C::Text, 90).hidden();
}
} // namespace

TF_s_khxfnl::TF_s_khxfnl(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_s_khxfnl"));
    setCaption(QStringLiteral("客户消费能力排行"));
    setDocumentCommand(false);
    AdvEditBtn2 = new QLineEdit;
    AdvEditBtn2->setObjectName(QStringLiteral("AdvEditBtn2"));
    AdvEditBtn2->setMinimumWidth(120);
    addFilter(QStringLiteral("客户类型："), AdvEditBtn2, false);
    AdvEditBtn1 = new QLineEdit;
    AdvEditBtn1->setObjectName(QStringLiteral("AdvEditBtn1"));
    AdvEditBtn1->setToolTip(QStringLiteral("可以输入客户编号、名称、简码查询"));
    AdvEditBtn1->setMinimumWidth(AdvEditBtn1->fontMetrics().horizontalAdvance(QStringLiteral("往来单位名称")) + 40);
    addFilter(QStringLiteral("客户信息："), AdvEditBtn1, false);
    TypeChoice = new TTreeChoice(CategoryTree::Table::CustomerType, AdvEditBtn2, resultArea());
    connect(TypeChoice, &TTreeChoice::chosen, this, [this] {
        BitBtn1Click();
        AdvEditBtn2->setFocus();
    });
    PartnerList::Config customers;
    customers.kinds = PartnerList::Customers;
    CustomerPanel = new TKvPartnerPanel(customers, AdvEditBtn1, resultArea());
    connect(CustomerPanel, &TKvPartnerPanel::queryRequested, this, &TKvQueryForm::BitBtn1Click);

    DBGridEh3 = addResultPage(QStringLiteral("按客户排行"));
    DBGridEh3->setObjectName(QStringLiteral("DBGridEh3"));
    DBGridEh3->setColumns(rankingColumns(QStringLiteral("khmc"), QStringLiteral("客户名称")));
    DBGridEh1b = addResultPage(QStringLiteral("按客户类型排行"), QStringLiteral("DBGridEh1"));
    DBGridEh1b->setColumns(rankingColumns(QStringLiteral("khlx"), QStringLiteral("客户类型")));
    DBGridEh2 = addResultPage(QStringLiteral("客户消费明细"), QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns(ReportParts::saleLineColumns(false));
    DBGridEh2->setFilterRowVisible(true);
    for (TKvGrid *g : {DBGridEh3, DBGridEh1b, DBGridEh2}) g->setFrozenColumns(2);
    DBGridEh3->setFrozenColumns(1);
    DBGridEh1b->setFrozenColumns(1);
    Chart1 = makeChart(DBGridEh3, 0);
    Chart2 = makeChart(DBGridEh1b, 1);

    auto *modeRow = new QWidget(resultArea());
    modeRow->setObjectName(QStringLiteral("Panel6"));
    auto *mh = new QHBoxLayout(modeRow);
    mh->setContentsMargins(2, 0, 2, 0);
    RadioButton1 = new QRadioButton(QStringLiteral("表格显示"), modeRow);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("图表显示"), modeRow);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    mh->addWidget(RadioButton1);
    mh->addWidget(RadioButton2);
    mh->addStretch();
    resultArea()->layout()->addWidget(modeRow);
    connect(RadioButton2, &QRadioButton::toggled, this, &TF_s_khxfnl::showMode);
    connect(this, &TKvQueryForm::activePageChanged, this, [modeRow](int page) { modeRow->setVisible(page != 2); });
    setActivePage(0);
    showMode();
    setStatusText(QStringLiteral("  F2-导出 F3-打印 Esc-退出"));
}

TF_s_khxfnl::ChartView TF_s_khxfnl::makeChart(TKvGrid *grid, int page)
{
    ChartView v;
    v.panel = new QWidget(grid);
    v.panel->setObjectName(page == 0 ? QStringLiteral("Panel_Chart1") : QStringLiteral("Panel_Chart2"));
    v.panel->setAutoFillBackground(true);
    auto *l = new QVBoxLayout(v.panel);
    l->setContentsMargins(0, 0, 0, 0);
    auto *h = new QHBoxLayout;
    v.byAmount = new QRadioButton(QStringLiteral("按总金额显示"), v.panel);
    v.byAmount->setChecked(true);
    v.byQuantity = new QRadioButton(QStringLiteral("按总数量显示"), v.panel);
    h->addWidget(v.byAmount);
    h->addWidget(v.byQuantity);
    h->addStretch();
    l->addLayout(h);
    v.chart = new ReportChart(v.panel);
    v.chart->setObjectName(page == 0 ? QStringLiteral("DBChart1") : QStringLiteral("DBChart2"));
    l->addWidget(v.chart, 1);
    v.panel->hide();
    grid->installEventFilter(this);
    connect(v.byAmount, &QRadioButton::toggled, this, [this, page] { redraw(page); });
    return v;
}

bool TF_s_khxfnl::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Resize) {
        if (o == DBGridEh3) Chart1.panel->setGeometry(DBGridEh3->rect());
        if (o == DBGridEh1b) Chart2.panel->setGeometry(DBGridEh1b->rect());
    }
    return TKvQueryForm::eventFilter(o, e);
}

void TF_s_khxfnl::showMode()
{
    const bool charts = RadioButton2->isChecked();
    for (ChartView *v : {&Chart1, &Chart2}) {
        v->panel->setGeometry(v->panel->parentWidget()->rect());
        v->panel->setVisible(charts);
        if (charts) v->panel->raise();
    }
}

void TF_s_khxfnl::redraw(int page)
{
    const ChartView &v = page == 0 ? Chart1 : Chart2;
    TKvGrid *g = page == 0 ? DBGridEh3 : DBGridEh1b;
    const int label = 0;
    const int value = g->model()->columnOf(v.byAmount->isChecked() ? QStringLiteral("zje") : QStringLiteral("zsl"));
    v.chart->showBars(g->proxy(), label, value, QStringLiteral("客户汇总图表"));
}

QString TF_s_khxfnl::printTitle() const { return pageControl()->tabText(activePage()); }

void TF_s_khxfnl::Query()
{
    const QString customer = AdvEditBtn1->text().trimmed();
    switch (activePage()) {
    case 0:
    case 1: {
        SaleRank::SpendFilter f{dateFrom(), dateTo(), TypeChoice->codes(), customer};
        TMyADOQuery q;
        const int page = activePage();
        if (page == 0) SaleRank::OpenSpendByCustomer(q, f);
        else SaleRank::OpenSpendByType(q, f);
        (page == 0 ? DBGridEh3 : DBGridEh1b)->model()->load(q);
        redraw(page);
        break;
    }
    default: {
        SaleLines::Filter f;
        f.from = dateFrom();
        f.to = dateTo();
        f.customersOnly = true;
        f.types = TypeChoice->codes();
        f.customer = customer;
        DBGridEh2->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) { SaleLines::OpenPage(q, f, after, limit); },
                                      QStringLiteral("kv_key"), 500);
        const SaleLines::Totals t = SaleLines::ReadTotals(f);
        DBGridEh2->setFooterTotals(t.count, t.sums);
        break;
    }
    }
}

KORVEX_REGISTER_FORM(TF_s_khxfnl)
