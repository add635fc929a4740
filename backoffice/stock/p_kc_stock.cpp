#include "backoffice/stock/p_kc_stock.h"
#include "core/formkit/formguard.h"
#include "backoffice/stock/engine/stockviews.h"
#include "backoffice/stock/p_batch.h"
#include "backoffice/stock/p_changecb.h"
#include "backoffice/stock/p_kc_fb.h"
#include "backoffice/stock/p_kc_mx.h"
#include "backoffice/stock/stockviewkit.h"
#include "core/admin/rights.h"
#include "core/base/codes.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/waitcursor.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_KC_Stock)

namespace {
const QString kAllWares = QStringLiteral("所有仓库");
const QString kAllClasses = QStringLiteral("所有类型");
// rows a page of the long lists reads (a few screens)
constexpr int kPage = 500;
using C = KvGridColumn;

QComboBox *wareList(const char *name)
{
    auto *b = new QComboBox;
    b->setObjectName(QLatin1String(name));
    b->addItem(kAllWares);
    b->addItems(Globals::UserWareList);
    b->setMinimumContentsLength(8);
    return b;
}

QLineEdit *edit(const char *name, int width = 140)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setMinimumWidth(width);
    e->setMaximumWidth(width + 80);
    return e;
}

QPushButton *button(const char *name, const QString &text)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// A tab: its filter row over its grid.
QWidget *tabPage(const QList<QWidget *> &filters, TKvGrid *grid)
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    auto *row = new QHBoxLayout;
    for (QWidget *w : filters) row->addWidget(w);
    row->addStretch();
    v->addLayout(row);
    grid->setParent(page);
    v->addWidget(grid, 1);
    return page;
}

QLabel *caption(const char *text) { return new QLabel(QString::fromUtf8(text)); }
} // namespace

TF_KC_Stock::TF_KC_Stock(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_KC_Stock"));
    setCaption(QStringLiteral("库存综合查询"));
    m_costs = Rights::Granted(Rights::Kc, 16);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 0);
    QHBoxLayout *tools = StockViewKit::toolRow(this, {{"SpeedButton1", "导出(F2)", [this] { ExportClick(); }},
                                                      {"SpeedButton2", "打印(F3)", [this] { PrintClick(); }},
                                                      {"SpeedButton3", "查看明细(F4)", [this] { DetailClick(); }},
                                                      {"SpeedButton4", "批次查询(F5)", [this] { BatchClick(); }},
                                                      {"SpeedButton5", "商品分布(F6)", [this] { DistributionClick(); }},
                                                      {"SpeedButton7", "调整均价(F7)", [this] { ChangeCostClick(); }},
                                                      {"SpeedButton8", "退出(Esc)", [this] { closeForm(); }}});
    v->addLayout(tools);
    SpeedButton7 = findChild<QToolButton *>(QStringLiteral("SpeedButton7"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *body = new QHBoxLayout;
    body->addWidget(PageControl1, 1);
    // the class panel beside the tabs
    RzPanel1 = new QWidget(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    auto *pv = new QVBoxLayout(RzPanel1);
    RzTreeView1 = new QTreeWidget(RzPanel1);
    RzTreeView1->setObjectName(QStringLiteral("RzTreeView1"));
    RzTreeView1->setHeaderHidden(true);
    pv->addWidget(RzTreeView1, 1);
    auto *pb = new QHBoxLayout;
    QPushButton *ok = button("Button_ClassOk", QStringLiteral("确定"));
    QPushButton *cancel = button("Button_ClassCancel", QStringLiteral("取消"));
    pb->addWidget(ok);
    pb->addWidget(cancel);
    pv->addLayout(pb);
    RzPanel1->setFixedWidth(220);
    RzPanel1->hide();
    body->addWidget(RzPanel1);
    v->addLayout(body, 1);
    connect(ok, &QPushButton::clicked, this, &TF_KC_Stock::ClassChosen);
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, &TF_KC_Stock::ClassChosen);
    connect(cancel, &QPushButton::clicked, RzPanel1, &QWidget::hide);
    FormGuard::run(this, [&] {
        LoadCategoryTree(QStringLiteral("0"), nullptr, CategoryTree::LoadRows(CategoryTree::Table::PartClass), RzTreeView1);
    });
    if (RzTreeView1->topLevelItemCount() > 0) RzTreeView1->expandItem(RzTreeView1->topLevelItem(0));

    buildStockTab();
    buildDistributionTab();
    buildMovementTab();
    buildWarehouseTab();
    buildClassTab();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(QStringLiteral("  F2-导出 F3-打印 F4-查看明细 F5-批次查询 F6-商品分布 F7-调整均价 Esc-退出"));
    v->addWidget(StatusBar1);

    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int tab) {
        SpeedButton7->setEnabled(tab == 0);
        RzPanel1->hide();
        QWidget *search[] = {AdvEdit1, AdvEdit3, AdvEdit4, AdvComboBox4, AdvEdit5};
        if (tab >= 0 && tab < 5) search[tab]->setFocus();
    });
    DBGridEh1->restoreLayout(layoutSection(0));
    DBGridEh3->restoreLayout(layoutSection(2));
    DBGridEh4->restoreLayout(layoutSection(3));
    DBGridEh5->restoreLayout(layoutSection(4));
    m_restored = true;
    Query(0);
}

