#include "backoffice/sales/p_cxfa.h"
#include "backoffice/sales/engine/promotionlist.h"
#include "backoffice/sales/engine/promotionprice.h"
#include "backoffice/sales/p_pltj.h"
#include "backoffice/sales/p_selectcxsp.h"
#include "core/base/datetext.h"
#include "core/db/exesql.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/p_settitle.h"
#include "core/formkit/waitcursor.h"
#include <QAction>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_cxfa)

namespace {
QPushButton *button(const QString &name, const QString &text, QWidget *parent, QBoxLayout *into)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    into->addWidget(b);
    return b;
}
}

TF_cxfa::TF_cxfa(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_cxfa"));
    setCaption(QStringLiteral("促销方案"));
    auto *v = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    v->addWidget(PageControl1);

    // ---- 价格设置
    auto *page1 = new QWidget(PageControl1);
    auto *p1 = new QVBoxLayout(page1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("商品类型："), page1));
    AdvEditBtn1 = new QLineEdit(QStringLiteral("所有类型"), page1);
    AdvEditBtn1->setObjectName(QStringLiteral("AdvEditBtn1"));
    AdvEditBtn1->setReadOnly(true);
    bar->addWidget(AdvEditBtn1);
    ClassButton = button(QStringLiteral("AdvEditBtn1Btn"), QStringLiteral(">"), page1, bar);
    ClassButton->setMaximumWidth(28);
    bar->addWidget(new QLabel(QStringLiteral("商品编码或名称："), page1));
    AdvEdit1 = new QLineEdit(page1);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setToolTip(QStringLiteral("可以输入商品编码、名称、拼音简码查询。快捷键是：F2"));
    AdvEdit1->installEventFilter(this);
    bar->addWidget(AdvEdit1);
    SpeedButton6 = button(QStringLiteral("SpeedButton6"), QStringLiteral("查询"), page1, bar);
    SpeedButton1 = button(QStringLiteral("SpeedButton1"), QStringLiteral("调价"), page1, bar);
    SpeedButton2 = button(QStringLiteral("SpeedButton2"), QStringLiteral("打印"), page1, bar);
    SpeedButton3 = button(QStringLiteral("SpeedButton3"), QStringLiteral("退出"), page1, bar);
    bar->addWidget(new QLabel(QStringLiteral("本价格设置只针对POS销售。\n可以使用Shift或Ctrl键选择多个商品。"), page1));
    bar->addStretch();
    p1->addLayout(bar);

    DBGridEh2 = new TKvGrid(page1, QStringLiteral("DBGridEh2"));
    using C = KvGridColumn;
    DBGridEh2->setColumns({C("P_ID", QStringLiteral("商品编码")), C("P_Name", QStringLiteral("商品名称"), C::Text, 160),
                           C("P_Unit", QStringLiteral("单位"), C::Text, 50), C("P_Type", QStringLiteral("规格")),
                           C("P_Brand", QStringLiteral("型号")), C("cx", QStringLiteral("商品类型")), C("P_tm", QStringLiteral("条码")),
                           C("P_TradePrice1", QStringLiteral("批发价格1"), C::Money).hidden(),
                           C("P_TradePrice2", QStringLiteral("批发价格2"), C::Money).hidden(),
                           C("P_TradePrice3", QStringLiteral("批发价格3"), C::Money).hidden(),
                           C("P_RetailPrice", QStringLiteral("零售价"), C::Money, 80),
                           C("P_Member_Price", QStringLiteral("会员价"), C::Money, 80),
                           C("dzl", QStringLiteral("零售折扣"), C::Quantity, 70), C("sptj", QStringLiteral("是否特价"), C::Check, 60),
                           C("tjje", QStringLiteral("普通特价"), C::Money, 80), C("hytjje", QStringLiteral("会员特价"), C::Money, 80)});
    DBGridEh2->setFilterRowVisible(true);
    DBGridEh2->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh2->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridEh2->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh2->view()->installEventFilter(this);
    // the grid's popup menu
    auto action = [this](const char *name, const QString &text) {
        auto *a = new QAction(text, DBGridEh2->view());
        a->setObjectName(QLatin1String(name));
        DBGridEh2->view()->addAction(a);
        return a;
    };
    N1 = action("N1", QStringLiteral("设置显示列"));
    action("N5", QString())->setSeparator(true);
    N2 = action("N2", QStringLiteral("调整价格"));
    N3 = action("N3", QStringLiteral("打印"));
    N4 = action("N4", QStringLiteral("退出"));
    DBGridEh2->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
    p1->addWidget(DBGridEh2, 3);
    p1->addWidget(new QLabel(QStringLiteral("非特价商品时非会员最终售价=零售价*零售折扣；特价商品时非会员最终售价=普通特价，会员的最终售价=会员特价"), page1));
    ListView1 = new QTreeWidget(page1);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("会员类型"), QStringLiteral("商品名称"), QStringLiteral("零售价"), QStringLiteral("会员价"),
                                QStringLiteral("零售折扣"), QStringLiteral("会员折扣"), QStringLiteral("会员折扣方案"),
                                QStringLiteral("会员等级分类折扣"), QStringLiteral("特价商品"), QStringLiteral("普通特价"),
                                QStringLiteral("会员特价"), QStringLiteral("最终折扣"), QStringLiteral("最终售价")});
    p1->addWidget(ListView1, 1);
    PageControl1->addTab(page1, QStringLiteral("价格设置"));

    // class panel, floating over the first page
    Panel1 = new QFrame(page1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setAutoFillBackground(true);
    Panel1->setGeometry(50, 53, 260, 320);
    auto *pv = new QVBoxLayout(Panel1);
    RzTreeView1 = new QTreeWidget(Panel1);
    RzTreeView1->setObjectName(QStringLiteral("RzTreeView1"));
    RzTreeView1->setHeaderHidden(true);
    RzTreeView1->installEventFilter(this);
    pv->addWidget(RzTreeView1);
    auto *pb = new QHBoxLayout;
    SpeedButton4 = button(QStringLiteral("SpeedButton4"), QStringLiteral("确定"), Panel1, pb);
    SpeedButton5 = button(QStringLiteral("SpeedButton5"), QStringLiteral("取消"), Panel1, pb);
    pv->addLayout(pb);
    Panel1->hide();
    LoadCategoryTree(QStringLiteral("0"), nullptr, CategoryTree::LoadRows(CategoryTree::Table::PartClass), RzTreeView1);
    if (RzTreeView1->topLevelItemCount() > 0) RzTreeView1->expandItem(RzTreeView1->topLevelItem(0));

    // ---- 促销查询
    auto *page2 = new QWidget(PageControl1);
    auto *p2 = new QVBoxLayout(page2);
    auto *buttons2 = new QHBoxLayout;
    SpeedButton10 = button(QStringLiteral("SpeedButton10"), QStringLiteral("导出"), page2, buttons2);
    SpeedButton12 = button(QStringLiteral("SpeedButton12"), QStringLiteral("打印"), page2, buttons2);
    SpeedButton13 = button(QStringLiteral("SpeedButton13"), QStringLiteral("退出"), page2, buttons2);
    buttons2->addStretch();
    p2->addLayout(buttons2);
    auto *bar2 = new QHBoxLayout;
    bar2->addWidget(new QLabel(QStringLiteral("查询日期："), page2));
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), page2);
    DateTimePicker2 = new QDateEdit(QDate::currentDate(), page2);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    bar2->addWidget(DateTimePicker1);
    bar2->addWidget(new QLabel(QStringLiteral("至"), page2));
    bar2->addWidget(DateTimePicker2);
    SpeedButton8 = new QToolButton(page2);
    SpeedButton8->setObjectName(QStringLiteral("SpeedButton8"));
    SpeedButton8->setText(QStringLiteral("更多查询"));
    SpeedButton8->setPopupMode(QToolButton::InstantPopup);
    auto *dates = new QMenu(SpeedButton8);
    const char *presets[] = {"今天", "昨天", "本周", "本月", "本年", "所有"};
    for (int i = 0; i < 6; ++i) dates->addAction(QString::fromUtf8(presets[i]), this, [this, i] { SetDatePreset(i); });
    SpeedButton8->setMenu(dates);
    bar2->addWidget(SpeedButton8);
    bar2->addWidget(new QLabel(QStringLiteral("商品编号或名称："), page2));
    AdvEdit2 = new QLineEdit(page2);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    bar2->addWidget(AdvEdit2);
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("查询"), page2, bar2);
    bar2->addStretch();
    p2->addLayout(bar2);
    DBGridEh4 = new TKvGrid(page2, QStringLiteral("DBGridEh4"));
    DBGridEh4->setColumns({C("rq", QStringLiteral("调价日期"), C::Text, 140), C("p_id", QStringLiteral("商品编号")),
                           C("p_name", QStringLiteral("商品名称"), C::Text, 160), C("u_name", QStringLiteral("操作员")),
                           C("bz", QStringLiteral("备注"), C::Text, 420)});
    DBGridEh4->setFilterRowVisible(true);
    p2->addWidget(DBGridEh4);
    PageControl1->addTab(page2, QStringLiteral("促销查询"));

    connect(SpeedButton6, &QPushButton::clicked, this, &TF_cxfa::SpeedButton6Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_cxfa::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TF_cxfa::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TKvForm::closeForm);
    connect(N1, &QAction::triggered, this, &TF_cxfa::N1Click);
    connect(N2, &QAction::triggered, this, &TF_cxfa::SpeedButton1Click);
    connect(N3, &QAction::triggered, this, &TF_cxfa::SpeedButton2Click);
    connect(N4, &QAction::triggered, this, &TKvForm::closeForm);
    connect(SpeedButton10, &QPushButton::clicked, this, &TF_cxfa::SpeedButton10Click);
    connect(SpeedButton12, &QPushButton::clicked, this, &TF_cxfa::SpeedButton12Click);
    connect(SpeedButton13, &QPushButton::clicked, this, &TKvForm::closeForm);
    connect(ClassButton, &QPushButton::clicked, this, [this] {
        Panel1->show();
        Panel1->raise();
        RzTreeView1->setFocus();
    });
    connect(SpeedButton4, &QPushButton::clicked, this, &TF_cxfa::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, Panel1, &QWidget::hide);
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, &TF_cxfa::SpeedButton4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TF_cxfa::BitBtn2Click);
    connect(AdvEdit2, &QLineEdit::returnPressed, this, &TF_cxfa::BitBtn2Click);
    connect(DBGridEh2, &TKvGrid::rowDoubleClicked, this, &TF_cxfa::SpeedButton1Click);
    connect(DBGridEh2->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TF_cxfa::DataSource1DataChange);
    connect(DBGridEh2->model(), &QAbstractItemModel::modelReset, this, &TF_cxfa::DataSource1DataChange);

    DBGridEh2->restoreLayout(objectName());
    DBGridEh4->restoreLayout(objectName());
    SpeedButton6Click();
}

