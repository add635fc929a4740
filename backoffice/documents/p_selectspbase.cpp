#include "backoffice/documents/p_selectspbase.h"
#include "core/formkit/formguard.h"
#include "backoffice/documents/engine/pickerlists.h"
#include "backoffice/documents/engine/worktables.h"
#include "backoffice/masterdata/p_partbasic.h"
#include "backoffice/documents/p_selectprice.h"
#include "backoffice/documents/p_selectsp.h"
#include "backoffice/documents/p_selectsp1.h"
#include "backoffice/documents/p_selectspck.h"
#include "backoffice/documents/p_sl.h"
#include "backoffice/masterdata/p_yxq.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_settitle.h"
#include "core/base/codes.h"
#include "core/posting/customerprice.h"
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using DocLines::Side;

namespace {
// The editor of a staged price or rate cell: none while the caller guards prices;
// the price cell has an ellipsis button that drops what was typed and opens the
// price list instead.
class StagedCellDelegate : public QStyledItemDelegate {
public:
    StagedCellDelegate(std::function<bool()> readOnly, std::function<void()> ellipsis, QObject *parent)
        : QStyledItemDelegate(parent), m_readOnly(std::move(readOnly)), m_ellipsis(std::move(ellipsis)) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        if (m_readOnly()) return nullptr;
        if (!m_ellipsis) return QStyledItemDelegate::createEditor(parent, o, i);
        auto *w = new QWidget(parent);
        w->setAutoFillBackground(true);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        auto *edit = new QLineEdit(w);
        edit->setObjectName(QStringLiteral("PriceEdit"));
        edit->setFrame(false);
        auto *button = new QToolButton(w);
        button->setObjectName(QStringLiteral("EllipsisButton"));
        button->setText(QStringLiteral("..."));
        button->setFocusPolicy(Qt::NoFocus);
        h->addWidget(edit, 1);
        h->addWidget(button);
        w->setFocusProxy(edit);
        auto *self = const_cast<StagedCellDelegate *>(this);
        connect(button, &QToolButton::clicked, self, [self, w] {
            emit self->closeEditor(w, QAbstractItemDelegate::NoHint);
            QMetaObject::invokeMethod(self, self->m_ellipsis, Qt::QueuedConnection);
        });
        return w;
    }
    void setEditorData(QWidget *editor, const QModelIndex &i) const override
    {
        if (auto *e = editor->findChild<QLineEdit *>(QStringLiteral("PriceEdit"))) e->setText(i.data(Qt::EditRole).toString());
        else QStyledItemDelegate::setEditorData(editor, i);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        if (auto *e = editor->findChild<QLineEdit *>(QStringLiteral("PriceEdit"))) m->setData(i, e->text());
        else QStyledItemDelegate::setModelData(editor, m, i);
    }

private:
    std::function<bool()> m_readOnly;
    std::function<void()> m_ellipsis;
};
}

