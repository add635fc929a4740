#include "backoffice/reports/groupsummaryform.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/engine/staff.h"
#include "backoffice/reports/reportpanels.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/partnerpanel.h"
#include "core/formkit/reportchart.h"
#include "core/formkit/waitcursor.h"
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>

namespace {
// Enter or the Down arrow in the class box opens the class tree (typing changes nothing).
class ClassBoxKeys : public QObject {
public:
    ClassBoxKeys(QLineEdit *box, TKvClassPanel *panel) : QObject(box), m_panel(panel) { box->installEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
                m_panel->open();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }
private:
    TKvClassPanel *m_panel;
};
} // namespace

TGroupSummaryForm::TGroupSummaryForm(Summaries::Side side, const QString &name, const QString &caption, const QList<TabDesign> &tabs,
                                     QWidget *parent)
    : TKvQueryForm(parent), m_side(side)
{
    setObjectName(name);
    setCaption(caption);
    setDocumentCommand(false);
    setStatusText(QStringLiteral("  F2-导出 F3-打印 Esc-退出"));
    const bool sales = side == Summaries::Side::Sales;

    QStringList staff;
    FormGuard::run(this, [&] {
        staff = Staff::ActiveNames();
    });
    AdvEdit1 = new QLineEdit;
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setMinimumWidth(120);
    AdvEdit1->setToolTip(sales ? QStringLiteral("也可以输入其它的相关信息进行查询") : QStringLiteral("也可以输入相关信息进行查询"));
    addSearchEdit(sales ? QStringLiteral("单据号/商品：") : QStringLiteral("查询条件："), AdvEdit1);
    AdvComboBox1 = choiceList("AdvComboBox1", QStringLiteral("所有单据"),
                              {sales ? QStringLiteral("销售单据") : QStringLiteral("进货单据"), QStringLiteral("退货单据")});
    addFilter(QStringLiteral("单据类型："), AdvComboBox1);

    // the warehouse and the handler go to the second row, so the first fits a 1024-pixel screen
    newFilterRow();
    AdvEditBtn1 = new QLineEdit(sales ? QStringLiteral("商品类型") : QStringLiteral("所有类型"));
    AdvEditBtn1->setObjectName(QStringLiteral("AdvEditBtn1"));
    AdvEditBtn1->setReadOnly(true);
    AdvEditBtn1->setToolTip(QStringLiteral("按回车键选择商品类型"));
    addFilter(QStringLiteral("商品类型："), AdvEditBtn1);
    AdvEditBtn2 = new QLineEdit;
    AdvEditBtn2->setObjectName(QStringLiteral("AdvEditBtn2"));
    AdvEditBtn2->setToolTip(sales ? QStringLiteral("可以输入客户或会员编号、名称、简码查询") : QStringLiteral("可以输入供货商编号、名称、简码查询"));
    AdvEditBtn2->setMinimumWidth(160);
    addFilter(sales ? QStringLiteral("客户/会员：") : QStringLiteral("供货商名称："), AdvEditBtn2);
    AdvComboBox2 = choiceList("AdvComboBox2", QStringLiteral("所有仓库"), Globals::UserWareList);
    addFilter(QStringLiteral("仓库名称："), AdvComboBox2);
    AdvComboBox4 = choiceList("AdvComboBox4", QStringLiteral("所有员工"), staff);
    addFilter(QStringLiteral("经办人："), AdvComboBox4);
    const ReportPanels::DisplaySwitch display = ReportPanels::displaySwitch();
    RadioButton1 = display.grids;
    RadioButton2 = display.charts;
    addFilter(QString(), RadioButton1);
    addFilter(QString(), RadioButton2);
    connect(RadioButton1, &QRadioButton::clicked, this, &TGroupSummaryForm::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::clicked, this, &TGroupSummaryForm::RadioButton2Click);

    for (int i = 0; i < tabs.size(); ++i) {
        const TabDesign &d = tabs[i];
        m_captions << d.caption;
        m_chartTitles << d.chartTitle;
        TabParts p;
        p.totals = addResultPage(d.caption, d.gridName, d.keepLayout);
        if (i == 0) p.totals->setObjectName(d.gridName);
        p.totals->setColumns(d.columns);
        p.totals->setFrozenColumns(1);
        pageControl()->removeTab(i); // its page becomes the grid-and-chart stack below

        const ReportPanels::DetailPage page =
            ReportPanels::detailPage(p.totals, d.detailCaption, QStringLiteral("该商品进退明细"), d.detailGridName, d.detailColumns);
        p.detailValue = page.value;
        p.detail = page.detail;
        const ReportPanels::ChartPage chart = ReportPanels::chartPage(d.chartRadios[0], QStringLiteral("按总金额显示"), d.chartRadios[1],
                                                                     QStringLiteral("按总数量显示"));
        p.byAmount = chart.first;
        p.byQuantity = chart.second;
        p.chart = chart.chart;
        p.chart->setObjectName(QStringLiteral("DBChart%1").arg(i + 1));
        p.chart->chart()->setTitle(d.chartTitle);

        p.stack = new QStackedWidget;
        p.stack->setObjectName(QStringLiteral("PageStack%1").arg(i + 1));
        p.stack->addWidget(page.page);
        p.stack->addWidget(chart.page);
        pageControl()->insertTab(i, p.stack, d.caption);

        connect(p.totals->view(), &QAbstractItemView::clicked, this, [this, i] { ShowDetails(i); });
        connect(p.totals->view(), &QAbstractItemView::activated, this, [this, i] { ShowDetails(i); });
        connect(p.byAmount, &QRadioButton::clicked, this, [this, i] { RedrawChart(i); });
        connect(p.byQuantity, &QRadioButton::clicked, this, [this, i] { RedrawChart(i); });
        m_tabs << p;
    }
    pageControl()->setCurrentIndex(0);

    ClassPanel = new TKvClassPanel(resultArea());
    new ClassBoxKeys(AdvEditBtn1, ClassPanel);
    QAction *classButton = AdvEditBtn1->addAction(style()->standardIcon(QStyle::SP_FileDialogListView), QLineEdit::TrailingPosition);
    classButton->setObjectName(QStringLiteral("AdvEditBtn1Button"));
    connect(classButton, &QAction::triggered, ClassPanel, &TKvClassPanel::open);
    connect(ClassPanel, &TKvClassPanel::chosen, this, [this] {
        AdvEditBtn1->setText(ClassPanel->chosenText());
        BitBtn1Click();
        AdvEdit1->setFocus();
    });
    if (sales) {
        // customers and members, searched with the text as typed
        PartnerList::Config config;
        config.kinds = PartnerList::Customers | PartnerList::Members;
        config.trimText = false;
        PartnerPanel = new TKvPartnerPanel(config, AdvEditBtn2, resultArea());
    } else {
        PartnerPanel = ReportPanels::partnerPanel(AdvEditBtn2, resultArea(), PartnerList::Suppliers, true);
    }
    connect(PartnerPanel, &TKvPartnerPanel::queryRequested, this, &TGroupSummaryForm::BitBtn1Click);
}

