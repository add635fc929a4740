#include "backoffice/documents/ledgerform.h"
#include "backoffice/documents/settledialog.h"
#include "backoffice/documents/settlehistory.h"
#include "core/admin/rights.h"
#include "core/base/datetext.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/gridstack.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/p_settitle.h"
#include "core/formkit/returnquery.h"
#include "core/formkit/waitcursor.h"
#include "core/reportui/documentprinter.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
using C = KvGridColumn;
const QString kAllStaff = QStringLiteral("所有员工");
const QString kAllCustomers = QStringLiteral("所有客户");

QList<KvGridColumn> headColumns(const DocumentSide &s, bool withPartner)
{
    const bool p = s.isPurchase();
    QList<KvGridColumn> cols{C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 140),
                             C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 130)};
    if (withPartner) cols << C(s.partnerNameColumn, p ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), C::Text, 120);
    cols << C(QStringLiteral("Sm"), QStringLiteral("单据说明"), C::Text, 200)
         << C(QStringLiteral("Personnel_Name"), QStringLiteral("经办人"), C::Text, 70)
         << C(s.dueColumn, p ? QStringLiteral("应付金额") : QStringLiteral("应收金额"), C::Money, 80).withSum()
         << C(s.paidColumn, p ? QStringLiteral("实付金额") : QStringLiteral("实收金额"), C::Money, 80).withSum()
         << C(QStringLiteral("YH_je"), QStringLiteral("优惠金额"), C::Money, 80).withSum()
         << C(s.prepayColumn, QStringLiteral("预付款扣除"), C::Money, 80).withSum()
         << C(QStringLiteral("qk"), QStringLiteral("欠款金额"), C::Money, 80).withSum()
         << C(QStringLiteral("yf"), p ? QStringLiteral("我方预付") : QStringLiteral("客户预付"), C::Money, 80).withSum();
    if (!p) cols << C(QStringLiteral("HK_Date_Time"), QStringLiteral("还款日期"), C::Text, 90);
    cols << C(QStringLiteral("bz"), QStringLiteral("备注"), C::Text, 120)
         << C(s.headKindColumn, QStringLiteral("单据类型"), C::Integer, 40).hidden()
         << C(s.partnerIdColumn, QStringLiteral("编号"), C::Text, 40).hidden();
    return cols;
}

QList<KvGridColumn> goodsColumns(const DocumentSide &s, bool reconcile)
{
    const bool p = s.isPurchase();
    QList<KvGridColumn> cols{C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 140),
                             C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 130),
                             C(QStringLiteral("DW_Name"), p ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), C::Text, 120)};
    if (reconcile)
        cols << C(QStringLiteral("Ztsm"), QStringLiteral("单据类型"), C::Text, 70);
    else
        cols << C(QStringLiteral("W_Name"), QStringLiteral("仓库名称"), C::Text, 80);
    cols << C(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 90) << C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 140)
         << C(QStringLiteral("P_Unit"), QStringLiteral("单位"), C::Text, 50)
         << C(QStringLiteral("dj"), p ? QStringLiteral("进价") : QStringLiteral("单价"), C::Money, 70);
    if (!p) cols << C(QStringLiteral("dzl"), QStringLiteral("折扣率"), C::Quantity, 60);
    cols << C(QStringLiteral("sl"), p ? QStringLiteral("进货数量") : QStringLiteral("销售数量"), C::Quantity, 70).withSum()
         << C(QStringLiteral("zje"), QStringLiteral("总金额"), C::Money, 80).withSum();
    if (!p && !reconcile) cols << C(QStringLiteral("bz"), QStringLiteral("备注"), C::Text, 100);
    if (reconcile)
        cols << C(QStringLiteral("Compare_ZW"), QStringLiteral("对账标记"), C::Check, 60)
             << C(QStringLiteral("Zt"), QStringLiteral("Zt"), C::Integer, 30).hidden()
             << C(QStringLiteral("DW_ID"), QStringLiteral("DW_ID"), C::Text, 30).hidden();
    cols << C(QStringLiteral("Auto_ID"), QStringLiteral("Auto_ID"), C::Integer, 30).hidden();
    return cols;
}
}