TF_SelectSPBase::TF_SelectSPBase(Side side, QWidget *parent) : QDialog(parent), m_side(side)
{
    setWindowTitle(QStringLiteral("选择商品"));
    auto *lay = new QVBoxLayout(this);

    auto *panel = new QHBoxLayout;
    panel->addWidget(new QLabel(QStringLiteral("商品编码或名称："), this));
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    panel->addWidget(AdvEdit1, 1);
    panel->addWidget(new QLabel(QStringLiteral("商品类型："), this));
    AdvEditBtn1 = new QLineEdit(QStringLiteral("所有类型"), this);
    AdvEditBtn1->setObjectName(QStringLiteral("AdvEditBtn1"));
    AdvEditBtn1->setReadOnly(true);
    AdvEditBtn1->setFocusPolicy(Qt::ClickFocus);
    panel->addWidget(AdvEditBtn1);
    AdvEditBtn1Button = new QToolButton(this);
    AdvEditBtn1Button->setObjectName(QStringLiteral("AdvEditBtn1Button"));
    AdvEditBtn1Button->setText(QStringLiteral(">"));
    AdvEditBtn1Button->setFocusPolicy(Qt::NoFocus);
    panel->addWidget(AdvEditBtn1Button);
    CheckBox1 = new QCheckBox(QStringLiteral("隐藏0库存商品"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setVisible(side != Side::Purchase);
    panel->addWidget(CheckBox1);
    auto button = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        panel->addWidget(b);
        return b;
    };
    SpeedButton6 = button("SpeedButton6", QStringLiteral("查询"));
    SpeedButton1 = button("SpeedButton1", QStringLiteral("选中"));
    SpeedButton2 = button("SpeedButton2", QStringLiteral("新增"));
    SpeedButton2->setVisible(side == Side::Purchase);
    SpeedButton7 = button("SpeedButton7", QStringLiteral("保存"));
    SpeedButton3 = button("SpeedButton3", QStringLiteral("退出"));
    lay->addLayout(panel);

    QList<KvGridColumn> goodsColumns{{QStringLiteral("P_ID"), QStringLiteral("商品编号"), KvGridColumn::Text, 90},
                                     {QStringLiteral("P_Name"), QStringLiteral("商品名称"), KvGridColumn::Text, 160},
                                     {QStringLiteral("P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 50},
                                     {QStringLiteral("P_Type"), QStringLiteral("规格")},
                                     {QStringLiteral("P_Brand"), QStringLiteral("型号")},
                                     {QStringLiteral("cx"), QStringLiteral("商品类型")},
                                     {QStringLiteral("P_Tm"), QStringLiteral("条码"), KvGridColumn::Text, 110}};
    if (side == Side::Purchase || side == Side::Stock)
        for (int i = 1; i <= 3; ++i)
            goodsColumns << KvGridColumn(QStringLiteral("P_PurchasePrice%1").arg(i), QStringLiteral("计划进价%1").arg(i), KvGridColumn::Money, 80);
    else {
        for (int i = 1; i <= 3; ++i)
            goodsColumns << KvGridColumn(QStringLiteral("P_TradePrice%1").arg(i), QStringLiteral("批发价格%1").arg(i), KvGridColumn::Money, 80);
        goodsColumns << KvGridColumn(QStringLiteral("P_RetailPrice"), QStringLiteral("零售价"), KvGridColumn::Money, 80);
    }
    KvGridColumn stockColumn(QStringLiteral("Part_SL"), QStringLiteral("库存数量"), KvGridColumn::Quantity, 80);
    if (side == Side::Purchase) stockColumn.hidden();
    goodsColumns << stockColumn << KvGridColumn(QStringLiteral("hjwz"), QStringLiteral("货架位置"));
    // values the line dialog needs, not shown
    for (const char *f : {"P_Tm1", "P_A_Unit", "Unit_Connec_BZ", "Unit_Connec", "P_Useful_Life", "Part_CB", "Lately_PurchasePrice",
                          "P_RetailPrice", "P_A_TradePrice", "P_TradePrice1", "P_TradePrice2", "P_TradePrice3",
                          "P_PurchasePrice1", "P_PurchasePrice2", "P_PurchasePrice3"}) {
        bool present = false;
        for (const auto &c : goodsColumns) present = present || c.field.compare(QLatin1String(f), Qt::CaseInsensitive) == 0;
        if (!present) goodsColumns << KvGridColumn(QString::fromLatin1(f), QString(), std::string_view(f).find("Price") != std::string_view::npos || std::string_view(f) == "Part_CB" ? KvGridColumn::Money : KvGridColumn::Text).hidden();
    }

    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(QStringLiteral("PageControl2"));
    DBGridEh1 = new TKvGrid(PageControl2, QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns(goodsColumns);
    PageControl2->addTab(DBGridEh1, QStringLiteral("所有商品"));
    PartnerGrid = new TKvGrid(PageControl2, side == Side::Purchase ? QStringLiteral("DBGridEh6") : QStringLiteral("DBGridEh2"));
    auto partnerColumns = goodsColumns;
    partnerColumns << KvGridColumn(QStringLiteral("rq"), side == Side::Sales ? QStringLiteral("最后销售日期") : QStringLiteral("最后供货日期"),
                                   KvGridColumn::Date);
    PartnerGrid->setColumns(partnerColumns);
    PageControl2->addTab(PartnerGrid, side == Side::Sales ? QStringLiteral("该客户销售过的商品")
                                    : side == Side::Stock ? QStringLiteral("该供货商进过货的商品")
                                                          : QStringLiteral("该供货商供过货的商品"));
    lay->addWidget(PageControl2, 3);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    DBGridEh3 = new TKvGrid(PageControl1, QStringLiteral("DBGridEh3"));
    QList<KvGridColumn> staged{{QStringLiteral("P_ID"), QStringLiteral("商品编号"), KvGridColumn::Text, 90},
                               {QStringLiteral("P_Name"), QStringLiteral("商品名称"), KvGridColumn::Text, 160},
                               {QStringLiteral("T_P_Tm"), QStringLiteral("条码"), KvGridColumn::Text, 110},
                               {QStringLiteral("T_P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 50},
                               {QStringLiteral("P_Type"), QStringLiteral("规格")},
                               {QStringLiteral("P_Brand"), QStringLiteral("型号")},
                               KvGridColumn(QStringLiteral("dj"), QStringLiteral("单价"), KvGridColumn::Money, 80).withEditable(),
                               KvGridColumn(QStringLiteral("sl"), QStringLiteral("数量"), KvGridColumn::Quantity, 80).withEditable().withSum()};
    if (side == Side::Sales || side == Side::Repair)
        staged << KvGridColumn(QStringLiteral("dzl"), QStringLiteral("折扣率"), KvGridColumn::Quantity, 70).withEditable();
    staged << KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money, 90).withSum()
           << KvGridColumn(QStringLiteral("bz"), QStringLiteral("备注"))
           << KvGridColumn(QStringLiteral("Auto_ID"), QString(), KvGridColumn::Integer).hidden();
    DBGridEh3->setColumns(staged);
    DBGridEh3->setFooterVisible(true);
    PageControl1->addTab(DBGridEh3, QStringLiteral("已选择的商品"));
    HistoryGrid = new TKvGrid(PageControl1, QStringLiteral("DBGridEh4"));
    HistoryGrid->setColumns({{QStringLiteral("id"), QStringLiteral("单据号"), KvGridColumn::Text, 130},
                             {QStringLiteral("Date_Time"), QStringLiteral("日期"), KvGridColumn::Date, 90},
                             {QStringLiteral("DW_Name"), QStringLiteral("往来单位"), KvGridColumn::Text, 120},
                             {QStringLiteral("W_Name"), QStringLiteral("仓库")},
                             {QStringLiteral("Dj"), QStringLiteral("单价"), KvGridColumn::Money},
                             {QStringLiteral("Sl"), QStringLiteral("数量"), KvGridColumn::Quantity},
                             {QStringLiteral("zje"), QStringLiteral("金额"), KvGridColumn::Money}});
    PageControl1->addTab(HistoryGrid, side == Side::Purchase ? QStringLiteral("该商品进货记录")
                                      : side == Side::Stock  ? QStringLiteral("该商品退货记录")
                                                             : QStringLiteral("该商品销售记录"));
    lay->addWidget(PageControl1, 2);
    auto *status = new QLabel(side == Side::Purchase ? QStringLiteral("  F2-输入商品编码 F3-查询 F8-选中 F9-新增 F5-保存 Esc-退出")
                                                     : QStringLiteral("  F2-输入商品编码 F3-查询 F8-选中 F5-保存 Esc-退出"), this);
    lay->addWidget(status);
    resize(900, 620);

    // the class panel floats over the lists while it is shown
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    Panel2->setAutoFillBackground(true);
    auto *pl = new QVBoxLayout(Panel2);
    RzTreeView1 = new QTreeWidget(Panel2);
    RzTreeView1->setObjectName(QStringLiteral("RzTreeView1"));
    RzTreeView1->setHeaderHidden(true);
    pl->addWidget(RzTreeView1);
    auto *pb = new QHBoxLayout;
    SpeedButton4 = new QPushButton(QStringLiteral("确定"), Panel2);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton5 = new QPushButton(QStringLiteral("取消"), Panel2);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    for (QPushButton *b : {SpeedButton4, SpeedButton5}) {
        b->setAutoDefault(false);
        pb->addWidget(b);
    }
    pl->addLayout(pb);
    Panel2->setGeometry(50, 34, 280, 320);
    Panel2->hide();
    FormGuard::run(this, [&] {
        LoadCategoryTree(Codes::Fixed::TreeRootParent.toString(), nullptr, CategoryTree::LoadRows(CategoryTree::Table::PartClass),
                         RzTreeView1);
        if (RzTreeView1->topLevelItemCount() > 0) {
            RzTreeView1->expandItem(RzTreeView1->topLevelItem(0));
            RzTreeView1->setCurrentItem(RzTreeView1->topLevelItem(0));
        }
    });
    connect(AdvEditBtn1Button, &QToolButton::clicked, this, &TF_SelectSPBase::AdvEditBtn1ClickBtn);
    connect(SpeedButton4, &QPushButton::clicked, this, &TF_SelectSPBase::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TF_SelectSPBase::SpeedButton5Click);
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) { applyClass(node); });

    // staged cells: typed into where the caller allows, the price with its ellipsis
    DBGridEh3->view()->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::AnyKeyPressed);
    DBGridEh3->view()->setItemDelegateForColumn(DBGridEh3->model()->columnOf(QStringLiteral("dj")),
        new StagedCellDelegate([this] { return PriceReadOnly; }, [this] { StagedPriceButton(); }, this));
    if (const int rate = DBGridEh3->model()->columnOf(QStringLiteral("dzl")); rate >= 0)
        DBGridEh3->view()->setItemDelegateForColumn(rate, new StagedCellDelegate([this] { return RateReadOnly; }, {}, this));
    buildMenus();

    connect(SpeedButton6, &QPushButton::clicked, this, &TF_SelectSPBase::SpeedButton6Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_SelectSPBase::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TF_SelectSPBase::SpeedButton2Click);
    connect(SpeedButton7, &QPushButton::clicked, this, &TF_SelectSPBase::SpeedButton7Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TF_SelectSPBase::SpeedButton3Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TF_SelectSPBase::SpeedButton6Click);
    connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, [this] { Select_Spxx(DBGridEh1); });
    connect(PartnerGrid, &TKvGrid::rowDoubleClicked, this, [this] { Select_Spxx(PartnerGrid); });
    connect(DBGridEh3->model(), &TKvGridModel::cellEdited, this, &TF_SelectSPBase::stagedEdited);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TF_SelectSPBase::reloadHistory);
    AdvEdit1->installEventFilter(this);
    DBGridEh1->view()->installEventFilter(this);
    PartnerGrid->view()->installEventFilter(this);
    AdvEdit1->setFocus();
}