void TF_cxfa::FormClose()
{
    DBGridEh2->saveLayout(objectName());
    DBGridEh4->saveLayout(objectName());
}

void TF_cxfa::FormKeyDown(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2: AdvEdit1->setFocus(); AdvEdit1->selectAll(); return;
    case Qt::Key_F3: SpeedButton6Click(); return;
    default: TKvForm::FormKeyDown(e);
    }
}

bool TF_cxfa::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress) return TKvForm::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == AdvEdit1 && enter) {
        SpeedButton6Click();
        const int rows = DBGridEh2->rowCount();
        if (rows == 0) {
            AdvEdit1->setFocus();
            AdvEdit1->selectAll();
        } else if (rows == 1) {
            SpeedButton1Click();
        } else {
            DBGridEh2->view()->setFocus();
        }
        return true;
    }
    if (o == AdvEdit1 && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
        const int row = DBGridEh2->view()->currentIndex().row() + (k->key() == Qt::Key_Up ? -1 : 1);
        if (row >= 0 && row < DBGridEh2->rowCount())
            DBGridEh2->view()->setCurrentIndex(DBGridEh2->proxy()->index(row, 0));
        return true;
    }
    if (o == DBGridEh2->view() && enter) {
        SpeedButton1Click();
        return true;
    }
    if (o == RzTreeView1 && enter) {
        SpeedButton4Click();
        return true;
    }
    return TKvForm::eventFilter(o, e);
}

