#include "backoffice/reports/p_kc_kcfbqk.h"
#include "core/formkit/formguard.h"
#include "backoffice/reports/engine/stockreports.h"
#include "backoffice/reports/reportcolumns.h"
#include "backoffice/stock/engine/stockviews.h"
#include "backoffice/stock/stockviewkit.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/reportchart.h"
#include "core/formkit/waitcursor.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
using C = KvGridColumn;
constexpr int kPage = 500;

QRadioButton *radio(const char *name, const char *text, QWidget *parent)
{
    auto *r = new QRadioButton(QString::fromUtf8(text), parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

QWidget *captioned(const QList<QPair<QString, QWidget *>> &items)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (const auto &[caption, widget] : items) {
        if (!caption.isEmpty()) h->addWidget(new QLabel(caption, w));
        widget->setParent(w);
        h->addWidget(widget);
    }
    return w;
}

QList<C> fixedColumns()
{
    const QString goods = QStringLiteral("商品信息");
    return {ReportColumns::first("P_ID", "商品编码", 90).withBand(goods), ReportColumns::counted("P_Name", "商品名称", 140).withBand(goods),
            ReportColumns::text("P_Unit", "单位", 40).withBand(goods)};
}
} // namespace

TF_kc_kcfbqk::TF_kc_kcfbqk(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_kc_kcfbqk"));
    setCaption(QStringLiteral("库存分布情况"));
    setDateMode(NoDates);
    setDocumentCommand(false);
    setStatusText(QStringLiteral("  F2-导出 F3-打印 Esc-退出"));

    QStringList names;
    FormGuard::run(this, [&] {
        m_wares = StockReports::AllWarehouses();
    });
    for (const StockViews::Warehouse &w : m_wares) names << w.name;

    // each page's filters, shown while its page is
    AdvComboBox1 = choiceList("AdvComboBox1", QStringLiteral("所有仓库"), names);
    AdvComboBox2 = choiceList("AdvComboBox2", QStringLiteral("所有仓库"), names);
    AdvEdit1 = new QLineEdit;
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setMinimumWidth(140);
    m_filters1 = captioned({{QStringLiteral("仓库名称："), AdvComboBox1}});
    m_filters2 = captioned({{QStringLiteral("仓库名称："), AdvComboBox2}, {QStringLiteral("商品编码或名称："), AdvEdit1}});
    addFilter(QString(), m_filters1, false);
    addFilter(QString(), m_filters2, false);
    connect(AdvComboBox1, &QComboBox::currentIndexChanged, this, [this] { BitBtn1Click(); });
    connect(AdvComboBox2, &QComboBox::currentIndexChanged, this, [this] { BitBtn1Click(); });
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_kc_kcfbqk::BitBtn1Click);

    // 库存分布情况: the table or the pie, chosen above it
    addResultPage(QStringLiteral("库存分布情况"), {}, false);
    pageControl()->removeTab(0); // the grid goes into the page below
    auto *page1 = new QWidget;
    auto *v = new QVBoxLayout(page1);
    v->setContentsMargins(2, 2, 2, 2);
    auto *shows = new QHBoxLayout;
    RadioButton1 = radio("RadioButton1", "表格显示", page1);
    RadioButton2 = radio("RadioButton2", "图表显示", page1);
    RadioButton1->setChecked(true);
    shows->addWidget(RadioButton1);
    shows->addWidget(RadioButton2);
    shows->addStretch();
    v->addLayout(shows);
    Display = new QStackedWidget(page1);
    Display->setObjectName(QStringLiteral("Display"));
    Display->addWidget(grid());
    auto *chartPage = new QWidget;
    auto *cv = new QVBoxLayout(chartPage);
    cv->setContentsMargins(0, 0, 0, 0);
    auto *figures = new QHBoxLayout;
    RadioButton3 = radio("RadioButton3", "按库存数量显示", chartPage);
    RadioButton4 = radio("RadioButton4", "按成本总值显示", chartPage);
    RadioButton5 = radio("RadioButton5", "按销售总值显示", chartPage);
    RadioButton3->setChecked(true);
    auto *figureGroup = new QButtonGroup(chartPage);
    for (QRadioButton *r : {RadioButton3, RadioButton4, RadioButton5}) {
        figureGroup->addButton(r);
        figures->addWidget(r);
        connect(r, &QRadioButton::clicked, this, &TF_kc_kcfbqk::DrawChart);
    }
    figures->addStretch();
    cv->addLayout(figures);
    Chart1 = new ReportChart(chartPage);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    cv->addWidget(Chart1, 1);
    Display->addWidget(chartPage);
    v->addWidget(Display, 1);
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool table) { Display->setCurrentIndex(table ? 0 : 1); });
    pageControl()->insertTab(0, page1, QStringLiteral("库存分布情况"));

    grid()->setColumns({C(QStringLiteral("w_name"), QStringLiteral("仓库名称"), C::Text, 140),
                        C(QStringLiteral("zsl"), QStringLiteral("库存数量"), C::Quantity, 110).withSum(),
                        C(QStringLiteral("zcb"), QStringLiteral("库存总成本"), C::Money, 120).withSum(),
                        C(QStringLiteral("zje"), QStringLiteral("库存销售总值"), C::Money, 120).withSum()});

    DBGridEh2 = addResultPage(QStringLiteral("库存分布明细"), QStringLiteral("DBGridEh2"), false);
    DBGridEh2->setColumns(fixedColumns());
    DBGridEh2->setFrozenColumns(3);
    // neither grid has a pop-up menu
    for (TKvGrid *g : {grid(), DBGridEh2}) g->view()->setContextMenuPolicy(Qt::NoContextMenu);

    connect(this, &TKvQueryForm::activePageChanged, this, &TF_kc_kcfbqk::pageChanged);
    // the other page from anywhere in the form, the filters included
    for (const QKeySequence &k : {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
                                  QKeySequence(Qt::CTRL | Qt::Key_PageUp)}) {
        auto *s = new QShortcut(k, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this] { setActivePage(1 - activePage()); });
    }
    setActivePage(0);
    pageChanged(0);
}