TKvGrid *TF_SelectSPBase::currentList() const { return PageControl2->currentIndex() == 1 ? PartnerGrid : DBGridEh1; }

void TF_SelectSPBase::SpeedButton6Click()
{
    const QString text = AdvEdit1->text().trimmed();
    // the sales side without a warehouse lists every goods in use, stock figures aside
    CheckBox1->setVisible(m_side == Side::Stock || (m_side != Side::Purchase && !WareName.isEmpty()));
    FormGuard::run(this, [&] {
        if (PageControl2->currentIndex() == 1) {
            const int kind = m_side == Side::Sales || m_side == Side::Repair ? 4 : 2;
            const QString partner = PartnerId;
            const QStringList classes = ClassFilter;
            PartnerGrid->model()->loadPaged([=](TMyADOQuery &q, const QVariant &after, int limit) {
                PickerLists::openPartnerPage(q, partner, kind, text, classes, after, limit);
            }, QStringLiteral("P_ID"));
        } else {
            PickerLists::GoodsQuery g;
            g.side = m_side;
            g.text = text;
            g.classes = ClassFilter;
            g.warehouse = WareName;
            g.hideZeroStock = CheckBox1->isChecked();
            DBGridEh1->model()->loadPaged([g](TMyADOQuery &q, const QVariant &after, int limit) {
                PickerLists::openGoodsPage(q, g, after, limit);
            }, QStringLiteral("P_ID"));
        }
        if (currentList()->rowCount() > 0) currentList()->setCurrentRow(0);
    });
}

