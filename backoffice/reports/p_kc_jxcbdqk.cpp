#include "backoffice/reports/p_kc_jxcbdqk.h"
#include "backoffice/reports/engine/stockreports.h"
#include "backoffice/reports/reportcolumns.h"
#include "backoffice/stock/p_kc_mx.h"
#include "core/base/globals.h"
#include "core/formkit/kvform.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/formkit/waitcursor.h"
#include <QAction>
#include <QComboBox>
#include <QTimer>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {
constexpr int kPage = 500;
}

TF_kc_jxcbdqk::TF_kc_jxcbdqk(QWidget *parent) : TKvQueryForm(parent)
{
    setObjectName(QStringLiteral("F_kc_jxcbdqk"));
    setCaption(QStringLiteral("进销存变动情况"));
    AdvComboBox2 = choiceList("AdvComboBox2", QStringLiteral("所有仓库"), Globals::UserWareList);
    addFilter(QStringLiteral("仓库名称："), AdvComboBox2);
    AdvEdit3 = new QLineEdit;
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    AdvEdit3->setMinimumWidth(140);
    addSearchEdit(QStringLiteral("商品编码或名称："), AdvEdit3);

    // "查看单据" of the frame shows the movement detail here
    SpeedButton3->setText(QStringLiteral("查看明细(F4)"));
    if (QAction *a = popupMenu()->findChild<QAction *>(QStringLiteral("N3"))) a->setText(QStringLiteral("查看明细"));
    setStatusText(QStringLiteral("  F2-导出 F3-打印 F4-查看明细 Esc-退出"));

    using C = KvGridColumn;
    const QString goods = QStringLiteral("商品信息"), open = QStringLiteral("期初库存"), in = QStringLiteral("本期入库"),
                  out = QStringLiteral("本期出库"), close = QStringLiteral("期末库存");
    auto qty = [](const char *f, const char *t, const QString &band) {
        return C(QLatin1String(f), QString::fromUtf8(t), C::Quantity, 70).withBand(band).withFooter(C::FooterSum);
    };
    auto money = [](const char *f, const char *t, const QString &band) {
        return C(QLatin1String(f), QString::fromUtf8(t), C::Money, 80).withBand(band).withFooter(C::FooterSum);
    };
    grid()->setColumns({ReportColumns::first("p_id", "商品编码", 90).withBand(goods), ReportColumns::counted("p_name", "商品名称", 140).withBand(goods),
                        ReportColumns::text("P_Unit", "单位", 40).withBand(goods),
                        qty("qcsl", "数量", open), money("qcje", "总额", open).withDecimals(4),
                        qty("cg_sl", "采购数量", in), money("cg_je", "采购总额", in),
                        qty("xt_sl", "销退数量", in), money("xt_je", "销退总额", in),
                        qty("by_sl", "报溢数量", in), money("by_je", "报溢总额", in),
                        qty("dr_sl", "调入数量", in), money("dr_je", "调入总额", in),
                        qty("cf_slr", "拆分入库", in), money("cf_cbr", "拆分金额", in),
                        qty("kb_slr", "捆绑入库", in), money("kb_cbr", "捆绑金额", in),
                        qty("rksl", "入库总数", in), money("rkje", "入库总额", in),
                        qty("xs_sl", "销售数量", out), money("xs_je", "销售总额", out),
                        qty("ct_sl", "采退数量", out), money("ct_je", "采退总额", out),
                        qty("bs_sl", "报损数量", out), money("bs_je", "报损总额", out),
                        qty("dc_sl", "调出数量", out), money("dc_je", "调出总额", out),
                        qty("cf_slc", "拆分出库", out), money("cf_cbc", "拆分金额", out),
                        qty("kb_slc", "捆绑出库", out), money("kb_cbc", "捆绑金额", out),
                        qty("cksl", "出库总数", out), money("ckje", "出库总额", out),
                        qty("qmsl", "数量", close), money("qmje", "总额", close)});
    grid()->setFrozenColumns(3);
    grid()->setFilterRowVisible(true);
}

void TF_kc_jxcbdqk::Query()
{
    StockReports::MovementFilter f;
    if (AdvComboBox2->currentIndex() > 0) f.warehouse = AdvComboBox2->currentText();
    f.text = AdvEdit3->text();
    f.from = dateFrom();
    f.to = dateTo();
    f.today = DateText::currentDateTime().date();
    grid()->model()->loadPaged([f](TMyADOQuery &q, const QVariant &after, int limit) { StockReports::MovementPage(q, f, after, limit); },
                               QStringLiteral("p_id"), kPage);
    const StockReports::Totals t = StockReports::MovementTotals(f);
    grid()->setFooterTotals(t.count, t.sums);
}

void TF_kc_jxcbdqk::DetailClick() { DocumentClick(); }

void TF_kc_jxcbdqk::OpenDocument()
{
    auto *mx = new TF_KC_MX;
    {
        WaitCursor wait;
        const QString name = grid()->currentValue(QStringLiteral("p_name")).toString();
        // the row's closing quantity, not today's stock
        mx->openFor(grid()->currentValue(QStringLiteral("p_id")).toString(), name,
                    grid()->currentValue(QStringLiteral("qmsl")).value<Currency>(), AdvComboBox2->currentText(), name);
        mx->DateTimePicker1->setDate(dateFrom());
        mx->DateTimePicker2->setDate(dateTo());
        mx->SpeedButton6Click();
    }
    TKvFormDialog dlg(mx, this);
    dlg.resize(1000, 560);
    Modal::exec(&dlg);
}

void TF_kc_jxcbdqk::showEvent(QShowEvent *e)
{
    TKvQueryForm::showEvent(e);
    if (m_focused) return;
    m_focused = true;
    QTimer::singleShot(0, AdvComboBox2, qOverload<>(&QWidget::setFocus));
}

KORVEX_REGISTER_FORM(TF_kc_jxcbdqk)