void TF_kc_kcfbqk::pageChanged(int page)
{
    m_filters1->setVisible(page == 0);
    m_filters2->setVisible(page == 1);
    if (isVisible()) (page == 0 ? AdvComboBox1 : AdvComboBox2)->setFocus();
}

QString TF_kc_kcfbqk::printTitle() const
{
    return activePage() == 0 ? QStringLiteral("库存分布情况") : QStringLiteral("库存分布明细");
}

void TF_kc_kcfbqk::Query()
{
    if (activePage() == 0) Query1();
    else Query2();
}

void TF_kc_kcfbqk::Query1()
{
    WaitCursor wait;
    const QStringList wares = AdvComboBox1->currentIndex() > 0 ? QStringList{AdvComboBox1->currentText()} : Globals::UserWareList;
    TMyADOQuery q;
    StockViews::WarehouseSummary(q, wares);
    grid()->model()->load(q);
    DrawChart();
}

void TF_kc_kcfbqk::DrawChart()
{
    WaitCursor wait;
    const char *field = RadioButton4->isChecked() ? "zcb" : RadioButton5->isChecked() ? "zje" : "zsl";
    TKvGridModel *m = grid()->model();
    Chart1->showPie(grid()->proxy(), m->columnOf(QStringLiteral("w_name")), m->columnOf(QLatin1String(field)),
                    QStringLiteral("库存分布图表"));
}

void TF_kc_kcfbqk::Query2()
{
    const QList<StockViews::Warehouse> &all = m_wares;
    if (all.isEmpty()) return;
    WaitCursor wait;
    const int at = AdvComboBox2->currentIndex();
    const QList<StockViews::Warehouse> shown = at > 0 && at <= all.size() ? QList<StockViews::Warehouse>{all[at - 1]} : all;
    QList<C> cols = fixedColumns();
    for (const StockViews::Warehouse &w : shown) {
        cols << C(StockViews::DistributionField(w.id, "_sl"), QStringLiteral("数量"), C::Quantity, 60).withBand(w.name)
             << C(StockViews::DistributionField(w.id, "_cb"), QStringLiteral("成本价"), C::Money, 60).withBand(w.name)
             << C(StockViews::DistributionField(w.id, "_cbzj"), QStringLiteral("成本总额"), C::Money, 60).withBand(w.name)
             << C(StockViews::DistributionField(w.id, "_xsj"), QStringLiteral("销售价"), C::Money, 60).withBand(w.name)
             << C(StockViews::DistributionField(w.id, "_xszj"), QStringLiteral("销售总值"), C::Money, 60).withBand(w.name);
    }
    const QString total = QStringLiteral("合计");
    cols << C(QStringLiteral("sl"), QStringLiteral("总数量"), C::Quantity, 80).withBand(total).withFooter(C::FooterSum)
         << C(QStringLiteral("cbzj"), QStringLiteral("成本总额"), C::Money, 80).withBand(total).withFooter(C::FooterSum)
         << C(QStringLiteral("xszj"), QStringLiteral("销售总值"), C::Money, 80).withBand(total).withFooter(C::FooterSum);
    DBGridEh2->setColumns(cols);
    DBGridEh2->setFrozenColumns(4);
    const QString text = AdvEdit1->text();
    try {
        StockViewKit::loadDistribution(DBGridEh2, shown, text, kPage);
        DBGridEh2->widenColumnsToContents();
    } catch (const DbError &e) {
        Msg::information(QStringLiteral("查询出错：") + e.message(), QStringLiteral("系统信息"));
    }
}

void TF_kc_kcfbqk::showEvent(QShowEvent *e)
{
    TKvQueryForm::showEvent(e);
    if (m_focused) return;
    m_focused = true;
    QTimer::singleShot(0, AdvComboBox1, qOverload<>(&QWidget::setFocus));
}

KORVEX_REGISTER_FORM(TF_kc_kcfbqk)