void TF_SelectSPBase::SpeedButton1Click() { Select_Spxx(currentList()); }

void TF_SelectSPBase::SpeedButton2Click()
{
    if (m_side != Side::Purchase) return;
    QString code;
    if (TF_PartBasic::addGoods(this, &code)) SpeedButton6Click();
}

DocLines::GoodsPrices TF_SelectSPBase::pricesOf(TKvGrid *grid, int row) const
{
    auto m = [&](const char *f) { return grid->model()->value(row, QString::fromLatin1(f)).value<Currency>(); };
    DocLines::GoodsPrices p;
    p.lately = m("Lately_PurchasePrice");
    p.plan1 = m("P_PurchasePrice1"), p.plan2 = m("P_PurchasePrice2"), p.plan3 = m("P_PurchasePrice3");
    p.trade1 = m("P_TradePrice1"), p.trade2 = m("P_TradePrice2"), p.trade3 = m("P_TradePrice3");
    p.retail = m("P_RetailPrice");
    p.auxTrade = m("P_A_TradePrice");
    p.stockCost = m("Part_CB");
    return p;
}

Currency TF_SelectSPBase::customerLast(const QString &goods) const
{
    if (m_side != Side::Sales || PartnerId.isEmpty()) return {};
    try {
        return CustomerPrice::last(PartnerId, goods);
    } catch (const DbError &) {
        return {};
    }
}

