#include "backoffice/masterdata/p_part.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/engine/goods.h"
#include "backoffice/masterdata/goodsclasstree.h"
#include "backoffice/masterdata/p_partbasic.h"
#include "backoffice/masterdata/p_setprice.h"
#include "core/admin/rights.h"
#include "core/base/codes.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/waitcursor.h"
#include "core/report/reportload.h"
#include "core/reportdesign/reportdesigner.h"
#include "core/reportui/reportpreview.h"
#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_Part)

namespace {
QList<KvGridColumn> goodsColumns()
{
    using K = KvGridColumn;
    QList<KvGridColumn> c = {
        {QStringLiteral("P_ID"), QStringLiteral("商品编码"), K::Text, 90},
        {QStringLiteral("P_Name"), QStringLiteral("商品名称"), K::Text, 160},
        {QStringLiteral("P_NameShort"), QStringLiteral("名称简码"), K::Text, 80},
        {QStringLiteral("P_Unit"), QStringLiteral("单位"), K::Text, 50},
        {QStringLiteral("cx"), QStringLiteral("商品类型"), K::Text, 90},
        {QStringLiteral("P_Type"), QStringLiteral("规格"), K::Text, 80},
        {QStringLiteral("P_Brand"), QStringLiteral("型号"), K::Text, 80},
        {QStringLiteral("P_StopUse"), QStringLiteral("是否禁用"), K::Check, 60},
        {QStringLiteral("P_TM"), QStringLiteral("条码"), K::Text, 110},
        {QStringLiteral("P_A_Unit"), QStringLiteral("辅助单位"), K::Text, 60},
        {QStringLiteral("Unit_Connec_BZ"), QStringLiteral("单位关系"), K::Text, 80},
        {QStringLiteral("P_TM1"), QStringLiteral("辅助条码"), K::Text, 110},
        {QStringLiteral("P_Costing"), QStringLiteral("成本模式"), K::Text, 80},
        {QStringLiteral("P_Useful_Life_bz"), QStringLiteral("保质期"), K::Text, 60},
    };
    const QString prices[] = {QStringLiteral("P_PurchasePrice1"), QStringLiteral("计划进价1"), QStringLiteral("P_PurchasePrice2"),
                              QStringLiteral("计划进价2"), QStringLiteral("P_PurchasePrice3"), QStringLiteral("计划进价3"),
                              QStringLiteral("P_TradePrice1"), QStringLiteral("批发价格1"), QStringLiteral("P_TradePrice2"),
                              QStringLiteral("批发价格2"), QStringLiteral("P_TradePrice3"), QStringLiteral("批发价格3"),
                              QStringLiteral("P_RetailPrice"), QStringLiteral("零售价格"), QStringLiteral("P_MinimumPrice"),
                              QStringLiteral("最低售价"), QStringLiteral("P_Member_Price"), QStringLiteral("会员售价")};
    for (int i = 0; i < 18; i += 2) c << KvGridColumn(prices[i], prices[i + 1], K::Money, 70);
    c << KvGridColumn(QStringLiteral("hjwz"), QStringLiteral("货架位置"), K::Text, 70)
      << KvGridColumn(QStringLiteral("P_Address"), QStringLiteral("产地"), K::Text, 100)
      << KvGridColumn(QStringLiteral("P_StockUp"), QStringLiteral("库存上限"), K::Integer, 60)
      << KvGridColumn(QStringLiteral("P_StockDown"), QStringLiteral("库存下限"), K::Integer, 60)
      << KvGridColumn(QStringLiteral("P_BZ"), QStringLiteral("备注"), K::Text, 120);
    return c;
}

QToolButton *tool(QWidget *row, const QString &text, const char *name)
{
    auto *b = new QToolButton(row);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
}

TF_Part::TF_Part(QWidget *parent) : TKvListForm(parent)
{
    setObjectName(QStringLiteral("F_Part"));
    setCaption(QStringLiteral("商品信息"));
    for (int c = 0; c < CmdCount; ++c) setCommandVisible(Command(c), false);
    setShowDisabledText(QStringLiteral("显示禁用商品"));
    searchBox()->setPlaceholderText(QStringLiteral("请输入商品编码或名称："));
    grid()->setColumns(goodsColumns());

    // the tool row: the form's own commands with their keys
    auto *row = static_cast<QHBoxLayout *>(toolRow()->layout());
    int at = 0;
    auto add = [&](const QString &text, const char *name, auto slot) {
        QToolButton *b = tool(toolRow(), text, name);
        connect(b, &QToolButton::clicked, this, slot);
        row->insertWidget(at++, b);
        return b;
    };
    BtnClasses = add(QStringLiteral("隐藏类型"), "SpeedButton1", &TF_Part::ToggleClasses);
    add(QStringLiteral("添加商品"), "SpeedButton2", &TF_Part::Add);
    add(QStringLiteral("修改商品"), "SpeedButton3", &TF_Part::Edit);
    add(QStringLiteral("删除商品"), "SpeedButton4", &TF_Part::Delete);
    add(QStringLiteral("批量调价"), "SpeedButton5", &TF_Part::SetPrice);
    add(QStringLiteral("导出商品"), "SpeedButton6", &TF_Part::Export);
    add(QStringLiteral("导入商品"), "SpeedButton7", &TF_Part::Import);
    add(QStringLiteral("打印"), "SpeedButton8", &TF_Part::Print);
    add(QStringLiteral("退出"), "SpeedButton9", &TF_Part::closeForm);
    auto *go = new QPushButton(QStringLiteral("查询"), toolRow());
    go->setAutoDefault(false);
    go->setFocusPolicy(Qt::NoFocus);
    connect(go, &QPushButton::clicked, this, [this] { m_byClass = false; Refresh(); });
    row->insertWidget(row->indexOf(searchBox()) + 1, go);
    connect(searchBox(), &QLineEdit::returnPressed, this, [this] { m_byClass = false; });
    connect(showDisabledBox(), &QCheckBox::toggled, this, [this] { m_byClass = !ClassCodeList.isEmpty() && m_byClass; });

    // class panel | goods list over the stock detail
    auto *v = static_cast<QVBoxLayout *>(layout());
    v->removeWidget(grid());
    auto *split = new QSplitter(Qt::Horizontal, this);
    ClassPanel = new QWidget(split);
    auto *cv = new QVBoxLayout(ClassPanel);
    cv->setContentsMargins(0, 0, 0, 0);
    auto *ch = new QHBoxLayout;
    auto *bAdd = new QPushButton(QStringLiteral("增加"), ClassPanel);
    auto *bRen = new QPushButton(QStringLiteral("修改"), ClassPanel);
    auto *bDel = new QPushButton(QStringLiteral("删除"), ClassPanel);
    for (auto *b : {bAdd, bRen, bDel}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        ch->addWidget(b);
    }
    cv->addLayout(ch);
    RzTreeView1 = new QTreeWidget(ClassPanel);
    RzTreeView1->setObjectName(QStringLiteral("RzTreeView1"));
    cv->addWidget(RzTreeView1);
    m_classTree = new GoodsClassTree(RzTreeView1);
    connect(bAdd, &QPushButton::clicked, m_classTree, &GoodsClassTree::AddChild);
    connect(bRen, &QPushButton::clicked, m_classTree, &GoodsClassTree::Rename);
    connect(bDel, &QPushButton::clicked, m_classTree, &GoodsClassTree::Delete);
    QMenu *classMenu = m_classTree->createMenu(this);
    RzTreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RzTreeView1, &QWidget::customContextMenuRequested, this, [this, classMenu](const QPoint &p) {
        // the node under the mouse is selected first, so the menu acts on it
        if (QTreeWidgetItem *it = RzTreeView1->itemAt(p)) RzTreeView1->setCurrentItem(it);
        classMenu->popup(RzTreeView1->viewport()->mapToGlobal(p));
    });
    connect(RzTreeView1, &QTreeWidget::itemClicked, this, &TF_Part::classChosen);
    auto *right = new QSplitter(Qt::Vertical, split);
    grid()->setParent(right);
    right->addWidget(grid());
    DBGridEh2 = new TKvGrid(right, QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns({{QStringLiteral("P_ID"), QStringLiteral("商品编号"), KvGridColumn::Text, 90},
                           {QStringLiteral("W_Name"), QStringLiteral("所在仓库"), KvGridColumn::Text, 100},
                           KvGridColumn(QStringLiteral("Part_SL"), QStringLiteral("库存数量"), KvGridColumn::Quantity, 80).withSum(),
                           {QStringLiteral("Part_CB"), QStringLiteral("成本价"), KvGridColumn::Money, 80},
                           KvGridColumn(QStringLiteral("Part_ZJE"), QStringLiteral("库存总价"), KvGridColumn::Money, 90).withSum()});
    right->addWidget(DBGridEh2);
    DBGridEh2->hide();
    split->addWidget(ClassPanel);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 800});
    v->addWidget(split, 1);
    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->showMessage(QStringLiteral("  F2-隐藏类型 F3-添加商品 F4-修改商品 F5-删除商品 F6-批量调价 F7-导出商品 F8-导入商品 F9-打印 Esc-退出"));
    v->addWidget(status);

    // menu items of the goods list's popup
    QMenu *m = popupMenu();
    QAction *first = m->actions().value(0);
    auto item = [&](const QString &text, auto slot) {
        auto *a = new QAction(text, m);
        connect(a, &QAction::triggered, this, slot);
        m->insertAction(first, a);
        return a;
    };
    item(QStringLiteral("添加商品"), &TF_Part::Add);
    item(QStringLiteral("修改商品"), &TF_Part::Edit);
    item(QStringLiteral("删除商品"), &TF_Part::Delete);
    NForceDelete = item(QStringLiteral("强制删除"), &TF_Part::ForceDelete);
    NStop = item(QStringLiteral("禁用商品"), &TF_Part::ToggleStop);
    NStop->setCheckable(true);
    item(QStringLiteral("批量调价"), &TF_Part::SetPrice);
    item(QStringLiteral("导出商品"), &TF_Part::Export);
    item(QStringLiteral("导入商品"), &TF_Part::Import);
    item(QStringLiteral("打    印"), &TF_Part::Print);
    NStock = item(QStringLiteral("显示库存明细"), &TF_Part::ToggleStock);
    NStock->setCheckable(true);
    NTagOne = item(QStringLiteral("打印选中标签"), [this] { PrintTags(false); });
    NTagAll = item(QStringLiteral("打印所有标签"), [this] { PrintTags(true); });
    NDesign = item(QStringLiteral("设计标签"), &TF_Part::DesignTags);
    m->insertSeparator(first);
    connect(grid()->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        updateStopMark();
        if (DBGridEh2->isVisible()) showStock();
    });
    connect(DBGridEh2, &TKvGrid::rowDoubleClicked, this, [this](int) { Edit(); });
    // the list starts empty: the first search or class choice fills it
}

