#include "backoffice/reports/p_s_ygxsfx.h"
#include "core/formkit/formguard.h"
#include "backoffice/reports/engine/commissions.h"
#include "backoffice/reports/engine/salelines.h"
#include "backoffice/reports/engine/salerankings.h"
#include "backoffice/reports/reportparts.h"
#include "backoffice/reports/treechoice.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/myadoquery.h"
#include "core/formkit/functionregistry.h"
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>


TF_s_ygxsfx::TF_s_ygxsfx(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_s_ygxsfx"));
    setCaption(QStringLiteral("员工销售能力分析"));
    setDocumentCommand(false);
    setPrintTitleOnEveryPage(true);
    AdvComboBox4 = choiceList("AdvComboBox4", QStringLiteral("所有员工"), ReportParts::activeStaff());
    addFilter(QStringLiteral("员工名称："), AdvComboBox4);
    AdvEditBtn2 = new QLineEdit;
    AdvEditBtn2->setObjectName(QStringLiteral("AdvEditBtn2"));
    AdvEditBtn2->setMinimumWidth(120);
    addFilter(QStringLiteral("商品类型："), AdvEditBtn2, false);
    ClassChoice = new TTreeChoice(CategoryTree::Table::PartClass, AdvEditBtn2, resultArea());
    connect(ClassChoice, &TTreeChoice::chosen, this, [this] {
        BitBtn1Click();
        AdvComboBox4->setFocus();
    });

    using C = KvGridColumn;
    DBGridEh8 = addResultPage(QStringLiteral("员工销售汇总"), {}, false);
    DBGridEh8->setObjectName(QStringLiteral("DBGridEh8"));
    DBGridEh8->setColumns(ReportParts::splitFigureColumns(QStringLiteral("ygmc"), QStringLiteral("员工名称")));
    DBGridEh2 = addResultPage(QStringLiteral("员工销售明细"), QStringLiteral("DBGridEh2"), false);
    DBGridEh2->setColumns(ReportParts::saleLineColumns(true));
    DBGridEh2->setFilterRowVisible(true);
    CommissionGrid = addResultPage(QStringLiteral("员工销售提成"), QStringLiteral("DBGridEh1"), false);
    CommissionGrid->setColumns({C(QStringLiteral("ygmc"), QStringLiteral("员工名称"), C::Text, 110),
                             C(QStringLiteral("xsje"), QStringLiteral("销售总额"), C::Money, 100).withSum(),
                             C(QStringLiteral("xslr"), QStringLiteral("销售利润"), C::Money, 100).withSum(),
                             C(QStringLiteral("tcms"), QStringLiteral("提成模式"), C::Text, 190),
                             C(QStringLiteral("tcje"), QStringLiteral("提成金额"), C::Money, 100).withSum(),
                             C(QStringLiteral("bz"), QStringLiteral("说明"), C::Text, 220),
                             C(QStringLiteral("tczt"), QStringLiteral("tczt"), C::Integer, 40).hidden()});
    for (TKvGrid *g : {DBGridEh8, DBGridEh2, CommissionGrid}) g->setFrozenColumns(2);
    DBGridEh8->setFrozenColumns(1);
    CommissionGrid->setFrozenColumns(1);
    // the per-goods commission lines of the employee clicked, under the commission page
    Panel5 = new QWidget(resultArea());
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto *pv = new QVBoxLayout(Panel5);
    pv->setContentsMargins(0, 0, 0, 0);
    auto *ph = new QHBoxLayout;
    ph->addWidget(new QLabel(QStringLiteral("员工提成明细(只显示按商品销售提成明细)")));
    ph->addSpacing(20);
    ph->addWidget(new QLabel(QStringLiteral("员工名称：")));
    Label6 = new QLabel;
    Label6->setObjectName(QStringLiteral("Label6"));
    ph->addWidget(Label6);
    ph->addStretch();
    pv->addLayout(ph);
    DBGridEh3 = new TKvGrid(Panel5, QStringLiteral("DBGridEh3"));
    DBGridEh3->setColumns(ReportParts::commissionLineColumns());
    DBGridEh3->setFrozenColumns(2);
    pv->addWidget(DBGridEh3, 1);
    resultArea()->layout()->addWidget(Panel5);
    connect(CommissionGrid->view(), &QTableView::clicked, this, &TF_s_ygxsfx::CommissionClick);
    connect(this, &TKvQueryForm::activePageChanged, this, &TF_s_ygxsfx::pageChanged);
    setActivePage(0);
    pageChanged(0);
    setStatusText(QStringLiteral("  F2-导出 F3-打印 Esc-退出"));
}

void TF_s_ygxsfx::pageChanged(int page)
{
    Panel5->setVisible(page == 2);
    AdvEditBtn2->setEnabled(page != 2);
}

QString TF_s_ygxsfx::printTitle() const { return pageControl()->tabText(activePage()); }

void TF_s_ygxsfx::Query()
{
    const QString handler = AdvComboBox4->currentIndex() > 0 ? AdvComboBox4->currentText() : QString();
    switch (activePage()) {
    case 0: {
        SaleRank::StaffFilter f{dateFrom(), dateTo(), handler, ClassChoice->codes()};
        TMyADOQuery q;
        SaleRank::OpenStaffSummary(q, f);
        DBGridEh8->model()->load(q);
        break;
    }
    case 1: {
        SaleLines::Filter f;
        f.from = dateFrom();
        f.to = dateTo();
        f.handler = handler;
        f.classes = ClassChoice->codes();
        DBGridEh2->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) { SaleLines::OpenPage(q, f, after, limit); },
                                      QStringLiteral("kv_key"), 500);
        const SaleLines::Totals t = SaleLines::ReadTotals(f);
        DBGridEh2->setFooterTotals(t.count, t.sums);
        break;
    }
    default: {
        const Commission::Result r = Commission::Compute(dateFrom(), dateTo(), handler, Commission::Variant::Analysis);
        QVector<QVector<QVariant>> rows;
        for (const Commission::Row &e : r.rows)
            rows << QVector<QVariant>{e.name, QVariant::fromValue(e.sales), QVariant::fromValue(e.profit), e.modeText,
                                      QVariant::fromValue(e.commission), e.explanation, e.mode};
        CommissionGrid->model()->setRows(rows);
        DBGridEh3->model()->clear();
        Label6->clear();
        break;
    }
    }
}

void TF_s_ygxsfx::CommissionClick()
{
    TKvGrid *g = CommissionGrid;
    if (g->rowCount() == 0 || g->currentRow() < 0 || g->currentValue(QStringLiteral("tczt")).toInt() != 1) {
        DBGridEh3->model()->clear();
        Label6->clear();
        return;
    }
    Label6->setText(g->currentValue(QStringLiteral("ygmc")).toString());
    FormGuard::run(this, [&] {
        TMyADOQuery q;
        SaleLines::OpenCommissionLines(q, Label6->text(), dateFrom(), dateTo());
        DBGridEh3->model()->load(q);
    });
}

KORVEX_REGISTER_FORM(TF_s_ygxsfx)