// A list over its detail, each with at least five rows (the page scrolls on a low
// screen); the title (hidden when empty) and the caption name what the detail shows.
static QScrollArea *splitGrids(TKvGrid *list, QLabel *title, QLabel *caption, TKvGrid *detail)
{
    auto *lower = new QWidget;
    auto *v = new QVBoxLayout(lower);
    v->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout;
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setVisible(!title->text().isEmpty());
    head->addWidget(title);
    head->addWidget(caption, 1);
    v->addLayout(head);
    v->addWidget(detail, 1);
    return GridStack::stack({list, lower}, {3, 2});
}

TLedgerForm::TLedgerForm(const DocumentSide &side, QWidget *parent) : TKvForm(parent), m_side(side)
{
    const bool p = side.isPurchase();
    setObjectName(formName());
    setCaption(p ? QStringLiteral("付款账务") : QStringLiteral("收款账务"));

    // tool bar
    auto *tools = new QToolBar(this);
    const QString payText = p ? QStringLiteral("付款") : QStringLiteral("收款");
    tools->addAction(payText, this, &TLedgerForm::PayClick);
    tools->addAction(QStringLiteral("导出"), this, &TLedgerForm::ExportClick);
    tools->addAction(QStringLiteral("打印"), this, &TLedgerForm::PrintClick);
    tools->addAction(QStringLiteral("查看单据"), this, &TLedgerForm::ViewClick);
    tools->addAction(QStringLiteral("退出"), this, &TKvForm::closeForm);

    // query bar
    auto *bar = new QHBoxLayout;
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker2 = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit *d : {DateTimePicker1, DateTimePicker2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("更多查询"));
    SpeedButton1->setPopupMode(QToolButton::InstantPopup);
    auto *presets = new QMenu(SpeedButton1);
    const QStringList presetNames{QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("本周"),
                                  QStringLiteral("本月"), QStringLiteral("本年"), QStringLiteral("所有")};
    for (int i = 0; i < presetNames.size(); ++i) presets->addAction(presetNames[i], this, [this, i] { SetDatePreset(i); });
    SpeedButton1->setMenu(presets);
    AdvComboBox4 = new QComboBox(this);
    AdvComboBox4->setObjectName(QStringLiteral("AdvComboBox4"));
    AdvComboBox4->addItem(kAllStaff);
    AdvComboBox4->addItems(Settlement::ActiveStaff());
    connect(AdvComboBox4, &QComboBox::activated, this, &TLedgerForm::BitBtn1Click);
    PartnerBox = new QLineEdit(this);
    PartnerBox->setObjectName(p ? QStringLiteral("AdvEditBtn2") : QStringLiteral("AdvEditBtn1"));
    PartnerBox->setToolTip(p ? QStringLiteral("可以输入供货商编号、名称、简码查询") : QStringLiteral("可以输入客户编号、名称、简码查询"));
    PartnerBox->installEventFilter(this);
    PartnerButton = new QToolButton(this);
    PartnerButton->setText(QStringLiteral(">"));
    connect(PartnerButton, &QToolButton::clicked, this, [this] { lookup(true); });
    BitBtn1 = new QPushButton(QStringLiteral("查询"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { DocKind = 0; BitBtn1Click(); });
    bar->addWidget(new QLabel(QStringLiteral("查询日期")));
    bar->addWidget(DateTimePicker1);
    bar->addWidget(new QLabel(QStringLiteral("至")));
    bar->addWidget(DateTimePicker2);
    bar->addWidget(SpeedButton1);
    bar->addWidget(new QLabel(QStringLiteral("经办人")));
    bar->addWidget(AdvComboBox4);
    if (!p) {
        TypeBox = new QLineEdit(kAllCustomers, this);
        TypeBox->setObjectName(QStringLiteral("AdvEditBtn2"));
        TypeBox->setReadOnly(true);
        TypeBox->installEventFilter(this);
        TypeButton = new QToolButton(this);
        TypeButton->setText(QStringLiteral(">"));
        bar->addWidget(new QLabel(QStringLiteral("客户类型")));
        bar->addWidget(TypeBox);
        bar->addWidget(TypeButton);
    }
    bar->addWidget(new QLabel(p ? QStringLiteral("供货商名称") : QStringLiteral("客户名称")));
    bar->addWidget(PartnerBox, 1);
    bar->addWidget(PartnerButton);
    bar->addWidget(BitBtn1);

    // pages
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("PageControl1"));
    auto page = [this](const QString &title) {
        auto *w = new QWidget;
        Pages->addTab(w, title);
        return w;
    };
    // page 0
    QWidget *p0 = page(p ? QStringLiteral("应付款统计") : QStringLiteral("应收款统计"));
    auto *l0 = new QVBoxLayout(p0);
    auto *switches = new QHBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("显示所有账务"), p0);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    connect(CheckBox1, &QCheckBox::clicked, this, &TLedgerForm::BitBtn1Click);
    if (!p) {
        CheckBox2 = new QCheckBox(QStringLiteral("显示所有欠款客户"), p0);
        CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
        connect(CheckBox2, &QCheckBox::clicked, this, &TLedgerForm::BitBtn1Click);
        switches->addWidget(CheckBox2);
    }
    switches->addWidget(CheckBox1);
    auto *note = new QLabel(p ? QStringLiteral("显示所有账务是统计出供货商所有的应付、实付、优惠、欠款金额，与查询条件中的日期、经办人无关。应付余额=欠款金额-我方预付+预付款扣除。")
                              : QStringLiteral("显示所有账务是统计出客户所有的应收、实收、优惠、欠款金额，与查询条件中的日期无关。客户欠款=欠款金额-客户预付+预付款扣除。"),
                            p0);
    note->setWordWrap(true);
    switches->addWidget(note, 1);
    l0->addLayout(switches);
    DBGridEh1 = new TKvGrid(p0, QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({C(side.partnerIdColumn, p ? QStringLiteral("供货商编号") : QStringLiteral("客户编号"), C::Text, 90),
                           C(side.partnerNameColumn, p ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), C::Text, 140),
                           C(p ? QStringLiteral("YF") : QStringLiteral("YS"), p ? QStringLiteral("应付金额") : QStringLiteral("应收金额"), C::Money, 90).withSum(),
                           C(p ? QStringLiteral("SF") : QStringLiteral("SS"), p ? QStringLiteral("实付金额") : QStringLiteral("实收金额"), C::Money, 90).withSum(),
                           C(QStringLiteral("YH"), QStringLiteral("优惠金额"), C::Money, 90).withSum(),
                           C(QStringLiteral("yfk"), QStringLiteral("预付款扣除"), C::Money, 90).withSum(),
                           C(QStringLiteral("qk"), QStringLiteral("欠款金额"), C::Money, 90).withSum(),
                           C(QStringLiteral("T_yf"), p ? QStringLiteral("我方预付") : QStringLiteral("客户预付"), C::Money, 90).withSum(),
                           C(QStringLiteral("je"), p ? QStringLiteral("应付余额") : QStringLiteral("客户欠款"), C::Money, 90).withSum()});
    PartnerCaption = new QLabel(p0);
    PartnerTitle = new QLabel(p ? QString() : QStringLiteral("客户帐务明细"), p0);
    PartnerTitle->setObjectName(QStringLiteral("PartnerTitle"));
    DBGridEh5 = new TKvGrid(p0, QStringLiteral("DBGridEh5"));
    DBGridEh5->setColumns(headColumns(side, false));
    l0->addWidget(splitGrids(DBGridEh1, PartnerTitle, PartnerCaption, DBGridEh5), 1);
    // page 1
    QWidget *p1 = page(p ? QStringLiteral("供货商按单据对账明细") : QStringLiteral("应收实收明细账"));
    auto *l1 = new QVBoxLayout(p1);
    if (!p) {
        CheckBox3 = new QCheckBox(QStringLiteral("显示所有欠款单据"), p1);
        CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
        connect(CheckBox3, &QCheckBox::clicked, this, [this] { DocKind = 0; BitBtn1Click(); });
        auto *h = new QHBoxLayout;
        h->addWidget(CheckBox3);
        h->addWidget(new QLabel(QStringLiteral("显示所有欠款单据是统计出所有的有欠款的单据，与查询条件中的日期无关。")), 1);
        l1->addLayout(h);
    }
    DBGridEh2 = new TKvGrid(p1, QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns(headColumns(side, true));
    DocumentCaption = new QLabel(p1);
    DocumentTitle = new QLabel(p ? QString() : QStringLiteral("该单据商品明细"), p1);
    DocumentTitle->setObjectName(QStringLiteral("DocumentTitle"));
    DBGridEh6 = new TKvGrid(p1, QStringLiteral("DBGridEh6"));
    DBGridEh6->setColumns(goodsColumns(side, false));
    l1->addWidget(splitGrids(DBGridEh2, DocumentTitle, DocumentCaption, DBGridEh6), 1);
    // page 2
    QWidget *p2 = page(p ? QStringLiteral("我方付款明细") : QStringLiteral("应收单明细"));
    auto *l2 = new QVBoxLayout(p2);
    DBGridEh4 = new TKvGrid(p2, QStringLiteral("DBGridEh4"));
    DBGridEh4->setColumns({C(QStringLiteral("id"), QStringLiteral("单据号"), C::Text, 140), C(QStringLiteral("Date_Time"), QStringLiteral("日期"), C::Text, 130),
                           C(side.partnerNameColumn, p ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), C::Text, 140),
                           C(QStringLiteral("Personnel_Name"), QStringLiteral("经办人"), C::Text, 70),
                           C(QStringLiteral("money"), QStringLiteral("付款金额"), C::Money, 90).withSum(),
                           C(QStringLiteral("yh"), QStringLiteral("优惠金额"), C::Money, 90).withSum(),
                           C(QStringLiteral("Settlement"), QStringLiteral("付款方式"), C::Text, 90),
                           C(side.headKindColumn, QStringLiteral("单据类型"), C::Integer, 40).hidden(),
                           C(side.partnerIdColumn, QStringLiteral("编号"), C::Text, 40).hidden()});
    l2->addWidget(DBGridEh4);
    // page 3
    QWidget *p3 = page(p ? QStringLiteral("应付款对账") : QStringLiteral("应收款对账"));
    auto *l3 = new QVBoxLayout(p3);
    DBGridEh3 = new TKvGrid(p3, QStringLiteral("DBGridEh3"));
    DBGridEh3->setColumns(goodsColumns(side, true));
    l3->addWidget(DBGridEh3);

    // the partner lookup panel
    LookupPanel = new QWidget(this);
    LookupPanel->setAutoFillBackground(true);
    auto *lp = new QVBoxLayout(LookupPanel);
    DBGridEh7 = new TKvGrid(LookupPanel, QStringLiteral("DBGridEh7"));
    DBGridEh7->setColumns({C(QStringLiteral("id"), QStringLiteral("编号"), C::Text, 80), C(QStringLiteral("mc"), QStringLiteral("名称"), C::Text, 160),
                           C(QStringLiteral("lx"), QStringLiteral("联系人"), C::Text, 70), C(QStringLiteral("dh"), QStringLiteral("联系电话"), C::Text, 90),
                           C(QStringLiteral("dz"), QStringLiteral("联系地址"), C::Text, 140)});
    DBGridEh7->view()->installEventFilter(this);
    connect(DBGridEh7, &TKvGrid::rowDoubleClicked, this, [this](int) { TakeLookupRow(); });
    lp->addWidget(DBGridEh7);
    auto *lb = new QHBoxLayout;
    auto *take = new QPushButton(QStringLiteral("选中"), LookupPanel);
    auto *cancel = new QPushButton(QStringLiteral("取消"), LookupPanel);
    connect(take, &QPushButton::clicked, this, &TLedgerForm::TakeLookupRow);
    connect(cancel, &QPushButton::clicked, LookupPanel, &QWidget::hide);
    lb->addStretch();
    lb->addWidget(take);
    lb->addWidget(cancel);
    lp->addLayout(lb);
    LookupPanel->setGeometry(p ? 480 : 536, p ? 75 : 74, 560, 260);
    LookupPanel->hide();

    // the customer-type panel
    if (!p) {
        TypePanel = new QWidget(this);
        TypePanel->setAutoFillBackground(true);
        auto *tl = new QVBoxLayout(TypePanel);
        TypeTree = new QTreeWidget(TypePanel);
        TypeTree->setHeaderHidden(true);
        auto *root = new QTreeWidgetItem(TypeTree, {kAllCustomers});
        LoadCategoryTree(QStringLiteral("0"), root, CategoryTree::LoadRows(CategoryTree::Table::CustomerType), TypeTree);
        TypeTree->expandItem(root);
        tl->addWidget(TypeTree);
        auto *tb = new QHBoxLayout;
        auto *ok = new QPushButton(QStringLiteral("确定"), TypePanel);
        auto *no = new QPushButton(QStringLiteral("取消"), TypePanel);
        connect(ok, &QPushButton::clicked, this, [this] { ChooseType(TypeTree->currentItem()); });
        connect(no, &QPushButton::clicked, TypePanel, &QWidget::hide);
        connect(TypeTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *i) { ChooseType(i); });
        tb->addStretch();
        tb->addWidget(ok);
        tb->addWidget(no);
        tl->addLayout(tb);
        TypePanel->setGeometry(526, 76, 260, 300);
        TypePanel->hide();
        connect(TypeButton, &QToolButton::clicked, this, [this] { TypePanel->show(); TypePanel->raise(); TypeTree->setFocus(); });
    }

    auto *status = new QStatusBar(this);
    status->showMessage(p ? QStringLiteral("  F2-付款 F3-导出 F4-打印 F5-查看单据 Esc-退出")
                          : QStringLiteral("  F2-收款 F3-导出 F4-打印 F5-查看单据 Esc-退出"));

    auto *main = new QVBoxLayout(this);
    main->addWidget(tools);
    main->addLayout(bar);
    main->addWidget(Pages, 1);
    main->addWidget(status);

    // the lower grids follow the current row of the upper ones
    connect(DBGridEh1->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { refreshPartnerDocuments(); });
    connect(DBGridEh2->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { refreshDocumentLines(); });
    connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, [this](int) { ShowPartnerDocuments(1); });
    for (TKvGrid *g : {DBGridEh2, DBGridEh4, DBGridEh3})
        connect(g, &TKvGrid::rowDoubleClicked, this, [this](int) { ViewClick(); });
    connect(DBGridEh6, &TKvGrid::rowDoubleClicked, this, [this](int) { ViewClick(); });
    // the reconciliation tick
    connect(DBGridEh3->view(), &QTableView::clicked, this, [this](const QModelIndex &ix) {
        const int c = DBGridEh3->model()->columnOf(QStringLiteral("Compare_ZW"));
        if (DBGridEh3->proxy()->mapToSource(ix).column() != c) return;
        const int row = DBGridEh3->sourceRow(ix.row());
        const qint64 id = DBGridEh3->model()->value(row, QStringLiteral("Auto_ID")).toLongLong();
        const bool on = !DBGridEh3->model()->value(row, c).toBool();
        WaitCursor wait;
        Ledger::SetCompared(id, on);
        openGrid(DBGridEh3, Ledger::GoodsLines(m_side, filter()));
        DBGridEh3->locate(QStringLiteral("Auto_ID"), id);
    });

    // context menus
    auto menuOf = [this](TKvGrid *g, const std::function<void(QMenu *)> &more) {
        g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g->view(), &QWidget::customContextMenuRequested, this, [this, g, more](const QPoint &pos) {
            QMenu m;
            m.addAction(QStringLiteral("设置显示列"), this, [this, g] { GridServices::SeTtitle(g, this); });
            if (more) more(&m);
            m.exec(g->view()->viewport()->mapToGlobal(pos));
        });
    };
    auto upper = [this](QMenu *m, bool view) {
        m->addAction(QStringLiteral("导    出"), this, &TLedgerForm::ExportClick);
        m->addAction(QStringLiteral("打    印"), this, &TLedgerForm::PrintClick);
        m->addAction(QStringLiteral("查看单据"), this, &TLedgerForm::ViewClick)->setEnabled(view);
    };
    menuOf(DBGridEh1, [this, upper, p](QMenu *m) {
        upper(m, false);
        m->addAction(p ? QStringLiteral("查看应收账明细") : QStringLiteral("查看应收实收明细"), this, [this] { ShowPartnerDocuments(1); });
        m->addAction(p ? QStringLiteral("查看付款单明细") : QStringLiteral("查看应收单明细"), this, [this] { ShowPartnerDocuments(2); });
    });
    menuOf(DBGridEh2, [this, upper, p](QMenu *m) {
        upper(m, true);
        QAction *proc = m->addAction(p ? QStringLiteral("付款过程") : QStringLiteral("收款过程"), this, &TLedgerForm::ProcedureClick);
        // the payment history of a payment head is empty: the payables disable it there
        if (p) proc->setEnabled(DBGridEh2->currentRow() >= 0 && DBGridEh2->currentValue(m_side.headKindColumn).toInt() != m_side.settleKind);
        QMenu *f = m->addMenu(QStringLiteral("单据过滤"));
        f->addAction(QStringLiteral("所有单据"));
        f->addAction(p ? QStringLiteral("进货单") : QStringLiteral("销售单"), this, [this] { FilterDocuments(1); });
        f->addAction(QStringLiteral("退货单"), this, [this] { FilterDocuments(2); });
        f->addAction(p ? QStringLiteral("付款单") : QStringLiteral("收款单"), this, [this] { FilterDocuments(3); });
    });
    menuOf(DBGridEh4, [upper](QMenu *m) { upper(m, true); });
    menuOf(DBGridEh3, [upper](QMenu *m) { upper(m, true); });
    menuOf(DBGridEh5, {});
    menuOf(DBGridEh6, {});

    for (TKvGrid *g : grids()) g->restoreLayout(formName());
    // Return in the conditions runs the query of the page shown, as 查询 does
    m_returnKeys = ReturnRunsQuery::install(this, [this] { BitBtn1->click(); }, {BitBtn1});
}