QString TF_Part::currentCode() const { return grid()->currentValue(QStringLiteral("P_ID")).toString(); }
bool TF_Part::hasRows() const { return grid()->rowCount() > 0 && grid()->currentRow() >= 0; }
bool TF_Part::granted(int position) { return Rights::Check(Rights::Setup, position, this); }

void TF_Part::openList(TMyADOQuery &q, const QVariant &after, int limit) const
{
    DMx::OpenSQL(q, QStringLiteral("select * from p_SelectSpxx(:v0, :v1::text[], :v2, 1, :v3, :v4)"),
                 {m_stopped, DMx::TextArray(m_classes), m_text, after.isNull() ? QVariant() : after.toString(),
                  limit > 0 ? QVariant(limit) : QVariant()});
}

void TF_Part::Refresh()
{
    WaitCursor wait;
    // the list reads page by page as it scrolls: a list of 100,000 goods opens with
    // its first page
    m_stopped = showDisabled() ? 1 : 0;
    m_classes = m_byClass ? ClassCodeList : QStringList();
    m_text = m_byClass ? QString() : searchText();
    FormGuard::run(this, [&] {
        grid()->model()->loadPaged([this](TMyADOQuery &q, const QVariant &after, int limit) { openList(q, after, limit); },
                                   QStringLiteral("P_ID"));
    });
    if (grid()->rowCount() > 0 && grid()->currentRow() < 0) grid()->setCurrentRow(grid()->sourceRow(0));
    updateStopMark();
    if (DBGridEh2->isVisible()) showStock();
}