void TF_cxfa::SpeedButton6Click()
{
    WaitCursor wait;
    const QStringList classes = m_classCodes;
    const QString text = AdvEdit1->text();
    // the rows' items and the member types are kept for the preview, so moving
    // through the list reads nothing
    m_items.clear();
    m_memberTypes = PromotionList::MemberTypes();
    DBGridEh2->model()->loadPaged(
        [this, classes, text](TMyADOQuery &q, const QVariant &after, int limit) {
            PromotionList::OpenGoodsPage(q, classes, text, after, limit);
            for (PromotionList::Item &item : PromotionList::ItemsOf(q)) m_items.insert(item.code, std::move(item));
        },
        QStringLiteral("P_ID"));
    if (DBGridEh2->rowCount() > 0) DBGridEh2->view()->setCurrentIndex(DBGridEh2->proxy()->index(0, 0));
}

void TF_cxfa::SpeedButton4Click()
{
    m_classCodes.clear();
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    if (!node) return;
    AdvEditBtn1->setText(node->text(0));
    if (node->text(0) != QStringLiteral("所有类型"))
        m_classCodes = DMx::ClassCodes(QStringLiteral("'") + nodeData(node).Child_Num + QStringLiteral("'") + GetString(node));
    Panel1->hide();
    SpeedButton6Click();
    AdvEdit1->setFocus();
}