Summaries::Filter TGroupSummaryForm::filter() const
{
    Summaries::Filter f;
    f.side = m_side;
    f.from = dateFrom();
    f.to = dateTo();
    f.search = AdvEdit1->text();
    f.kind = AdvComboBox1->currentIndex();
    if (AdvComboBox2->currentIndex() > 0) f.warehouse = AdvComboBox2->currentText();
    if (AdvComboBox4->currentIndex() > 0) f.handler = AdvComboBox4->currentText();
    f.partner = AdvEditBtn2->text().trimmed();
    f.classes = ClassPanel->chosenCodes();
    return f;
}

void TGroupSummaryForm::Query()
{
    const int i = activePage();
    if (i < 0 || i >= m_tabs.size()) return;
    TMyADOQuery q;
    Summaries::OpenTotals(q, filter(), Summaries::Tab(i));
    m_tabs[i].totals->model()->load(q);
    RedrawChart(i);
}

void TGroupSummaryForm::ShowDetails(int i)
{
    TabParts &p = m_tabs[i];
    if (p.totals->rowCount() == 0 || p.totals->currentRow() < 0) {
        p.detailValue->clear();
        p.detail->model()->clear();
        return;
    }
    const auto tab = Summaries::Tab(i);
    const QString name = p.totals->currentValue(Summaries::NameField(m_side, tab)).toString();
    const QString key = p.totals->currentValue(Summaries::KeyField(m_side, tab)).toString();
    FormGuard::run(this, [&] {
        WaitCursor wait;
        p.detailValue->setText(tab == Summaries::Tab::Goods ? key : name);
        TMyADOQuery q;
        Summaries::OpenDetails(q, filter(), tab, key);
        p.detail->model()->load(q);
    });
}

void TGroupSummaryForm::RedrawChart(int i)
{
    TabParts &p = m_tabs[i];
    const auto tab = Summaries::Tab(i);
    const TKvGridModel *m = p.totals->model();
    const int label = m->columnOf(Summaries::NameField(m_side, tab));
    const int value = m->columnOf(p.byQuantity->isChecked() ? QStringLiteral("zsl") : QStringLiteral("zje"));
    p.chart->showBars(p.totals->proxy(), label, value, m_chartTitles.value(i));
}

void TGroupSummaryForm::RadioButton1Click()
{
    for (TabParts &p : m_tabs) p.stack->setCurrentIndex(0);
}

void TGroupSummaryForm::RadioButton2Click()
{
    for (TabParts &p : m_tabs) p.stack->setCurrentIndex(1);
}

QString TGroupSummaryForm::printTitle() const { return m_captions.value(activePage(), windowTitle()); }
