#include "backoffice/reports/p_s_zxsptj.h"
#include "backoffice/reports/engine/stockreports.h"
#include "backoffice/reports/reportcolumns.h"
#include "core/base/globals.h"
#include "core/formkit/functionregistry.h"
#include <QAction>
#include <QComboBox>
#include <QTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {
constexpr int kPage = 500;
}

TF_s_zxsptj::TF_s_zxsptj(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_s_zxsptj"));
    setCaption(QStringLiteral("滞销商品查询"));
    setDateMode(NoDates);
    setDocumentCommand(false);
    setStatusText(QStringLiteral("  F2-导出 F3-打印 Esc-退出"));
    AdvComboBox1 = choiceList("AdvComboBox1", QStringLiteral("所有仓库"), Globals::UserWareList);
    addFilter(QStringLiteral("仓库名称："), AdvComboBox1);
    AdvEdit1 = new QLineEdit;
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setToolTip(QStringLiteral("可以输入商品编码、名称、条码、简码查询"));
    AdvEdit1->setMinimumWidth(140);
    addSearchEdit(QStringLiteral("商品编码："), AdvEdit1);
    // print: the form's own, which leaves an empty list alone
    disconnect(SpeedButton12, &QToolButton::clicked, this, nullptr);
    connect(SpeedButton12, &QToolButton::clicked, this, &TF_s_zxsptj::PrintClick);

    using namespace ReportColumns;
    grid()->setColumns({first("p_id", "商品编号", 100), counted("p_name", "商品名称", 180), text("P_Unit", "单位", 50),
                        qty("jhsl", "进货数量"), qty("xssl", "销售数量"), qty("kcsl", "库存数量"), text("bl", "周转比率")});
    grid()->setFrozenColumns(2);
    grid()->view()->setContextMenuPolicy(Qt::NoContextMenu);
}

void TF_s_zxsptj::Query()
{
    StockReports::SlowFilter f;
    if (AdvComboBox1->currentIndex() > 0) f.warehouse = AdvComboBox1->currentText();
    f.text = AdvEdit1->text();
    grid()->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) { StockReports::SlowMovingPage(q, f, after, limit); },
                               QStringLiteral("p_id"), kPage);
    const StockReports::Totals t = StockReports::SlowMovingTotals(f);
    grid()->setFooterTotals(t.count, t.sums);
}

void TF_s_zxsptj::PrintClick()
{
    if (grid()->rowCount() == 0) return;
    TKvQueryForm::PrintClick();
}

void TF_s_zxsptj::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F3 && e->modifiers() == Qt::NoModifier) {
        PrintClick();
        e->accept();
        return;
    }
    TKvQueryForm::FormKeyDown(e);
}

void TF_s_zxsptj::showEvent(QShowEvent *e)
{
    TKvQueryForm::showEvent(e);
    if (m_focused) return;
    m_focused = true;
    QTimer::singleShot(0, AdvComboBox1, qOverload<>(&QWidget::setFocus));
}

KORVEX_REGISTER_FORM(TF_s_zxsptj)
