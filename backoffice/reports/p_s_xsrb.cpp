#include "backoffice/reports/p_s_xsrb.h"
#include "core/formkit/formguard.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/reportchart.h"
#include "core/formkit/waitcursor.h"
#include "backoffice/reports/reportpanels.h"
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QStackedWidget>

namespace {
using C = KvGridColumn;
QList<C> rowColumns()
{
    auto money = [](const char *f, const char *t) { return C(QLatin1String(f), QString::fromUtf8(t), C::Money, 90).withSum(); };
    return {C(QStringLiteral("rq"), QStringLiteral("日期"), C::Text, 90),
            C(QStringLiteral("xssl"), QStringLiteral("销售数量"), C::Quantity, 80).withSum(),
            money("xsje", "销售金额"), money("xscb", "销售成本"), money("xslr", "销售利润"), money("ysje", "应收金额"),
            money("ssje", "实收金额"), money("yhje", "优惠金额"), money("qkje", "欠款金额"), money("yfkje", "预付款支付"),
            money("xj", "现金支付"), money("czk", "储值卡支付"), money("xyk", "银行卡支付"), money("djq", "代金券支付"),
            money("jf", "积分支付")};
}

QList<C> lineColumns()
{
    return {C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 170).withFooter(C::FooterText, QStringLiteral("记录数：")),
            C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 140).withFooter(C::FooterCount),
            C(QStringLiteral("DW_Name"), QStringLiteral("客户名称"), C::Text, 130),
            C(QStringLiteral("W_Name"), QStringLiteral("仓库名称"), C::Text, 90),
            C(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 100),
            C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 150),
            C(QStringLiteral("T_P_Unit"), QStringLiteral("单位"), C::Text, 50),
            C(QStringLiteral("dj"), QStringLiteral("单价"), C::Money, 80),
            C(QStringLiteral("dzl"), QStringLiteral("折扣率"), C::Quantity, 60).withDecimals(2),
            C(QStringLiteral("sl"), QStringLiteral("销售数量"), C::Quantity, 80).withFooter(C::FooterSum),
            C(QStringLiteral("zje"), QStringLiteral("总金额"), C::Money, 100).withFooter(C::FooterSum),
            C(QStringLiteral("bz"), QStringLiteral("备注"), C::Text, 150)};
}
} // namespace

TSalesPeriodReport::TSalesPeriodReport(PeriodReports::Period period, QWidget *parent) : TKvQueryForm(parent), m_period(period)
{
    const bool daily = period == PeriodReports::Period::Day;
    setObjectName(daily ? QStringLiteral("F_s_xsrb") : QStringLiteral("F_s_xsyb"));
    setCaption(daily ? QStringLiteral("销售日报") : QStringLiteral("销售月报"));
    if (!daily) setDateMode(MonthPicks);
    setDocumentCommand(false);
    setStatusText(QStringLiteral("  F2-导出 F3-打印 Esc-退出"));
    QStringList operators;
    FormGuard::run(this, [&] {
        operators = PeriodReports::OperatorNames();
    });
    AdvComboBox1 = choiceList("AdvComboBox1", QStringLiteral("所有操作员"), operators);
    addFilter(QStringLiteral("操作员："), AdvComboBox1);
    const ReportPanels::DisplaySwitch display = ReportPanels::displaySwitch();
    RadioButton1 = display.grids;
    RadioButton2 = display.charts;
    addFilter(QString(), RadioButton1);
    addFilter(QString(), RadioButton2);
    connect(RadioButton1, &QRadioButton::clicked, this, &TSalesPeriodReport::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TSalesPeriodReport::RadioButton2Click);

    grid()->setColumns(rowColumns());
    grid()->setFrozenColumns(1);

    resultArea()->layout()->removeWidget(grid());
    const ReportPanels::DetailPage page =
        ReportPanels::detailPage(grid(), QStringLiteral("当前日期："), QString(), QStringLiteral("DBGridEh4"), lineColumns());
    LabelCurrent = page.value;
    DBGridEh4 = page.detail;
    DBGridEh4->setFrozenColumns(2);
    const ReportPanels::ChartPage chart =
        ReportPanels::chartPage(QStringLiteral("RadioButton7"), QStringLiteral("按销售总额显示"), QStringLiteral("RadioButton8"),
                                QStringLiteral("按销售利润显示"));
    RadioButton7 = chart.first;
    RadioButton8 = chart.second;
    DBChart1 = chart.chart;
    DBChart1->chart()->setTitle(daily ? QStringLiteral("销售日报图表") : QStringLiteral("销售月报图表"));
    connect(RadioButton7, &QRadioButton::clicked, this, &TSalesPeriodReport::RadioButton7Click);
    connect(RadioButton8, &QRadioButton::clicked, this, &TSalesPeriodReport::RadioButton7Click);

    PageStack = new QStackedWidget(resultArea());
    PageStack->setObjectName(QStringLiteral("PageStack"));
    PageStack->addWidget(page.page);
    PageStack->addWidget(chart.page);
    resultArea()->layout()->addWidget(PageStack);

    connect(grid()->view(), &QAbstractItemView::clicked, this, &TSalesPeriodReport::DBGridEh1CellClick);
    connect(grid()->view(), &QAbstractItemView::activated, this, &TSalesPeriodReport::DBGridEh1CellClick);
}