void TF_SelectSPBase::Select_Spxx(TKvGrid *grid)
{
    const int row = grid->currentRow();
    if (row < 0) return;
    auto v = [&](const char *f) { return grid->model()->value(row, QString::fromLatin1(f)).toString(); };
    const QString goods = v("P_ID");
    const auto prices = pricesOf(grid, row);
    const Currency last = customerLast(goods);
    const int kind = m_side == Side::Stock ? Tag : PriceLevel;

    TF_sl::Setup s;
    s.code = goods, s.name = v("P_Name"), s.spec = v("P_Type"), s.model = v("P_Brand");
    s.price = DocLines::defaultPrice(m_side, prices, kind, last);
    s.mainUnitPrice = s.price;
    s.auxUnitPrice = DocLines::auxUnitPrice(m_side, prices);
    s.mainUnit = v("P_Unit"), s.auxUnit = v("P_A_Unit"), s.auxUnitNote = v("Unit_Connec_BZ");
    s.showRate = m_side == Side::Sales || m_side == Side::Repair;
    s.rate = DiscountRate;
    s.priceLabel = DocLines::priceLabel(m_side, Tag, !WareName.isEmpty());
    s.otherPrices = DocLines::namedPrices(m_side, prices, last);
    s.otherPricesButton = !(m_side == Side::Stock && Tag >= 1 && Tag <= 4);
    s.priceEnabled = !PriceReadOnly;
    s.rateEnabled = !RateReadOnly;
    const auto r = TF_sl::ask(s, this);
    if (!r) return;

    WorkTables::StagedLine l;
    l.goods = goods;
    l.dj = r->price, l.sl = r->quantity, l.dzl = r->rate, l.bz = r->note, l.unit = r->unit;
    l.barcode = r->unitRow == 1 ? v("P_Tm1") : v("P_Tm");
    l.partSl = grid->model()->value(row, QStringLiteral("Part_SL")).value<Currency>();
    if (m_side == Side::Purchase) {
        const int days = grid->model()->value(row, QStringLiteral("P_Useful_Life")).toInt();
        if (days != 0) {
            TF_Yxq y(this);
            y.setGoods(goods, s.name, QStringLiteral("%1天").arg(days), s.spec + u' ' + s.model, days);
            if (Modal::exec(&y) != QDialog::Accepted) return;
            l.usefulLife = y.expiryText();
        }
    }
    FormGuard::run(this, [&] {
        const int id = WorkTables::stage(m_side, SheetId, Globals::CurrentUserName, l);
        reloadStaged(id);
    });
    AdvEdit1->setFocus();
    AdvEdit1->selectAll();
}