QString TLedgerForm::formName() const { return m_side.isPurchase() ? QStringLiteral("F_FK") : QStringLiteral("F_SK"); }

QList<TKvGrid *> TLedgerForm::grids() const { return {DBGridEh1, DBGridEh5, DBGridEh2, DBGridEh6, DBGridEh4, DBGridEh3}; }

TKvGrid *TLedgerForm::activeGrid() const
{
    switch (Pages->currentIndex()) {
    case 0: return DBGridEh1;
    case 1: return DBGridEh2;
    case 2: return DBGridEh4;
    default: return DBGridEh3;
    }
}

Ledger::Filter TLedgerForm::filter() const
{
    Ledger::Filter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.partnerName = PartnerBox->text().trimmed();
    f.handler = AdvComboBox4->currentIndex() > 0 ? AdvComboBox4->currentText() : QString();
    f.allAccounts = CheckBox1->isChecked();
    f.debtorsOnly = CheckBox2 && CheckBox2->isChecked();
    f.openOnly = CheckBox3 && CheckBox3->isChecked();
    f.docKind = DocKind;
    f.typeCodes = TypeCodes;
    return f;
}

void TLedgerForm::openGrid(TKvGrid *grid, const Ledger::Statement &s)
{
    TMyADOQuery q;
    s.bind(q);
    q.OpenQuery();
    grid->model()->load(q);
}

