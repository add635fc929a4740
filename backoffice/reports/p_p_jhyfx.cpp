#include "backoffice/reports/p_p_jhyfx.h"
#include "backoffice/reports/p_p_jjfx_tb.h"
#include "backoffice/reports/reportpanels.h"
#include "core/base/datetext.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/formkit/partnerpanel.h"
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace {
// goods rows fetched per page
constexpr int PageSize = 500;
const char *const kMonths[] = {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"};

QList<KvGridColumn> columns()
{
    using C = KvGridColumn;
    QList<C> c{C(QStringLiteral("spid"), QStringLiteral("商品编码"), C::Text, 100)
                   .withBand(QStringLiteral("商品信息"))
                   .withFooter(C::FooterText, QStringLiteral("记录数：")),
               C(QStringLiteral("spmc"), QStringLiteral("商品名称"), C::Text, 150).withBand(QStringLiteral("商品信息")).withFooter(C::FooterCount),
               C(QStringLiteral("dw"), QStringLiteral("单位"), C::Text, 50).withBand(QStringLiteral("商品信息")),
               C(QStringLiteral("gg"), QStringLiteral("规格"), C::Text, 80).withBand(QStringLiteral("商品信息")),
               C(QStringLiteral("zsl"), QStringLiteral("数量"), C::Quantity, 80).withBand(QStringLiteral("本年总额")).withFooter(C::FooterSum),
               C(QStringLiteral("zje"), QStringLiteral("金额"), C::Money, 100).withBand(QStringLiteral("本年总额")).withFooter(C::FooterSum)};
    for (int m = 1; m <= 12; ++m) {
        const QString band = QString::fromUtf8(kMonths[m - 1]) + QStringLiteral("份");
        c << C(QStringLiteral("sl%1").arg(m), QStringLiteral("数量"), C::Quantity, 70).withBand(band).withFooter(C::FooterSum)
          << C(QStringLiteral("je%1").arg(m), QStringLiteral("金额"), C::Money, 90).withBand(band).withFooter(C::FooterSum);
    }
    return c;
}
} // namespace

TMonthAnalysis::TMonthAnalysis(Summaries::Side side, QWidget *parent) : TKvQueryForm(parent), m_side(side)
{
    const bool sales = side == Summaries::Side::Sales;
    setObjectName(sales ? QStringLiteral("F_s_xsyfx") : QStringLiteral("F_p_jhyfx"));
    setCaption(sales ? QStringLiteral("商品销售月分析") : QStringLiteral("商品进货月分析"));
    setDateMode(NoDates);
    setPrintTitleOnEveryPage(true);

    splx = new QLineEdit(QStringLiteral("商品类型"));
    splx->setObjectName(QStringLiteral("splx"));
    splx->setReadOnly(true);
    splx->setToolTip(QStringLiteral("按回车键选择商品类型"));
    addFilter(QStringLiteral("商品类型："), splx);
    AdvComboBox2 = choiceList("AdvComboBox2", QStringLiteral("所有仓库"), Globals::UserWareList);
    addFilter(QStringLiteral("仓库名称："), AdvComboBox2);
    PartnerEdit = new QLineEdit;
    PartnerEdit->setObjectName(sales ? QStringLiteral("khmc") : QStringLiteral("ghsmc"));
    PartnerEdit->setToolTip(sales ? QStringLiteral("可以输入客户编号、名称、简码查询") : QStringLiteral("可以输入供货商编号、名称、简码查询"));
    PartnerEdit->setMinimumWidth(150);
    addFilter(sales ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), PartnerEdit);
    AdvEdit1 = new QLineEdit;
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setToolTip(QStringLiteral("也可以输入相关信息进行查询"));
    addSearchEdit(QStringLiteral("商品信息："), AdvEdit1);

    // the frame's document command becomes the month chart, with a menu for the figure
    SpeedButton14 = SpeedButton3;
    SpeedButton14->setObjectName(QStringLiteral("SpeedButton14"));
    SpeedButton14->setText(QStringLiteral("图表分析(F4)"));
    SpeedButton14->setToolTip(QStringLiteral("快捷键是：F4"));
    auto *chartMenu = new QMenu(SpeedButton14);
    chartMenu->setObjectName(QStringLiteral("PopupMenu3"));
    chartMenu->addAction(QStringLiteral("按金额显示"), this, [this] { N1Click(false); })->setObjectName(QStringLiteral("N1"));
    chartMenu->addAction(QStringLiteral("按数量显示"), this, [this] { N1Click(true); })->setObjectName(QStringLiteral("N2"));
    SpeedButton14->setMenu(chartMenu);
    SpeedButton14->setPopupMode(QToolButton::MenuButtonPopup);
    if (QAction *a = popupMenu()->findChild<QAction *>(QStringLiteral("N3"))) a->setVisible(false);
    if (QAction *a = popupMenu()->findChild<QAction *>(QStringLiteral("N7"))) a->setVisible(false);
    QMenu *sub = popupMenu()->addMenu(QStringLiteral("图表分析"));
    sub->addAction(QStringLiteral("按金额"), this, [this] { N1Click(false); });
    sub->addAction(QStringLiteral("按数量"), this, [this] { N1Click(true); });
    setStatusText(QStringLiteral("  F2-导出 F3-打印 F4-图表分析 Esc-退出"));

    DBGridEh2 = grid();
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    setKeepLayout(DBGridEh2, false);
    DBGridEh2->setColumns(columns());
    DBGridEh2->setFrozenColumns(2);
    // months after the current one stay hidden (fixed at opening)
    const int month = DateText::currentDateTime().date().month();
    for (int m = month + 1; m <= 12; ++m) {
        DBGridEh2->setColumnVisible(DBGridEh2->model()->columnOf(QStringLiteral("sl%1").arg(m)), false);
        DBGridEh2->setColumnVisible(DBGridEh2->model()->columnOf(QStringLiteral("je%1").arg(m)), false);
    }

    ClassPanel = new TKvClassPanel(resultArea());
    auto openPanel = [this] { ClassPanel->open(); };
    QAction *button = splx->addAction(style()->standardIcon(QStyle::SP_FileDialogListView), QLineEdit::TrailingPosition);
    button->setObjectName(QStringLiteral("splxButton"));
    connect(button, &QAction::triggered, this, openPanel);
    connect(splx, &QLineEdit::returnPressed, this, openPanel);
    connect(ClassPanel, &TKvClassPanel::chosen, this, [this] {
        splx->setText(ClassPanel->chosenText());
        BitBtn1Click();
        AdvEdit1->setFocus();
    });
    PartnerPanel = ReportPanels::partnerPanel(PartnerEdit, resultArea(), sales ? PartnerList::Customers : PartnerList::Suppliers, true);
    connect(PartnerPanel, &TKvPartnerPanel::queryRequested, this, [this] {
        BitBtn1Click();
        AdvEdit1->setFocus();
    });
}