void TF_SelectSPBase::reloadStaged(int autoId)
{
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select t.Auto_ID, t.P_ID, p.P_Name, t.T_P_Unit, t.T_P_Tm, p.P_Type, p.P_Brand, t.dj, t.sl,"
                                   " coalesce(t.dzl, 1) as dzl, kv_LineAmount(t.dj, t.sl, t.dzl)::numeric(19,4) as zje, t.bz"
                                   " from T_Table1 t join PartBasic p on p.P_ID = t.P_ID where t.id = :v0 order by t.Auto_ID"),
                 {SheetId});
    DBGridEh3->model()->load(q);
    if (autoId) DBGridEh3->locate(QStringLiteral("Auto_ID"), autoId);
}

void TF_SelectSPBase::stagedEdited(int row, int column)
{
    const int id = DBGridEh3->model()->value(row, QStringLiteral("Auto_ID")).toInt();
    const QString field = DBGridEh3->model()->column(column).field;
    const Currency value = DBGridEh3->model()->value(row, column).value<Currency>();
    const auto which = field == QLatin1String("dj") ? WorkTables::StagedField::Price
                     : field == QLatin1String("sl") ? WorkTables::StagedField::Quantity
                                                    : WorkTables::StagedField::Rate;
    FormGuard::run(this, [&] {
        WorkTables::setStaged(id, which, which == WorkTables::StagedField::Price ? DocLines::enteredPrice(value) : value.rounded(3));
    });
    QMetaObject::invokeMethod(this, [this, id] { reloadStaged(id); }, Qt::QueuedConnection);
}

void TF_SelectSPBase::StagedPriceButton()
{
    const int row = DBGridEh3->currentRow();
    if (row < 0 || PriceReadOnly) return;
    const QString goods = DBGridEh3->model()->value(row, QStringLiteral("P_ID")).toString();
    TMyADOQuery q;
    DMx::OpenSQL(q, QStringLiteral("select * from p_SelectSpxx(1, '{}', :v0, 1) where P_ID = :v0"), {goods});
    DocLines::GoodsPrices p;
    if (!q.Eof()) {
        p.lately = q.FieldByName(QStringLiteral("Lately_PurchasePrice")).AsCurrency();
        p.plan1 = q.FieldByName(QStringLiteral("P_PurchasePrice1")).AsCurrency();
        p.plan2 = q.FieldByName(QStringLiteral("P_PurchasePrice2")).AsCurrency();
        p.plan3 = q.FieldByName(QStringLiteral("P_PurchasePrice3")).AsCurrency();
        p.trade1 = q.FieldByName(QStringLiteral("P_TradePrice1")).AsCurrency();
        p.trade2 = q.FieldByName(QStringLiteral("P_TradePrice2")).AsCurrency();
        p.trade3 = q.FieldByName(QStringLiteral("P_TradePrice3")).AsCurrency();
        p.retail = q.FieldByName(QStringLiteral("P_RetailPrice")).AsCurrency();
    }
    const auto prices = DocLines::namedPrices(m_side, p, customerLast(goods));
    const auto i = TF_SelectPrice::choose(prices, this);
    if (!i) return;
    const int id = DBGridEh3->model()->value(row, QStringLiteral("Auto_ID")).toInt();
    WorkTables::setStaged(id, WorkTables::StagedField::Price, prices[*i].price);
    reloadStaged(id);
}