PeriodReports::SalesFilter TSalesPeriodReport::filter() const
{
    PeriodReports::SalesFilter f;
    f.period = m_period;
    f.from = dateFrom();
    f.to = dateTo();
    if (AdvComboBox1->currentIndex() > 0) f.operatorName = AdvComboBox1->currentText();
    return f;
}

void TSalesPeriodReport::Query()
{
    if (dateFrom() > dateTo()) {
        Msg::information(QStringLiteral("开始日期不能大于截止日期！"), QStringLiteral("系统信息"));
        return;
    }
    const KeyedTotals t = PeriodReports::SalesReport(filter());
    QStringList fields;
    for (const KvGridColumn &c : grid()->model()->columns()) fields << c.field;
    grid()->model()->setRows(t.rows(fields));
    RadioButton7Click();
}

void TSalesPeriodReport::DBGridEh1CellClick()
{
    if (grid()->rowCount() == 0 || grid()->currentRow() < 0) {
        LabelCurrent->clear();
        DBGridEh4->model()->clear();
        return;
    }
    const QString key = grid()->currentValue(QStringLiteral("rq")).toString();
    FormGuard::run(this, [&] {
        WaitCursor wait;
        LabelCurrent->setText(key);
        TMyADOQuery q;
        PeriodReports::OpenPeriodLines(q, key);
        DBGridEh4->model()->load(q);
    });
}

void TSalesPeriodReport::RadioButton1Click() { PageStack->setCurrentIndex(0); }
void TSalesPeriodReport::RadioButton2Click() { PageStack->setCurrentIndex(1); }

void TSalesPeriodReport::RadioButton7Click()
{
    const TKvGridModel *m = grid()->model();
    DBChart1->showLine(grid()->proxy(), m->columnOf(QStringLiteral("rq")),
                       m->columnOf(RadioButton8->isChecked() ? QStringLiteral("xslr") : QStringLiteral("xsje")),
                       m_period == PeriodReports::Period::Day ? QStringLiteral("销售日报图表") : QStringLiteral("销售月报图表"));
}

TF_s_xsrb::TF_s_xsrb(QWidget *parent) : TSalesPeriodReport(PeriodReports::Period::Day, parent) {}
TF_s_xsyb::TF_s_xsyb(QWidget *parent) : TSalesPeriodReport(PeriodReports::Period::Month, parent) {}

KORVEX_REGISTER_FORM(TF_s_xsrb)
KORVEX_REGISTER_FORM(TF_s_xsyb)