PeriodReports::MonthFilter TMonthAnalysis::filter() const
{
    PeriodReports::MonthFilter f;
    f.side = m_side;
    f.year = DateText::currentDateTime().date().year();
    f.classes = ClassPanel->chosenCodes();
    if (AdvComboBox2->currentIndex() > 0) f.warehouse = AdvComboBox2->currentText();
    f.partner = PartnerEdit->text();
    f.search = AdvEdit1->text();
    return f;
}

void TMonthAnalysis::Query()
{
    // a page of goods at a time; the footers over every goods item of the result
    const PeriodReports::MonthFilter f = filter();
    DBGridEh2->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) { PeriodReports::OpenMonthAnalysisPage(q, f, after, limit); },
                                  QStringLiteral("kv_key"), PageSize);
    const DocQuery::Totals t = PeriodReports::MonthAnalysisTotals(f);
    DBGridEh2->setFooterTotals(t.count, t.sums);
}

void TMonthAnalysis::N1Click(bool byQuantity)
{
    if (DBGridEh2->rowCount() == 0 || DBGridEh2->currentRow() < 0) return;
    TF_p_jjfx_tb w(this);
    w.setChartTitle(QStringLiteral("商品月分析图(商品名称：") + DBGridEh2->currentValue(QStringLiteral("spmc")).toString() + u')');
    for (int m = 1; m <= 12; ++m) {
        const QVariant v = DBGridEh2->currentValue((byQuantity ? QStringLiteral("sl%1") : QStringLiteral("je%1")).arg(m));
        w.addPoint(Currency::fromVariant(v).toDouble(), QString::fromUtf8(kMonths[m - 1]), ReportChart::color(m - 1));
    }
    Modal::exec(&w);
}

TF_p_jhyfx::TF_p_jhyfx(QWidget *parent) : TMonthAnalysis(Summaries::Side::Purchase, parent) {}
TF_s_xsyfx::TF_s_xsyfx(QWidget *parent) : TMonthAnalysis(Summaries::Side::Sales, parent) {}

KORVEX_REGISTER_FORM(TF_p_jhyfx)
KORVEX_REGISTER_FORM(TF_s_xsyfx)