void TF_SelectSPBase::N4Click()
{
    const int row = DBGridEh3->currentRow();
    if (row < 0 || !Msg::question(QStringLiteral("是否要删除该商品信息?"))) return;
    WorkTables::deleteStaged(DBGridEh3->model()->value(row, QStringLiteral("Auto_ID")).toInt());
    reloadStaged();
}

void TF_SelectSPBase::reloadHistory()
{
    if (PageControl1->currentWidget() != HistoryGrid) return;
    TKvGrid *list = currentList();
    const int row = list->currentRow();
    if (row < 0) {
        HistoryGrid->model()->clear();
        return;
    }
    const QList<int> kinds = m_side == Side::Purchase ? QList<int>{2} : m_side == Side::Stock ? QList<int>{3} : QList<int>{4, 5};
    TMyADOQuery q;
    PickerLists::openGoodsHistory(q, list->model()->value(row, QStringLiteral("P_ID")).toString(), kinds, 200);
    HistoryGrid->model()->load(q);
}

void TF_SelectSPBase::SpeedButton7Click()
{
    if (WorkTables::stagedCount(SheetId) == 0) {
        Msg::information(QStringLiteral("还没有选择商品，请先选择商品再保存！"));
        PageControl1->setCurrentWidget(DBGridEh3);
        AdvEdit1->setFocus();
        return;
    }
    if (!FormGuard::run(this, [&] {
        WorkTables::savePicker(m_side, SheetId, m_side == Side::Sales && Tag == 10);
    }, {.errorCaption = QStringLiteral("保存失败")})) return;
    accept();
}

void TF_SelectSPBase::SpeedButton3Click()
{
    // every way out (button, Esc, the menu's exit) asks and removes the staged lines,
    // so none of them joins the next document of the same number
    if (WorkTables::stagedCount(SheetId) > 0) {
        if (!Msg::question(QStringLiteral("已经选择了商品，是否要退出?"))) return;
        WorkTables::discardPicker(SheetId);
    }
    QDialog::reject();
}

void TF_SelectSPBase::reject() { SpeedButton3Click(); }

void TF_SelectSPBase::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2: AdvEdit1->setFocus(); AdvEdit1->selectAll(); return;
    case Qt::Key_F3: SpeedButton6Click(); return;
    case Qt::Key_F8: SpeedButton1Click(); return;
    case Qt::Key_F9: if (m_side == Side::Purchase) SpeedButton2Click(); return;
    case Qt::Key_F5: SpeedButton7Click(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool TF_SelectSPBase::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    TKvGrid *list = currentList();
    if (o == AdvEdit1) {
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            SpeedButton6Click();
            // the none/one/many rule reads the first page only
            if (list->rowCount() == 0) AdvEdit1->selectAll();
            else if (list->rowCount() == 1 && !list->model()->canFetchMore()) Select_Spxx(list);
            else list->view()->setFocus();
            return true;
        case Qt::Key_Space: Select_Spxx(list); return true;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int shown = list->rowCount();
            if (shown == 0) return true;
            int r = list->view()->currentIndex().row() + (k->key() == Qt::Key_Down ? 1 : -1);
            if (r >= shown && list->model()->canFetchMore()) list->model()->fetchMore();
            r = qBound(0, r, list->rowCount() - 1);
            list->setCurrentRow(list->sourceRow(r));
            reloadHistory();
            return true;
        }
        default: break;
        }
    } else if ((o == DBGridEh1->view() || o == PartnerGrid->view()) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        Select_Spxx(o == DBGridEh1->view() ? DBGridEh1 : PartnerGrid);
        return true;
    }
    return QDialog::eventFilter(o, e);
}

QList<TKvGrid *> TF_SelectSPBase::allGrids() const { return {DBGridEh1, PartnerGrid, DBGridEh3, HistoryGrid}; }