void TF_Part::reload(const QString &positionOn)
{
    Refresh();
    if (positionOn.isEmpty()) return;
    // pages follow in code order: read on until the code is shown or passed
    TKvGridModel *m = grid()->model();
    while (!grid()->locate(QStringLiteral("P_ID"), positionOn) && m->canFetchMore()
           && m->value(m->rowCount() - 1, QStringLiteral("P_ID")).toString() < positionOn)
        m->fetchMore();
}

void TF_Part::classChosen(QTreeWidgetItem *item)
{
    if (!item) return;
    const TTree_NodeDate d = nodeData(item);
    if (d.Child_Num == Codes::Fixed::TreeRoot) {
        searchBox()->clear();
        m_byClass = false;
        ClassCodeList.clear();
    } else {
        ClassCodeList = DMx::ClassCodes(GetString(item)) << d.Child_Num;
        m_byClass = true;
    }
    Refresh();
}

void TF_Part::Add()
{
    if (!granted(2)) return;
    TF_PartBasic d(this);
    d.Tag = 0;
    // the list follows the continued adding, the item just saved current, also while it
    // was still empty and when the editor is left with Esc afterwards
    connect(&d, &TF_PartBasic::savedForNext, this, [this](const QString &code) { reload(code); });
    const bool ok = Modal::exec(&d) == QDialog::Accepted;
    m_classTree->reload();
    if (ok) reload(d.lastSavedCode());
}