void TF_cxfa::SpeedButton1Click()
{
    if (DBGridEh2->rowCount() == 0) return;
    const QModelIndexList selected = DBGridEh2->view()->selectionModel()->selectedRows();
    const int codeColumn = DBGridEh2->model()->columnOf(QStringLiteral("P_ID"));
    const int priceColumn = DBGridEh2->model()->columnOf(QStringLiteral("P_RetailPrice"));
    if (selected.size() > 1) {
        QList<PromotionSave::BatchItem> items;
        for (const QModelIndex &i : selected) {
            const int r = DBGridEh2->sourceRow(i.row());
            items << PromotionSave::BatchItem{
                DBGridEh2->model()->index(r, codeColumn).data(TKvGridModel::ValueRole).toString(),
                Currency::fromVariant(DBGridEh2->model()->index(r, priceColumn).data(TKvGridModel::ValueRole))};
        }
        if (TF_pltj::Run(items, this)) SpeedButton6Click();
    } else {
        const QString code = DBGridEh2->currentValue(QStringLiteral("P_ID")).toString();
        const auto item = PromotionList::ReadItem(code);
        if (item && TF_selectcxsp::Run(*item, this)) {
            SpeedButton6Click();
            DBGridEh2->locate(QStringLiteral("P_ID"), code);
        }
    }
    AdvEdit1->setFocus();
}

void TF_cxfa::DataSource1DataChange()
{
    ListView1->clear();
    if (DBGridEh2->rowCount() == 0 || DBGridEh2->currentRow() < 0) return;
    const auto item = m_items.constFind(DBGridEh2->currentValue(QStringLiteral("P_ID")).toString());
    if (item == m_items.constEnd()) return;
    for (const QStringList &row : PromotionList::Preview(*item, m_memberTypes)) new QTreeWidgetItem(ListView1, row);
}

void TF_cxfa::BitBtn2Click()
{
    WaitCursor wait;
    TMyADOQuery q;
    PromotionList::OpenLog(q, DateTimePicker1->date(), DateTimePicker2->date(), AdvEdit2->text());
    DBGridEh4->model()->load(q);
}

void TF_cxfa::SpeedButton2Click() { GridIO::PrintPreview(*DBGridEh2, QStringLiteral("商品促销价格表"), this); }

void TF_cxfa::N1Click() { GridServices::SeTtitle(DBGridEh2, this); }

void TF_cxfa::SetDatePreset(int preset)
{
    const DateText::Range r = DateText::quickRange(preset, QDate::currentDate());
    DateTimePicker1->setDate(r.from);
    DateTimePicker2->setDate(r.to);
    BitBtn2Click();
}

void TF_cxfa::SpeedButton10Click() { GridIO::Export(*DBGridEh4, this); }

void TF_cxfa::SpeedButton12Click() { GridIO::PrintPreview(*DBGridEh4, QStringLiteral("商品促销记录表"), this); }
