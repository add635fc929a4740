#include "backoffice/masterdata/p_sptj.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/engine/goodsprices.h"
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
#include "core/formkit/waitcursor.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_Sptj)

namespace {
// The grid's price columns: field, title, band.
struct PriceCol { const char *field, *title, *band; };
const PriceCol PriceCols[] = {
    {"P_PurchasePrice1", "计划进价1", "进价信息"}, {"P_PurchasePrice2", "计划进价2", "进价信息"},
    {"P_PurchasePrice3", "计划进价3", "进价信息"}, {"P_TradePrice1", "批发价格1", "售价信息"},
    {"P_TradePrice2", "批发价格2", "售价信息"},    {"P_TradePrice3", "批发价格3", "售价信息"},
    {"P_RetailPrice", "零售价", "售价信息"},       {"P_Member_Price", "会员价", "售价信息"},
    {"P_MinimumPrice", "最低售价", "售价信息"}};

// Class names of a node and every class below it, depth first.
void gatherNames(const QTreeWidgetItem *node, QStringList *out)
{
    *out << node->text(0);
    for (int i = 0; i < node->childCount(); ++i) gatherNames(node->child(i), out);
}
}

TF_Sptj::TF_Sptj(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_Sptj"));
    setCaption(QStringLiteral("商品调价"));
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("商品编号或名称："), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    top->addWidget(Edit1);
    auto button = [this, top](const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        top->addWidget(b);
        return b;
    };
    BtnSearch = button(QStringLiteral("查询"));
    top->addStretch();
    BtnSave = button(QStringLiteral("保存"));
    BtnExport = button(QStringLiteral("导出"));
    BtnPrint = button(QStringLiteral("打印"));
    BtnClose = button(QStringLiteral("退出"));
    v->addLayout(top);
    auto *split = new QSplitter(Qt::Horizontal, this);
    RzTreeView1 = new QTreeWidget(split);
    RzTreeView1->setObjectName(QStringLiteral("RzTreeView1"));
    RzTreeView1->setHeaderHidden(true);
    DBGridEh1 = new TKvGrid(split);
    QList<KvGridColumn> cols = {{QStringLiteral("P_ID"), QStringLiteral("商品编码"), KvGridColumn::Text, 90},
                                {QStringLiteral("P_Name"), QStringLiteral("商品名称"), KvGridColumn::Text, 160},
                                {QStringLiteral("P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 50},
                                {QStringLiteral("P_Specifications"), QStringLiteral("商品类型"), KvGridColumn::Text, 90},
                                {QStringLiteral("Lately_PurchasePrice"), QStringLiteral("最近进价"), KvGridColumn::Money, 70}};
    for (const PriceCol &c : PriceCols)
        cols << KvGridColumn(QLatin1String(c.field), QString::fromUtf8(c.title), KvGridColumn::Money, 51)
                    .withBand(QString::fromUtf8(c.band))
                    .withEditable();
    DBGridEh1->setColumns(cols);
    DBGridEh1->view()->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                                       | QAbstractItemView::EditKeyPressed);
    split->addWidget(RzTreeView1);
    split->addWidget(DBGridEh1);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 800});
    v->addWidget(split, 1);
    Panel2 = new QWidget(this);
    auto *ph = new QHBoxLayout(Panel2);
    ph->addWidget(new QLabel(QStringLiteral("正在更新商品信息......"), Panel2));
    ProgressBar1 = new QProgressBar(Panel2);
    ProgressBar1->setRange(0, 100);
    ph->addWidget(ProgressBar1, 1);
    Panel2->hide();
    v->addWidget(Panel2);

    FormGuard::run(this, [&] {
        LoadCategoryTree(QStringLiteral("0"), nullptr, CategoryTree::LoadRows(CategoryTree::Table::PartClass), RzTreeView1);
    });
    if (RzTreeView1->topLevelItemCount() > 0) RzTreeView1->expandItem(RzTreeView1->topLevelItem(0));

    connect(BtnSearch, &QPushButton::clicked, this, &TF_Sptj::Search);
    connect(Edit1, &QLineEdit::returnPressed, this, &TF_Sptj::Search);
    connect(BtnSave, &QPushButton::clicked, this, &TF_Sptj::Save);
    connect(BtnExport, &QPushButton::clicked, this, &TF_Sptj::Export);
    connect(BtnPrint, &QPushButton::clicked, this, &TF_Sptj::Print);
    connect(BtnClose, &QPushButton::clicked, this, &TF_Sptj::closeForm);
    connect(RzTreeView1, &QTreeWidget::itemClicked, this, &TF_Sptj::classChosen);
    connect(DBGridEh1->model(), &TKvGridModel::cellEdited, this, &TF_Sptj::cellEdited);
    DBGridEh1->view()->installEventFilter(this);
}