void TF_Part::Edit()
{
    if (!granted(3) || !hasRows()) return;
    const QString code = currentCode();
    TF_PartBasic d(this);
    d.AdvEditBtn1->setText(grid()->currentValue(QStringLiteral("cx")).toString());
    if (!FormGuard::run(this, [&] {
        d.loadForEdit(code);
    })) return;
    const bool ok = Modal::exec(&d) == QDialog::Accepted;
    m_classTree->reload();
    if (ok) reload(code);
}

void TF_Part::Delete()
{
    if (!granted(4) || !hasRows()) return;
    const QString code = currentCode();
    deleteCurrent(QStringLiteral("是否要删除该商品信息?"), [code] { Goods::CheckDeletable(code); }, [code] { Goods::Delete(code); });
}

void TF_Part::ForceDelete()
{
    if (!granted(4) || !hasRows()) return;
    const QString code = currentCode();
    if (!Msg::question(QStringLiteral("强制删除商品信息，可能会导致一些账务不准。是否要删除该商品信息？"))) return;
    if (!FormGuard::run(this, [&] {
        Goods::ForceDelete(code);
    }, {.errorCaption = QStringLiteral("删除失败")})) return;
    Refresh();
}

void TF_Part::ToggleStop()
{
    if (!granted(3) || !hasRows()) {
        updateStopMark();
        return;
    }
    const QString code = currentCode();
    if (!FormGuard::run(this, [&] {
        Goods::ToggleStop(code);
    })) return;
    reload(code);
}

void TF_Part::updateStopMark()
{
    NStop->setChecked(hasRows() && grid()->currentValue(QStringLiteral("P_StopUse")).toBool());
}

void TF_Part::SetPrice()
{
    if (!granted(5) || grid()->rowCount() == 0) return;
    grid()->model()->fetchAll();
    QStringList codes;
    for (int r = 0; r < grid()->rowCount(); ++r) codes << grid()->model()->value(grid()->sourceRow(r), QStringLiteral("P_ID")).toString();
    TF_SetPrice d(this);
    d.Codes = codes;
    if (Modal::exec(&d) == QDialog::Accepted) reload(currentCode());
}