void TLedgerForm::BitBtn1Click()
{
    if (m_returnKeys) m_returnKeys->queryRan();
    WaitCursor wait;
    const Ledger::Filter f = filter();
    switch (Pages->currentIndex()) {
    case 0:
        openGrid(DBGridEh1, Ledger::Partners(m_side, f));
        if (DBGridEh1->rowCount() > 0) DBGridEh1->setCurrentRow(DBGridEh1->sourceRow(0));
        refreshPartnerDocuments();
        break;
    case 1:
        openGrid(DBGridEh2, Ledger::Documents(m_side, f));
        if (DBGridEh2->rowCount() > 0) DBGridEh2->setCurrentRow(DBGridEh2->sourceRow(0));
        refreshDocumentLines();
        break;
    case 2: openGrid(DBGridEh4, Ledger::Payments(m_side, f)); break;
    default: openGrid(DBGridEh3, Ledger::GoodsLines(m_side, f)); break;
    }
}

void TLedgerForm::refreshPartnerDocuments()
{
    if (DBGridEh1->currentRow() < 0) {
        DBGridEh5->model()->clear();
        PartnerCaption->clear();
        return;
    }
    const Ledger::Filter f = filter();
    openGrid(DBGridEh5, Ledger::PartnerDocuments(m_side, DBGridEh1->currentValue(m_side.partnerIdColumn).toString(), f));
    const QString period = f.allAccounts ? QStringLiteral("  查询时间：所有时间")
                                         : QStringLiteral("  查询时间：%1至%2").arg(f.from.toString(QStringLiteral("yyyy-MM-dd")),
                                                                              f.to.toString(QStringLiteral("yyyy-MM-dd")));
    PartnerCaption->setText((m_side.isPurchase() ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："))
                            + DBGridEh1->currentValue(m_side.partnerNameColumn).toString() + period);
}

void TLedgerForm::refreshDocumentLines()
{
    if (DBGridEh2->currentRow() < 0) {
        DBGridEh6->model()->clear();
        DocumentCaption->clear();
        return;
    }
    const QString id = DBGridEh2->currentValue(QStringLiteral("id")).toString();
    DocumentCaption->setText(QStringLiteral("单据号码：") + id);
    if (DBGridEh2->currentValue(m_side.headKindColumn).toInt() == m_side.settleKind) {
        DBGridEh6->model()->clear();
        return;
    }
    openGrid(DBGridEh6, Ledger::DocumentLines(m_side, id));
}

void TLedgerForm::PayClick()
{
    if (!Rights::Check(m_side.isPurchase() ? Rights::Purchase : Rights::Sale, 7, this)) return;
    TKvGrid *g = activeGrid();
    if (g->rowCount() == 0 || g->currentRow() < 0) return;
    const QString partner = g->currentValue(g == DBGridEh3 ? QStringLiteral("DW_ID") : m_side.partnerIdColumn).toString();
    std::unique_ptr<TSettleDialog> dlg(m_side.isPurchase() ? static_cast<TSettleDialog *>(new TF_FK_FKD(this))
                                                           : static_cast<TSettleDialog *>(new TF_SK_SKD(this)));
    dlg->LoadPartner(partner);
    if (Modal::exec(dlg.get()) == QDialog::Accepted) BitBtn1Click();
}

void TLedgerForm::ExportClick()
{
    TKvGrid *g = activeGrid();
    if (g->rowCount() == 0) return;
    GridIO::Export(*g, this);
}

void TLedgerForm::PrintClick()
{
    static const char *titles[2][4] = {{"应付款统计", "供货商按单据对账明细", "我方付款明细", "应付款对账"},
                                       {"应收款统计", "应收应付明细", "应收单明细", "应收款对账表"}};
    GridIO::PrintPreview(*activeGrid(), QString::fromUtf8(titles[m_side.isPurchase() ? 0 : 1][Pages->currentIndex()]), this);
}

void TLedgerForm::ViewClick()
{
    const int page = Pages->currentIndex();
    if (page == 0) return;
    TKvGrid *g = activeGrid();
    if (g->rowCount() == 0 || g->currentRow() < 0) return;
    std::optional<DocumentPrint::Kind> k;
    if (page == 3) {
        const int zt = g->currentValue(QStringLiteral("Zt")).toInt();
        k = DocumentPrint::ByMovementKind(zt);
    } else {
        const int kind = g->currentValue(m_side.headKindColumn).toInt();
        k = m_side.isPurchase() ? DocumentPrint::ByPurchaseDocKind(kind) : DocumentPrint::BySalesDocKind(kind);
    }
    if (!k) return;
    DocumentPrinter(this).Print(*k, g->currentValue(QStringLiteral("id")).toString());
}

void TLedgerForm::ProcedureClick()
{
    if (DBGridEh2->currentRow() < 0) return;
    std::unique_ptr<TSettleHistory> dlg(m_side.isPurchase() ? static_cast<TSettleHistory *>(new TF_FK_Procedure(this))
                                                            : static_cast<TSettleHistory *>(new TF_SK_Procedure(this)));
    dlg->Load(DBGridEh2->currentValue(QStringLiteral("id")).toString());
    Modal::exec(dlg.get());
}

void TLedgerForm::ShowPartnerDocuments(int page)
{
    if (DBGridEh1->rowCount() == 0 || DBGridEh1->currentRow() < 0) return;
    PartnerBox->setText(DBGridEh1->currentValue(m_side.partnerNameColumn).toString());
    Pages->setCurrentIndex(page);
    DocKind = 0;
    BitBtn1Click();
}

void TLedgerForm::SetDatePreset(int preset)
{
    const DateText::Range r = DateText::quickRange(preset, QDate::currentDate());
    DateTimePicker1->setDate(r.from);
    DateTimePicker2->setDate(r.to);
    BitBtn1Click();
}

void TLedgerForm::FilterDocuments(int kind)
{
    if (kind == 0) return; // "所有单据" has no action of its own
    DocKind = kind;
    Pages->setCurrentIndex(1);
    BitBtn1Click();
}

void TLedgerForm::ChooseType(QTreeWidgetItem *item)
{
    if (!item || !TypeBox) return;
    TypeCodes.clear();
    TypeBox->setText(item->text(0));
    if (item->text(0) != kAllCustomers) {
        std::function<void(QTreeWidgetItem *)> collect = [&](QTreeWidgetItem *i) {
            TypeCodes << nodeData(i).Child_Num;
            for (int c = 0; c < i->childCount(); ++c) collect(i->child(c));
        };
        collect(item);
    }
    TypePanel->hide();
    BitBtn1Click();
    PartnerBox->setFocus();
}

void TLedgerForm::lookup(bool showAll)
{
    const DocumentSide &s = m_side;
    const bool p = s.isPurchase();
    TMyADOQuery q;
    QString sql = p ? QStringLiteral("select Provide_id as id,Provide_Name as mc,Provide_Linkman as lx,Provide_Tel as dh,Provide_Address as dz"
                                     " from ProvideBasic where coalesce(Provide_Stop,0)=0")
                    : QStringLiteral("select C_ID as id,C_Name as mc,C_Linkman as lx,C_Tel as dh,C_Address as dz"
                                     " from CustomerBasic where coalesce(C_Stop,0)=0");
    const QString text = p ? PartnerBox->text().trimmed() : PartnerBox->text();
    if (!showAll)
        sql += p ? QStringLiteral(" and (Provide_id ilike :v0 or Provide_Name ilike :v0 or Provide_NameShort ilike :v0 or Provide_Tel ilike :v0)")
                 : QStringLiteral(" and (C_ID ilike :v0 or C_Name ilike :v0 or C_NameShort ilike :v0 or CarNO ilike :v0)");
    q.SQL.Add(sql + QStringLiteral(" order by 1"));
    if (!showAll) {
        QString pattern = text;
        pattern.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
        q.setParam(0, u'%' + pattern + u'%');
    }
    q.OpenQuery();
    DBGridEh7->model()->load(q);
    if (!showAll && DBGridEh7->rowCount() == 1) {
        DBGridEh7->setCurrentRow(0);
        TakeLookupRow();
        return;
    }
    LookupPanel->show();
    LookupPanel->raise();
    if (DBGridEh7->rowCount() > 0) DBGridEh7->setCurrentRow(DBGridEh7->sourceRow(0));
    if (!showAll && DBGridEh7->rowCount() == 0) PartnerBox->setFocus();
    else if (!showAll) DBGridEh7->view()->setFocus();
}

void TLedgerForm::partnerEnter()
{
    if (LookupPanel->isHidden() && PartnerBox->text().trimmed().isEmpty()) {
        BitBtn1Click();
        return;
    }
    lookup(false);
}

void TLedgerForm::TakeLookupRow()
{
    if (DBGridEh7->currentRow() < 0) return;
    PartnerBox->setText(DBGridEh7->currentValue(QStringLiteral("mc")).toString());
    LookupPanel->hide();
    BitBtn1Click();
    PartnerBox->setFocus();
}

bool TLedgerForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == PartnerBox) {
            if (enter) {
                partnerEnter();
                return true;
            }
            if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && LookupPanel->isVisible() && DBGridEh7->rowCount() > 0) {
                const int shown = std::max(0, DBGridEh7->view()->currentIndex().row()) + (k->key() == Qt::Key_Down ? 1 : -1);
                if (shown >= 0 && shown < DBGridEh7->rowCount()) DBGridEh7->setCurrentRow(DBGridEh7->sourceRow(shown));
                return true;
            }
        }
        if (o == DBGridEh7->view() && enter) {
            TakeLookupRow();
            return true;
        }
        if (o == TypeBox && enter) {
            PartnerBox->setFocus();
            return true;
        }
    }
    return TKvForm::eventFilter(o, e);
}

void TLedgerForm::FormKeyDown(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2: PayClick(); e->accept(); return;
    case Qt::Key_F3: ExportClick(); e->accept(); return;
    case Qt::Key_F4: PrintClick(); e->accept(); return;
    case Qt::Key_F5: ViewClick(); e->accept(); return;
    default: TKvForm::FormKeyDown(e);
    }
}

void TLedgerForm::FormClose()
{
    for (TKvGrid *g : grids()) g->saveLayout(formName());
}

TF_FK::TF_FK(QWidget *parent) : TLedgerForm(DocumentSides::purchase(), parent) {}
TF_SK::TF_SK(QWidget *parent) : TLedgerForm(DocumentSides::sales(), parent) {}

void TF_SK::ShowForCustomer(const QString &customerName, QWidget *parent)
{
    auto *form = new TF_SK;
    form->PartnerBox->setText(customerName);
    form->CheckBox1->setChecked(true);
    form->BitBtn1Click();
    TKvFormDialog dlg(form, parent);
    Modal::exec(&dlg);
}

KORVEX_REGISTER_FORM(TF_FK)
KORVEX_REGISTER_FORM(TF_SK)
