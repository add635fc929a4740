#include "backoffice/stock/p_kc_fb.h"
#include "backoffice/stock/engine/stockviews.h"
#include "core/base/globals.h"
#include "core/db/myadoquery.h"
#include "core/formkit/kvgrid.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QTableWidget>
#include <QVBoxLayout>

TF_KC_FB::TF_KC_FB(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_KC_FB"));
    setCaption(QStringLiteral("商品分布"));
    resize(760, 400);
    auto *v = new QVBoxLayout(this);
    auto *head = new QHBoxLayout;
    Label_Name = new QLabel(this);
    head->addWidget(new QLabel(QStringLiteral("商品名称："), this));
    head->addWidget(Label_Name);
    head->addStretch();
    v->addLayout(head);
    auto *body = new QHBoxLayout;
    auto *left = new QGroupBox(QStringLiteral("库存分布情况"), this);
    auto *lv = new QVBoxLayout(left);
    DBGridEh1 = new TKvGrid(left);
    using C = KvGridColumn;
    DBGridEh1->setColumns({C(QStringLiteral("w_name"), QStringLiteral("库存名称"), C::Text, 100),
                           C(QStringLiteral("Part_SL"), QStringLiteral("库存数量"), C::Quantity, 80).withSum(),
                           C(QStringLiteral("Part_CB"), QStringLiteral("成本价"), C::Money, 80).withDecimals(4),
                           C(QStringLiteral("zje"), QStringLiteral("库存总额"), C::Money, 90).withSum()});
    lv->addWidget(DBGridEh1);
    body->addWidget(left, 3);
    auto *right = new QGroupBox(QStringLiteral("统计信息"), this);
    auto *rv = new QVBoxLayout(right);
    StringGrid1 = new QTableWidget(11, 2, right);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setColumnWidth(0, 110);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    const char *labels[] = {"本日销售数量：", "本日销售总额：", "本日销售利润：", "本月销售数量：", "本月销售总额：",
                            "本月销售利润：", "本年销售数量：", "本年销售总额：", "本年销售利润：", "库存总数量：",
                            "库存总金额："};
    // colours by groups of three rows: tool tip, (255, 239, 223), the light grey of an
    // inactive caption, money green
    const QColor colours[] = {palette().color(QPalette::ToolTipBase), QColor(255, 239, 223),
                              QColor(212, 208, 200), QColor(192, 220, 192)};
    for (int r = 0; r < 11; ++r) {
        for (int c = 0; c < 2; ++c) {
            auto *item = new QTableWidgetItem(c == 0 ? QString::fromUtf8(labels[r]) : QString());
            item->setBackground(colours[r < 9 ? r / 3 : 3]);
            StringGrid1->setItem(r, c, item);
        }
    }
    rv->addWidget(StringGrid1);
    body->addWidget(right, 2);
    v->addLayout(body, 1);
}

void TF_KC_FB::OpenDate()
{
    TMyADOQuery q;
    StockViews::GoodsStock(q, P_ID, Globals::UserWareList);
    DBGridEh1->model()->load(q);
    const StockViews::SalesFigures s = StockViews::Sales(P_ID, Globals::CurrentChainId, QDate::currentDate());
    auto money = [](Currency v) { return QStringLiteral("￥") + v.format(2); };
    for (int i = 0; i < 3; ++i) {
        StringGrid1->item(i * 3, 1)->setText(StockViews::PlainText(s.quantity[i]));
        StringGrid1->item(i * 3 + 1, 1)->setText(money(s.amount[i]));
        StringGrid1->item(i * 3 + 2, 1)->setText(money(s.profit[i]));
    }
    StringGrid1->item(9, 1)->setText(StockViews::PlainText(DBGridEh1->columnSum(1)));
    StringGrid1->item(10, 1)->setText(money(DBGridEh1->columnSum(3)));
}