void TF_Part::Export()
{
    if (!granted(6) || grid()->rowCount() == 0) return;
    grid()->model()->fetchAll();
    TKvListForm::Export();
}

void TF_Part::Print()
{
    if (!granted(6)) return;
    grid()->model()->fetchAll();
    TKvListForm::Print();
}

void TF_Part::Import()
{
    if (!granted(6)) return;
    QWidget *w = FunctionRegistry::create(QStringLiteral("TF_M_Input_new"), this);
    auto *d = qobject_cast<QDialog *>(w);
    if (d) Modal::exec(d);
    delete w;
    if (d) reload(currentCode()); // the imported goods show in the list

}

void TF_Part::ToggleClasses()
{
    const bool show = ClassPanel->isHidden();
    ClassPanel->setVisible(show);
    BtnClasses->setText(show ? QStringLiteral("隐藏类型") : QStringLiteral("显示类型"));
}

void TF_Part::ToggleStock()
{
    DBGridEh2->setVisible(!DBGridEh2->isVisible());
    NStock->setChecked(DBGridEh2->isVisible());
    if (DBGridEh2->isVisible()) showStock();
}

void TF_Part::showStock()
{
    TMyADOQuery q;
    FormGuard::run(this, [&] {
        DMx::OpenSQL(q, QStringLiteral("select P_ID, W_Name, Part_SL, Part_CB, round(Part_SL*Part_CB,4) as Part_ZJE from Stock where P_ID=:v0 order by W_Name"),
                     {hasRows() ? currentCode() : QString()});
        DBGridEh2->model()->load(q);
    });
}

void TF_Part::PrintTags(bool all)
{
    if (!hasRows()) return;
    Report::Template t;
    QString error;
    if (!Report::LoadReport(QStringLiteral("bjc"), &t, &error)) {
        Msg::information(error);
        return;
    }
    // one tag per item: the current one, or every item of the list (all pages)
    Report::DataSet lines;
    lines.columns = {QStringLiteral("P_ID"), QStringLiteral("P_Name"), QStringLiteral("P_Type"), QStringLiteral("P_Specifications"),
                     QStringLiteral("P_Tm"), QStringLiteral("P_Brand"), QStringLiteral("P_Unit"), QStringLiteral("P_Useful_Life"),
                     QStringLiteral("P_Address"), QStringLiteral("P_RetailPrice"), QStringLiteral("P_MinimumPrice"),
                     QStringLiteral("P_Member_Price"), QStringLiteral("Lately_PurchasePrice")};
    if (!FormGuard::run(this, [&] {
        TMyADOQuery q;
        if (all) openList(q, QVariant(), 0);
        else DMx::OpenSQL(q, QStringLiteral("select * from PartBasic where P_ID=:v0"), {currentCode()});
        for (; !q.Eof(); q.Next()) {
            QStringList row;
            for (const QString &c : lines.columns) row << q.FieldByName(c).AsString();
            lines.rows << row;
        }
    })) return;
    Report::ReportData data;
    data.datasets.insert(QStringLiteral("lines"), lines);
    ReportPreview::show(t, data, this);
}

void TF_Part::DesignTags()
{
    // the price-tag template is shared by every workstation: designing it needs the
    // right of the report designer
    if (!Rights::Check(Rights::Setup, 14, this)) return;
    ReportDesign::editDocumentTemplate(QStringLiteral("bjc"), this);
}

void TF_Part::FormKeyDown(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return;
    switch (e->key()) {
    case Qt::Key_F2: ToggleClasses(); break;
    case Qt::Key_F3: Add(); break;
    case Qt::Key_F4: Edit(); break;
    case Qt::Key_F5: Delete(); break;
    case Qt::Key_F6: SetPrice(); break;
    case Qt::Key_F7: Export(); break;
    case Qt::Key_F8: Import(); break;
    case Qt::Key_F9: Print(); break;
    case Qt::Key_Escape: closeForm(); break;
    default: break;
    }
}

void TF_Part::FormClose()
{
    m_classTree->copyToMainWindow();
    TKvListForm::FormClose();
}