bool TF_Sptj::eventFilter(QObject *o, QEvent *e)
{
    // Enter in the grid moves to the next cell, at the end of a row to the next row
    if (o == DBGridEh1->view() && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QTableView *v = DBGridEh1->view();
            const QModelIndex at = v->currentIndex();
            if (at.isValid()) {
                const int columns = v->model()->columnCount();
                const bool last = at.column() + 1 >= columns;
                const int row = last ? qMin(at.row() + 1, v->model()->rowCount() - 1) : at.row();
                v->setCurrentIndex(v->model()->index(row, last ? 0 : at.column() + 1));
            }
            return true;
        }
    }
    return TKvForm::eventFilter(o, e);
}

void TF_Sptj::showEvent(QShowEvent *e)
{
    TKvForm::showEvent(e);
    if (!m_prepared) {
        m_prepared = true;
        QTimer::singleShot(500, this, &TF_Sptj::Prepare);
    }
}

void TF_Sptj::Prepare()
{
    m_prepared = true;
    Panel2->show();
    setEnabled(false);
    auto progress = [this](int p) {
        ProgressBar1->setValue(p);
        qApp->processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    progress(0);
    FormGuard::run(this, [&] {
        WorkTable = GoodsPrices::SptjTable(Globals::CurrentUserName);
        GoodsPrices::BuildSptj(WorkTable, progress);
    });
    progress(80);
    progress(100);
    Panel2->hide();
    setEnabled(true);
    PriceChanged = false;
    Edited.clear();
}

void TF_Sptj::load(bool byClass, const QStringList &classNames)
{
    if (WorkTable.isEmpty()) Prepare();
    WaitCursor wait;
    TMyADOQuery q;
    FormGuard::run(this, [&] {
        const QString text = Edit1->text().trimmed();
        if (byClass) DMx::OpenSQL(q, GoodsPrices::SptjSelect(WorkTable, true), {DMx::TextArray(classNames)});
        else DMx::OpenSQL(q, GoodsPrices::SptjSelect(WorkTable, false), {text, DMx::ContainsPattern(text)});
        DBGridEh1->model()->load(q);
    });
}

void TF_Sptj::Search() { load(false, {}); }

void TF_Sptj::classChosen(QTreeWidgetItem *item)
{
    if (!item) return;
    if (nodeData(item).Child_Num == Codes::Fixed::TreeRoot) {
        Search();
        return;
    }
    QStringList names;
    gatherNames(item, &names);
    load(true, names);
}

void TF_Sptj::cellEdited(int row, int)
{
    PriceChanged = true;
    TKvGridModel *m = DBGridEh1->model();
    const QString code = m->value(row, QStringLiteral("P_ID")).toString();
    std::array<Currency, 9> prices{};
    for (size_t i = 0; i < GoodsPrices::PriceColumns.size(); ++i)
        prices[i] = m->value(row, GoodsPrices::PriceColumns[i]).value<Currency>();
    try {
        GoodsPrices::WriteSptjRow(WorkTable, code, prices);
        Edited.insert(code);
    } catch (const DbError &) {
        // a row that cannot be posted keeps its old values in the work table
    }
}

void TF_Sptj::Save()
{
    if (!Msg::question(QStringLiteral("确定要保存已修改过的价格信息吗?"))) return;
    PriceChanged = false;
    if (!FormGuard::run(this, [&] {
        WaitCursor wait;
        GoodsPrices::SaveSptj(WorkTable, QStringList(Edited.begin(), Edited.end()));
    }, {.errorCaption = QStringLiteral("保存失败")})) return;
    Edited.clear();
    Msg::information(QStringLiteral("保存成功！"));
}

void TF_Sptj::Export()
{
    if (DBGridEh1->rowCount() == 0) return;
    GridIO::Export(*DBGridEh1, this);
}

void TF_Sptj::Print() { GridIO::PrintPreview(*DBGridEh1, QStringLiteral("商品调价表"), this); }

void TF_Sptj::FormKeyDown(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) closeForm();
}

bool TF_Sptj::FormCloseQuery()
{
    return !PriceChanged || Msg::question(QStringLiteral("价格信息有变动是否确定要退出?"));
}