void TF_SelectSPBase::buildMenus()
{
    auto item = [](QWidget *owner, const char *name, const QString &text) {
        auto *a = new QAction(text, owner);
        a->setObjectName(QString::fromLatin1(name));
        owner->addAction(a);
        return a;
    };
    for (TKvGrid *g : allGrids()) {
        QWidget *v = g->view();
        v->setContextMenuPolicy(Qt::ActionsContextMenu);
        connect(item(v, "MenuItem3", QStringLiteral("设置显示列")), &QAction::triggered, this, [this, g] { GridServices::SeTtitle(g, this); });
    }
    connect(item(DBGridEh3->view(), "N4", QStringLiteral("删除该商品")), &QAction::triggered, this, &TF_SelectSPBase::N4Click);
    // the goods lists' own items differ by side
    for (TKvGrid *g : {DBGridEh1, PartnerGrid}) {
        QWidget *v = g->view();
        QAction *pick = item(v, "N2", QStringLiteral("选    中"));
        QAction *add = item(v, "N7", QStringLiteral("新    增"));
        switch (m_side) {
        case Side::Purchase:
            connect(add, &QAction::triggered, this, &TF_SelectSPBase::SpeedButton2Click);
            connect(item(v, "MenuItem1", QStringLiteral("保    存")), &QAction::triggered, this, &TF_SelectSPBase::SpeedButton7Click);
            connect(item(v, "N1", QStringLiteral("退    出")), &QAction::triggered, this, &TF_SelectSPBase::N1Click);
            break;
        case Side::Stock:
            connect(pick, &QAction::triggered, this, &TF_SelectSPBase::SpeedButton1Click);
            connect(add, &QAction::triggered, this, &TF_SelectSPBase::SpeedButton7Click);
            connect(item(v, "N1", QStringLiteral("退    出")), &QAction::triggered, this, &TF_SelectSPBase::SpeedButton3Click);
            break;
        case Side::Sales:
        case Side::Repair:
            item(v, "N1", QStringLiteral("退    出"));
            break;
        }
    }
}

// Leaving through the menu is leaving through the exit button: asked, and the staged
// lines removed, so none of them joins the next document of this number.
void TF_SelectSPBase::N1Click() { SpeedButton3Click(); }

void TF_SelectSPBase::AdvEditBtn1ClickBtn()
{
    Panel2->setGeometry(50, 34, 280, qMin(320, height() - 60));
    Panel2->raise();
    Panel2->show();
    RzTreeView1->setFocus();
}

void TF_SelectSPBase::SpeedButton4Click() { applyClass(RzTreeView1->currentItem()); }

void TF_SelectSPBase::SpeedButton5Click()
{
    Panel2->hide();
    AdvEdit1->setFocus();
}

void TF_SelectSPBase::applyClass(QTreeWidgetItem *node)
{
    if (!node) return;
    const TTree_NodeDate d = nodeData(node);
    AdvEditBtn1->setText(node->text(0));
    if (d.Child_Num == Codes::Fixed::TreeRoot) ClassFilter.clear();
    else ClassFilter = QStringList{d.Child_Num} + DMx::ClassCodes(GetString(node));
    Panel2->hide();
    SpeedButton6Click();
    AdvEdit1->setFocus();
}

void TF_SelectSPBase::showEvent(QShowEvent *e)
{
    if (!m_layoutRestored) {
        m_layoutRestored = true;
        for (TKvGrid *g : allGrids()) g->restoreLayout(objectName());
    }
    QDialog::showEvent(e);
}

void TF_SelectSPBase::done(int r)
{
    if (m_layoutRestored)
        for (TKvGrid *g : allGrids()) g->saveLayout(objectName());
    QDialog::done(r);
}

TF_SelectSP::TF_SelectSP(QWidget *parent) : TF_SelectSPBase(Side::Purchase, parent)
{
    setObjectName(QStringLiteral("F_SelectSP"));
}

TF_SelectSP1::TF_SelectSP1(QWidget *parent) : TF_SelectSPBase(Side::Stock, parent)
{
    setObjectName(QStringLiteral("F_SelectSP1"));
}

TF_SelectSPck::TF_SelectSPck(QWidget *parent) : TF_SelectSPBase(Side::Sales, parent)
{
    setObjectName(QStringLiteral("F_SelectSPck"));
}