QString TF_KC_Stock::layoutSection(int tab) const
{
    return tab == 2 ? objectName() : objectName() + Globals::CurrentUserName;
}

void TF_KC_Stock::buildStockTab()
{
    AdvComboBox1 = wareList("AdvComboBox1");
    AdvEdit2 = edit("AdvEdit2", 90);
    AdvEdit2->setText(kAllClasses);
    AdvEdit2->setReadOnly(true);
    auto *classButton = new QToolButton;
    classButton->setObjectName(QStringLiteral("SpeedButton_Class1"));
    classButton->setText(QStringLiteral(">"));
    AdvEdit1 = edit("AdvEdit1");
    AdvEdit1->setPlaceholderText(QStringLiteral("商品编码或名称"));
    CheckBox1 = new QCheckBox(QStringLiteral("隐藏0库存商品"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    QPushButton *go = button("Button1", QStringLiteral("查询"));
    DBGridEh1 = new TKvGrid(nullptr, QStringLiteral("DBGridEh1"));
    QList<C> cols = {C(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 90),
                     C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 150),
                     C(QStringLiteral("P_Unit"), QStringLiteral("单位"), C::Text, 40),
                     C(QStringLiteral("P_Type"), QStringLiteral("规格"), C::Text, 70),
                     C(QStringLiteral("P_Brand"), QStringLiteral("型号"), C::Text, 70),
                     C(QStringLiteral("NoteName"), QStringLiteral("商品类型"), C::Text, 80),
                     C(QStringLiteral("zsl"), QStringLiteral("库存数量"), C::Quantity, 80).withSum()};
    if (m_costs)
        cols << C(QStringLiteral("cb"), QStringLiteral("成本均价"), C::Money, 80).withDecimals(4)
             << C(QStringLiteral("zje"), QStringLiteral("成本总值"), C::Money, 90).withSum();
    cols << C(QStringLiteral("P_RetailPrice"), QStringLiteral("销售价"), C::Money, 70)
         << C(QStringLiteral("xsze"), QStringLiteral("销售总值"), C::Money, 90).withSum()
         << C(QStringLiteral("P_A_Unit"), QStringLiteral("辅助单位"), C::Text, 60)
         << C(QStringLiteral("Unit_Connec_BZ"), QStringLiteral("单位关系"), C::Text, 80)
         << C(QStringLiteral("Unit_SL"), QStringLiteral("辅助数量"), C::Text, 80)
         << C(QStringLiteral("hjwz"), QStringLiteral("货架位置"), C::Text, 80);
    DBGridEh1->setColumns(cols);
    PageControl1->addTab(tabPage({caption("仓库名称："), AdvComboBox1, caption("商品类型："), AdvEdit2, classButton,
                                  caption("商品编码或名称："), AdvEdit1, CheckBox1, go},
                                 DBGridEh1),
                         QStringLiteral("库存情况"));
    connect(AdvComboBox1, &QComboBox::currentIndexChanged, this, [this] { Query(0); });
    connect(AdvEdit1, &QLineEdit::returnPressed, this, [this] { Query(0); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { Query(0); });
    connect(go, &QPushButton::clicked, this, [this] { Query(0); });
    connect(classButton, &QToolButton::clicked, this, [this] { openClassPanel(AdvEdit2); });
    connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, [this](int) { DetailClick(); });
    gridMenu(DBGridEh1, 0);
}

void TF_KC_Stock::buildDistributionTab()
{
    AdvComboBox2 = wareList("AdvComboBox2");
    AdvEdit3 = edit("AdvEdit3");
    QPushButton *go = button("Button2", QStringLiteral("查询"));
    DBGridEh2 = new TKvGrid(nullptr, QStringLiteral("DBGridEh2"));
    PageControl1->addTab(tabPage({caption("仓库名称："), AdvComboBox2, caption("商品编码或名称："), AdvEdit3, go}, DBGridEh2),
                         QStringLiteral("库存分布情况"));
    connect(AdvEdit3, &QLineEdit::returnPressed, this, [this] { Query(1); });
    connect(go, &QPushButton::clicked, this, [this] { Query(1); });
    connect(DBGridEh2, &TKvGrid::rowDoubleClicked, this, [this](int) { DetailClick(); });
    gridMenu(DBGridEh2, 1);
}

void TF_KC_Stock::buildMovementTab()
{
    auto date = [](const char *name) {
        auto *d = new QDateEdit(QDate::currentDate());
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    DateTimePicker1 = date("DateTimePicker1");
    DateTimePicker2 = date("DateTimePicker2");
    SpeedButton9 = new QToolButton;
    SpeedButton9->setObjectName(QStringLiteral("SpeedButton9"));
    SpeedButton9->setText(QStringLiteral("更多查询"));
    SpeedButton9->setPopupMode(QToolButton::InstantPopup);
    auto *picks = new QMenu(SpeedButton9);
    const QStringList names = {QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("本周"),
                               QStringLiteral("本月"), QStringLiteral("本年"), QStringLiteral("所有")};
    for (int i = 0; i < names.size(); ++i) picks->addAction(names[i], this, [this, i] { SetDatePreset(i); });
    SpeedButton9->setMenu(picks);
    AdvComboBox3 = wareList("AdvComboBox3");
    AdvEdit4 = edit("AdvEdit4");
    QPushButton *go = button("Button3", QStringLiteral("查询"));
    DBGridEh3 = new TKvGrid(nullptr, QStringLiteral("DBGridEh3"));
    const QString info = QStringLiteral("商品信息"), open = QStringLiteral("期初库存"), in = QStringLiteral("本期入库"),
                  out = QStringLiteral("本期出库"), close = QStringLiteral("期末库存");
    auto q = [](const char *f, const char *t, const QString &band, bool sum = true) {
        return C(QLatin1String(f), QString::fromUtf8(t), C::Quantity, 64).withBand(band).withSum(sum);
    };
    auto m = [](const char *f, const char *t, const QString &band, bool sum = true) {
        return C(QLatin1String(f), QString::fromUtf8(t), C::Money, 76).withBand(band).withSum(sum);
    };
    DBGridEh3->setColumns({C(QStringLiteral("p_id"), QStringLiteral("编码"), C::Text, 80).withBand(info),
                           C(QStringLiteral("p_name"), QStringLiteral("名称"), C::Text, 130).withBand(info),
                           C(QStringLiteral("P_Unit"), QStringLiteral("单位"), C::Text, 40).withBand(info),
                           q("qcsl", "数量", open), m("qcje", "总额", open).withDecimals(4),
                           q("cg_sl", "采购数量", in), m("cg_je", "采购总额", in), q("xt_sl", "销退数量", in),
                           m("xt_je", "销退总额", in), q("by_sl", "报溢数量", in), m("by_je", "报溢总额", in, false),
                           q("dr_sl", "调入数量", in), m("dr_je", "调入总额", in), q("cf_slr", "拆分入库", in),
                           m("cf_cbr", "拆分金额", in), q("kb_slr", "捆绑入库", in), m("kb_cbr", "捆绑金额", in, false),
                           q("rksl", "入库总数", in), m("rkje", "入库总额", in),
                           q("xs_sl", "销售数量", out), m("xs_je", "销售总额", out), q("ct_sl", "采退数量", out),
                           m("ct_je", "采退总额", out), q("bs_sl", "报损数量", out), m("bs_je", "报损总额", out),
                           q("dc_sl", "调出数量", out), m("dc_je", "调出总额", out), q("cf_slc", "拆分出库", out),
                           m("cf_cbc", "拆分金额", out), q("kb_slc", "捆绑出库", out), m("kb_cbc", "捆绑金额", out, false),
                           q("cksl", "出库总数", out), m("ckje", "出库总额", out),
                           q("qmsl", "数量", close), m("qmje", "总额", close)});
    DBGridEh3->setFrozenColumns(3);
    PageControl1->addTab(tabPage({caption("查询日期："), DateTimePicker1, caption("至"), DateTimePicker2, SpeedButton9,
                                  caption("仓库名称："), AdvComboBox3, caption("商品编码或名称："), AdvEdit4, go},
                                 DBGridEh3),
                         QStringLiteral("进销存变动情况"));
    connect(AdvComboBox3, &QComboBox::currentIndexChanged, this, [this] { Query(2); });
    connect(AdvEdit4, &QLineEdit::returnPressed, this, [this] { Query(2); });
    connect(go, &QPushButton::clicked, this, [this] { Query(2); });
    connect(DBGridEh3, &TKvGrid::rowDoubleClicked, this, [this](int) { DetailClick(); });
    gridMenu(DBGridEh3, 2);
}

void TF_KC_Stock::buildWarehouseTab()
{
    AdvComboBox4 = wareList("AdvComboBox4");
    QPushButton *go = button("Button4", QStringLiteral("查询"));
    DBGridEh4 = new TKvGrid(nullptr, QStringLiteral("DBGridEh4"));
    QList<C> cols = {C(QStringLiteral("w_name"), QStringLiteral("仓库名称"), C::Text, 120),
                     C(QStringLiteral("zsl"), QStringLiteral("库存数量"), C::Quantity, 90).withSum()};
    if (m_costs) cols << C(QStringLiteral("zcb"), QStringLiteral("库存成本"), C::Money, 100).withSum();
    cols << C(QStringLiteral("zje"), QStringLiteral("库存总值"), C::Money, 100).withSum();
    DBGridEh4->setColumns(cols);
    PageControl1->addTab(tabPage({caption("仓库名称："), AdvComboBox4, go}, DBGridEh4), QStringLiteral("仓库分类汇总"));
    connect(go, &QPushButton::clicked, this, [this] { Query(3); });
    gridMenu(DBGridEh4, 3);
}

void TF_KC_Stock::buildClassTab()
{
    AdvEdit5 = edit("AdvEdit5", 90);
    AdvEdit5->setText(kAllClasses);
    AdvEdit5->setReadOnly(true);
    auto *classButton = new QToolButton;
    classButton->setObjectName(QStringLiteral("SpeedButton_Class5"));
    classButton->setText(QStringLiteral(">"));
    QPushButton *go = button("Button5", QStringLiteral("查询"));
    DBGridEh5 = new TKvGrid(nullptr, QStringLiteral("DBGridEh5"));
    QList<C> cols = {C(QStringLiteral("P_Specifications"), QStringLiteral("类别编号"), C::Text, 90),
                     C(QStringLiteral("NoteName"), QStringLiteral("类别名称"), C::Text, 120),
                     C(QStringLiteral("zsl"), QStringLiteral("库存数量"), C::Quantity, 90).withSum()};
    if (m_costs) cols << C(QStringLiteral("zcb"), QStringLiteral("库存成本"), C::Money, 100).withSum();
    cols << C(QStringLiteral("zje"), QStringLiteral("库存总值"), C::Money, 100).withSum();
    DBGridEh5->setColumns(cols);
    PageControl1->addTab(tabPage({caption("商品类型："), AdvEdit5, classButton, go}, DBGridEh5), QStringLiteral("商品分类汇总"));
    connect(go, &QPushButton::clicked, this, [this] { Query(4); });
    connect(classButton, &QToolButton::clicked, this, [this] { openClassPanel(AdvEdit5); });
    gridMenu(DBGridEh5, 4);
}

QMenu *TF_KC_Stock::gridMenu(TKvGrid *grid, int tab)
{
    QList<StockViewKit::Command> items = {{"N_Export", "导    出", [this] { ExportClick(); }},
                                          {"N_Print", "打    印", [this] { PrintClick(); }}};
    if (tab <= 2)
        items << StockViewKit::Command{"N_Batch", "批次查询", [this] { BatchClick(); }}
              << StockViewKit::Command{"N_Detail", "查看明细", [this] { DetailClick(); }}
              << StockViewKit::Command{"N_Spread", "商品分布", [this] { DistributionClick(); }};
    if (tab == 0)
        items << StockViewKit::Command{"N_CopyId", "复制编号",
                                       [this] { QApplication::clipboard()->setText(DBGridEh1->currentValue(QStringLiteral("P_ID")).toString()); }}
              << StockViewKit::Command{"N_CopyName", "复制名称",
                                       [this] { QApplication::clipboard()->setText(DBGridEh1->currentValue(QStringLiteral("P_Name")).toString()); }};
    QMenu *menu = StockViewKit::gridMenu(this, grid, items);
    menu->setObjectName(QStringLiteral("PopupMenu%1").arg(tab + 1));
    // the distribution's columns are built by each query
    if (tab == 1)
        if (QAction *a = menu->findChild<QAction *>(QStringLiteral("N_Columns"))) a->setEnabled(false);
    return menu;
}

TKvGrid *TF_KC_Stock::activeGrid() const
{
    TKvGrid *grids[] = {DBGridEh1, DBGridEh2, DBGridEh3, DBGridEh4, DBGridEh5};
    const int t = PageControl1->currentIndex();
    return t >= 0 && t < 5 ? grids[t] : DBGridEh1;
}

QComboBox *TF_KC_Stock::tabWarehouse() const
{
    QComboBox *boxes[] = {AdvComboBox1, AdvComboBox2, AdvComboBox3, AdvComboBox4, nullptr};
    const int t = PageControl1->currentIndex();
    return t >= 0 && t < 5 ? boxes[t] : nullptr;
}

QString TF_KC_Stock::warehouseOf(QComboBox *box) const
{
    return box && box->currentIndex() > 0 ? box->currentText() : QString();
}

void TF_KC_Stock::QueryActive() { Query(PageControl1->currentIndex()); }

void TF_KC_Stock::Query(int tab)
{
    WaitCursor wait;
    TMyADOQuery q;
    FormGuard::run(this, [&] {
        switch (tab) {
        case 0: {
            const bool hideZero = CheckBox1->isChecked();
            const QString ware = warehouseOf(AdvComboBox1), text = AdvEdit1->text();
            const QStringList classes = m_classes1;
            DBGridEh1->model()->loadPaged([=](TMyADOQuery &p, const QVariant &after, int limit) {
                StockViews::StockList(p, hideZero, ware, text, classes, after, limit);
            }, QStringLiteral("P_ID"), kPage);
            const StockViews::Totals t = StockViews::StockListTotals(hideZero, ware, text, classes);
            DBGridEh1->setFooterTotals(t.count, t.sums);
            break;
        }
        case 1: {
            if (Globals::UserWareList.isEmpty()) return;
            const QStringList names = AdvComboBox2->currentIndex() > 0 ? QStringList{AdvComboBox2->currentText()}
                                                                        : Globals::UserWareList;
            const QList<StockViews::Warehouse> shown = StockViews::Warehouses(names);
            QList<C> cols = {C(QStringLiteral("P_ID"), QStringLiteral("编码"), C::Text, 80).withBand(QStringLiteral("商品信息")),
                             C(QStringLiteral("P_Name"), QStringLiteral("名称"), C::Text, 130).withBand(QStringLiteral("商品信息")),
                             C(QStringLiteral("P_Unit"), QStringLiteral("单位"), C::Text, 40).withBand(QStringLiteral("商品信息"))};
            for (const StockViews::Warehouse &w : shown) {
                cols << C(StockViews::DistributionField(w.id, "_sl"), QStringLiteral("数量"), C::Quantity, 51).withBand(w.name)
                     << C(StockViews::DistributionField(w.id, "_cb"), QStringLiteral("成本价"), C::Money, 51).withBand(w.name)
                     << C(StockViews::DistributionField(w.id, "_cbzj"), QStringLiteral("成本总额"), C::Money, 51).withBand(w.name)
                     << C(StockViews::DistributionField(w.id, "_xsj"), QStringLiteral("销售价"), C::Money, 51).withBand(w.name)
                     << C(StockViews::DistributionField(w.id, "_xszj"), QStringLiteral("销售总值"), C::Money, 51).withBand(w.name);
            }
            cols << C(QStringLiteral("sl"), QStringLiteral("总数量"), C::Quantity, 70).withBand(QStringLiteral("合计")).withSum()
                 << C(QStringLiteral("cbzj"), QStringLiteral("成本总额"), C::Money, 80).withBand(QStringLiteral("合计")).withSum()
                 << C(QStringLiteral("xszj"), QStringLiteral("销售总值"), C::Money, 80).withBand(QStringLiteral("合计")).withSum();
            DBGridEh2->setColumns(cols);
            DBGridEh2->setFrozenColumns(3);
            const QString text = AdvEdit3->text();
            try {
                StockViewKit::loadDistribution(DBGridEh2, shown, text, kPage);
                DBGridEh2->widenColumnsToContents();
            } catch (const DbError &e) {
                DBGridEh2->model()->clear();
                Msg::information(QStringLiteral("查询出错：") + e.message());
                return;
            }
            break;
        }
        case 2: {
            StockViews::MovementFilter f;
            f.warehouse = warehouseOf(AdvComboBox3);
            f.text = AdvEdit4->text();
            f.from = DateTimePicker1->date();
            f.to = DateTimePicker2->date();
            f.today = QDate::currentDate();
            DBGridEh3->model()->loadPaged([f](TMyADOQuery &p, const QVariant &after, int limit) {
                StockViews::MovementPage(p, f, after, limit);
            }, QStringLiteral("p_id"), kPage);
            const StockViews::Totals t = StockViews::MovementTotals(f);
            DBGridEh3->setFooterTotals(t.count, t.sums);
            break;
        }
        case 3:
            StockViews::WarehouseSummary(q, AdvComboBox4->currentIndex() > 0 ? QStringList{AdvComboBox4->currentText()}
                                                                               : Globals::UserWareList);
            DBGridEh4->model()->load(q);
            break;
        case 4:
            StockViews::ClassSummary(q, m_classes5);
            DBGridEh5->model()->load(q);
            break;
        default: break;
        }
    });
}

void TF_KC_Stock::SetDatePreset(int preset)
{
    const DateText::Range r = DateText::quickRange(preset, QDate::currentDate());
    DateTimePicker1->setDate(r.from);
    DateTimePicker2->setDate(r.to);
    Query(2);
}

void TF_KC_Stock::openClassPanel(QLineEdit *target)
{
    m_classTarget = target;
    RzPanel1->show();
    RzTreeView1->setFocus();
    if (!RzTreeView1->currentItem() && RzTreeView1->topLevelItemCount() > 0)
        RzTreeView1->setCurrentItem(RzTreeView1->topLevelItem(0));
}

void TF_KC_Stock::ClassChosen()
{
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    if (!node || !m_classTarget) return;
    const TTree_NodeDate d = nodeData(node);
    QStringList codes;
    if (node->parent() && d.Child_Num != u"00000001") {
        codes = DMx::ClassCodes(GetString(node));
        codes.prepend(d.Child_Num);
        m_classTarget->setText(d.NoteName);
    } else {
        m_classTarget->setText(kAllClasses);
    }
    RzPanel1->hide();
    if (m_classTarget == AdvEdit2) {
        m_classes1 = codes;
        Query(0);
        AdvEdit1->setFocus();
    } else {
        m_classes5 = codes;
        Query(4);
    }
}

QStringList TF_KC_Stock::headingLines() const
{
    auto ware = [](QComboBox *b) { return QStringLiteral("仓库名称：") + b->currentText(); };
    switch (PageControl1->currentIndex()) {
    case 0: return {ware(AdvComboBox1) + QStringLiteral("  商品类型：") + AdvEdit2->text()};
    case 1: return {ware(AdvComboBox2)};
    case 2: return {ware(AdvComboBox3), QStringLiteral("查询日期：") + DateTimePicker1->date().toString(QStringLiteral("yyyy-MM-dd"))
                                            + QStringLiteral("至") + DateTimePicker2->date().toString(QStringLiteral("yyyy-MM-dd"))};
    case 3: return {ware(AdvComboBox4)};
    default: return {QStringLiteral("商品类型：") + AdvEdit5->text()};
    }
}

void TF_KC_Stock::ExportClick()
{
    if (!Rights::Check(Rights::Other, 4, this)) return;
    GridIO::Export(*activeGrid(), this);
}

void TF_KC_Stock::PrintClick()
{
    if (!Rights::Check(Rights::Other, 4, this)) return;
    const QString titles[] = {QStringLiteral("库存情况表"), QStringLiteral("库存分布情况"), QStringLiteral("进销存变动情况"),
                              QStringLiteral("仓库分类汇总"), QStringLiteral("商品分类汇总")};
    GridIO::PrintPreview(*activeGrid(), titles[qBound(0, PageControl1->currentIndex(), 4)], this, headingLines());
}

bool TF_KC_Stock::currentGoods(QString *goods, QString *name, QString *quantityField) const
{
    const int t = PageControl1->currentIndex();
    if (t > 2) return false;
    TKvGrid *g = activeGrid();
    if (g->rowCount() == 0 || g->currentRow() < 0) return false;
    *goods = g->currentValue(QStringLiteral("P_ID")).toString();
    *name = g->currentValue(QStringLiteral("P_Name")).toString();
    *quantityField = t == 0 ? QStringLiteral("zsl") : t == 1 ? QStringLiteral("sl") : QStringLiteral("qmsl");
    return !goods->isEmpty();
}

void TF_KC_Stock::DetailClick()
{
    QString goods, name, qtyField;
    if (!currentGoods(&goods, &name, &qtyField)) return;
    auto *mx = new TF_KC_MX;
    mx->openFor(goods, name, activeGrid()->currentValue(qtyField).value<Currency>(), tabWarehouse()->currentText(), goods);
    if (PageControl1->currentIndex() == 2) {
        mx->DateTimePicker1->setDate(DateTimePicker1->date());
        mx->DateTimePicker2->setDate(DateTimePicker2->date());
    }
    mx->SpeedButton6Click();
    TKvFormDialog dlg(mx, this);
    dlg.resize(1000, 560);
    Modal::exec(&dlg);
}

void TF_KC_Stock::BatchClick()
{
    QString goods, name, qtyField;
    if (!currentGoods(&goods, &name, &qtyField)) return;
    FormGuard::run(this, [&] {
        if (StockViews::Costing(goods) != Codes::Costing::Fifo.toString()) {
            Msg::information(QStringLiteral("该商品不是采用的先进先出法，不能查询批次！"));
            return;
        }
        auto *b = new TF_Batch;
        b->open(tabWarehouse()->currentText(), goods, name);
        TKvFormDialog dlg(b, this);
        Modal::exec(&dlg);
    });
}

void TF_KC_Stock::DistributionClick()
{
    QString goods, name, qtyField;
    if (!currentGoods(&goods, &name, &qtyField)) return;
    auto *f = new TF_KC_FB;
    f->Label_Name->setText(name);
    f->P_ID = goods;
    if (!FormGuard::run(this, [&] { f->OpenDate(); })) {
        delete f;
        return;
    }
    TKvFormDialog dlg(f, this);
    Modal::exec(&dlg);
}

void TF_KC_Stock::ChangeCostClick()
{
    if (PageControl1->currentIndex() != 0) return;
    if (!Rights::Check(Rights::Other, 5, this)) return;
    if (AdvComboBox1->currentIndex() <= 0) {
        Msg::information(QStringLiteral("请先选择仓库名称！"));
        AdvComboBox1->setFocus();
        return;
    }
    if (DBGridEh1->rowCount() == 0 || DBGridEh1->currentRow() < 0) return;
    const QString goods = DBGridEh1->currentValue(QStringLiteral("P_ID")).toString();
    const QString ware = AdvComboBox1->currentText();
    bool changed = false;
    FormGuard::run(this, [&] {
        if (StockViews::Costing(goods) == Codes::Costing::Fifo.toString()) {
            Msg::information(EngineError::text(EngineError::Code::FifoCostChange));
            return;
        }
        const StockViews::StockValue now = StockViews::StockValues({{goods, ware}}).value({goods, ware});
        const Currency shown = now.quantity == Currency() ? Currency() : now.unitCost;
        TF_ChangeCB dlg(goods, DBGridEh1->currentValue(QStringLiteral("P_Name")).toString(), ware, shown, this);
        if (Modal::exec(&dlg) != QDialog::Accepted) return;
        StockViews::ChangeAverageCost({goods, ware, dlg.AdvEdit1->value(), dlg.AdvEdit1->text().trimmed(),
                                       Globals::CurrentUserName});
        changed = true;
    }, {.errorCaption = QStringLiteral("保存失败")});
    if (!changed) return;
    Query(0);
    DBGridEh1->locate(QStringLiteral("P_ID"), goods);
}

void TF_KC_Stock::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_F2: ExportClick(); break;
    case Qt::Key_F3: PrintClick(); break;
    case Qt::Key_F4: DetailClick(); break;
    case Qt::Key_F5: BatchClick(); break;
    case Qt::Key_F6: DistributionClick(); break;
    case Qt::Key_F7:
        if (SpeedButton7->isEnabled()) ChangeCostClick();
        break;
    case Qt::Key_Escape: closeForm(); break;
    default: return;
    }
    e->accept();
}

void TF_KC_Stock::FormClose()
{
    if (!m_restored) return;
    DBGridEh1->saveLayout(layoutSection(0));
    DBGridEh3->saveLayout(layoutSection(2));
    DBGridEh4->saveLayout(layoutSection(3));
    DBGridEh5->saveLayout(layoutSection(4));
}
