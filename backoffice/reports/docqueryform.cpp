#include "backoffice/reports/docqueryform.h"
#include "backoffice/reports/detailgrid.h"
#include "backoffice/reports/reportparts.h"
#include "backoffice/masterdata/engine/staff.h"
#include "core/admin/rights.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/formguard.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/p_settitle.h"
#include "core/formkit/partnerpanel.h"
#include "core/formkit/waitcursor.h"
#include "core/reportui/documentprinter.h"
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace {
constexpr int PageSize = 500;

QToolButton *toolButton(QWidget *row, const char *name, const QString &text, QStyle::StandardPixmap icon, QWidget *after)
{
    auto *b = new QToolButton(row);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setIcon(row->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    if (auto *l = qobject_cast<QBoxLayout *>(row->layout())) l->insertWidget(l->indexOf(after) + 1, b);
    return b;
}

QAction *menuItem(QMenu *menu, const char *name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    return a;
}

// A popup holding only the column chooser, for the detail grids.
void columnsOnlyMenu(TKvGrid *grid, QWidget *owner)
{
    auto *menu = new QMenu(owner);
    QAction *a = menuItem(menu, "N7", QStringLiteral("设置显示列"));
    QObject::connect(a, &QAction::triggered, owner, [grid, owner] { GridServices::SeTtitle(grid, owner); });
    grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid->view(), &QWidget::customContextMenuRequested, owner,
                     [grid, menu](const QPoint &p) { menu->popup(grid->view()->viewport()->mapToGlobal(p)); });
}


void firstRow(TKvGrid *grid)
{
    if (grid->rowCount() > 0) grid->setCurrentRow(grid->sourceRow(0));
}
} // namespace

TDocQueryForm::TDocQueryForm(const Design &design, QWidget *parent) : TKvQueryForm(parent), m_design(design)
{
    setObjectName(QLatin1String(design.name));
    setCaption(design.caption);
    const QStringList staff = ReportParts::activeStaff();
    AdvEdit1 = new QLineEdit;
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setToolTip(QStringLiteral("也可以输入其它的相关信息进行查询"));
    AdvEdit1->setMinimumWidth(AdvEdit1->fontMetrics().horizontalAdvance(QStringLiteral("CK20261218-0001")) + 12);
    addSearchEdit(QStringLiteral("单据号/商品："), AdvEdit1);
    AdvComboBox1 = choiceList("AdvComboBox1", design.typeNames.value(0), design.typeNames.mid(1));
    addFilter(QStringLiteral("单据类型："), AdvComboBox1);
    newFilterRow();
    AdvComboBox2 = choiceList("AdvComboBox2", QStringLiteral("所有仓库"), Globals::UserWareList);
    addFilter(QStringLiteral("仓库名称："), AdvComboBox2);
    AdvComboBox4 = choiceList("AdvComboBox4", QStringLiteral("所有员工"), staff);
    addFilter(QStringLiteral("经办人："), AdvComboBox4);

    // the goods class: a read-only edit with its button, the tree panel over the results
    auto *classBox = new QWidget;
    auto *cl = new QHBoxLayout(classBox);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    AdvEditBtn1 = new QLineEdit(design.classText, classBox);
    AdvEditBtn1->setObjectName(QStringLiteral("AdvEditBtn1"));
    AdvEditBtn1->setReadOnly(true);
    AdvEditBtn1->setMinimumWidth(AdvEditBtn1->fontMetrics().horizontalAdvance(QStringLiteral("商品类型商品")) + 12);
    SpeedButton2 = new QToolButton(classBox);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    cl->addWidget(AdvEditBtn1);
    cl->addWidget(SpeedButton2);
    addFilter(QStringLiteral("商品类型："), classBox);
    connect(SpeedButton2, &QToolButton::clicked, this, &TDocQueryForm::ClassButtonClick);

    // the partner edit with its list panel
    PartnerList::Config partners;
    partners.kinds = design.side == DocQuery::Side::Sales ? (PartnerList::Customers | PartnerList::Members) : PartnerList::Suppliers;
    TKvPartnerPanel *panel = addPartnerFilter(partners);
    AdvEditBtn2 = panel->edit();
    AdvEditBtn2->setObjectName(QStringLiteral("AdvEditBtn2"));
    AdvEditBtn2->setToolTip(design.partnerHint);
    for (QLabel *l : findChildren<QLabel *>())
        if (l->text() == QStringLiteral("往来单位：")) l->setText(design.partnerCaption);
    if (design.side == DocQuery::Side::Purchase) {
        using C = KvGridColumn;
        panel->setColumns({C(QStringLiteral("bh"), QStringLiteral("供货商编号"), C::Text, 90).withFooter(C::FooterText, QStringLiteral("记录数：")),
                           C(QStringLiteral("mc"), QStringLiteral("供货商名称"), C::Text, 160).withFooter(C::FooterCount),
                           C(QStringLiteral("lxr"), QStringLiteral("联系人"), C::Text, 80),
                           C(QStringLiteral("dh"), QStringLiteral("联系电话"), C::Text, 110),
                           C(QStringLiteral("dz"), QStringLiteral("联系地址"), C::Text, 200)});
    }

    // the tool row: 反结账 and 删除单据 after 查看单据
    QWidget *toolRow = SpeedButton3->parentWidget();
    SpeedButton5 = toolButton(toolRow, "SpeedButton5", QStringLiteral("反结账"), QStyle::SP_BrowserReload, SpeedButton3);
    SpeedButton6 = toolButton(toolRow, "SpeedButton6", QStringLiteral("删除单据"), QStyle::SP_TrashIcon, SpeedButton5);
    connect(SpeedButton5, &QToolButton::clicked, this, &TDocQueryForm::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TDocQueryForm::SpeedButton6Click);

    // the four tabs
    addResultPage(design.tabCaptions.value(0));
    DBGridEh3 = addResultPage(design.tabCaptions.value(1), QStringLiteral("DBGridEh3"));
    DBGridEh5 = addResultPage(design.tabCaptions.value(2), QStringLiteral("DBGridEh5"));
    DBGridEh6 = addResultPage(design.tabCaptions.value(3), QStringLiteral("DBGridEh6"), false);
    DBGridEh2 = new TKvGrid(nullptr, QStringLiteral("DBGridEh2"));
    DBGridEh4 = new TKvGrid(nullptr, QStringLiteral("DBGridEh4"));
    Label_Number = new QLabel;
    Label_Number->setObjectName(QStringLiteral("Label_Number"));
    Label_Goods = new QLabel;
    Label_Goods->setObjectName(QStringLiteral("Label_Goods"));
    const DocQuery::Side side = design.side;
    m_docLines = new DetailGrid(grid(), QStringLiteral("id"), DBGridEh2, Label_Number,
                                [this, side](TKvGrid *lower, const QString &id) {
                                    TMyADOQuery q;
                                    DocQuery::OpenDocumentLines(q, side, id, grid()->currentValue(QStringLiteral("Dj_zt")).toInt());
                                    lower->model()->load(q);
                                },
                                this);
    m_goodsLines = new DetailGrid(DBGridEh3, QStringLiteral("P_ID"), DBGridEh4, Label_Goods,
                                  [this, side](TKvGrid *lower, const QString &goods) {
                                      const QDate from = m_goodsFilter.from, to = m_goodsFilter.to;
                                      lower->model()->loadPaged(
                                          [side, goods, from, to](TMyADOQuery &q, const QVariant &after, int limit) {
                                              DocQuery::OpenGoodsLines(q, side, goods, from, to, after, limit);
                                          },
                                          QStringLiteral("kv_key"), PageSize);
                                  },
                                  this);
    {
        QSignalBlocker block(pageControl());
        pageControl()->removeTab(0);
        pageControl()->insertTab(0, m_docLines->page(QStringLiteral("单据号码："), QStringLiteral("该单据商品明细")), design.tabCaptions.value(0));
        pageControl()->removeTab(1);
        pageControl()->insertTab(1, m_goodsLines->page(QStringLiteral("商品编号："), QStringLiteral("该商品进退明细")), design.tabCaptions.value(1));
    }
    grid()->setColumns(design.documents);
    DBGridEh2->setColumns(design.documentLines);
    DBGridEh3->setColumns(design.summary);
    DBGridEh4->setColumns(design.goodsLines);
    DBGridEh5->setColumns(design.lines);
    DBGridEh6->setColumns(design.classes);
    for (TKvGrid *g : {grid(), DBGridEh2, DBGridEh3, DBGridEh4, DBGridEh5}) g->setFrozenColumns(1);
    columnsOnlyMenu(DBGridEh2, this);
    columnsOnlyMenu(DBGridEh4, this);
    DBGridEh6->view()->setContextMenuPolicy(Qt::NoContextMenu);

    // popup items of the documents, summary and lines grids
    QMenu *docs = popupMenu(grid());
    N_Unsettle = menuItem(docs, "N4", QStringLiteral("反 结 账"));
    connect(N_Unsettle, &QAction::triggered, this, &TDocQueryForm::SpeedButton5Click);
    N_DocumentLines = menuItem(docs, "N5", QStringLiteral("查看本单明细"));
    connect(N_DocumentLines, &QAction::triggered, this, &TDocQueryForm::ShowDocumentLines);
    QMenu *summary = popupMenu(DBGridEh3);
    if (QAction *doc = summary->findChild<QAction *>(QStringLiteral("N3"))) doc->setEnabled(false);
    N_GoodsLines = menuItem(summary, "N6", QStringLiteral("查看该商品明细"));
    connect(N_GoodsLines, &QAction::triggered, this, &TDocQueryForm::ShowGoodsLines);

    // double clicks: the summary shows the goods item's lines; the lines grid queries
    // again for the goods code; the class grid reacts to none
    for (TKvGrid *g : {DBGridEh3, DBGridEh5, DBGridEh6}) disconnect(g, &TKvGrid::rowDoubleClicked, this, nullptr);
    connect(DBGridEh3, &TKvGrid::rowDoubleClicked, this, &TDocQueryForm::ShowGoodsLines);
    connect(DBGridEh5, &TKvGrid::rowDoubleClicked, this, &TDocQueryForm::linesDoubleClicked);


    // the class panel over the result area
    Panel_Class = new QFrame(resultArea());
    Panel_Class->setObjectName(QStringLiteral("Panel_Class"));
    Panel_Class->setFrameShape(QFrame::StyledPanel);
    Panel_Class->setAutoFillBackground(true);
    auto *pl = new QVBoxLayout(Panel_Class);
    RzTreeView1 = new TKvClassTree(CategoryTree::Table::PartClass, Panel_Class);
    RzTreeView1->setObjectName(QStringLiteral("RzTreeView1"));
    pl->addWidget(RzTreeView1);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("确定"), Panel_Class);
    ok->setObjectName(QStringLiteral("Button_ClassOk"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), Panel_Class);
    cancel->setObjectName(QStringLiteral("Button_ClassCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    pl->addLayout(buttons);
    Panel_Class->hide();
    connect(ok, &QPushButton::clicked, this, &TDocQueryForm::ClassOkClick);
    connect(cancel, &QPushButton::clicked, this, &TDocQueryForm::ClassCancelClick);
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, &TDocQueryForm::ClassOkClick);

    connect(this, &TKvQueryForm::activePageChanged, this, &TDocQueryForm::tabChanged);
    setActivePage(Documents);
    tabChanged(Documents);
}


DocQuery::Filter TDocQueryForm::filter() const
{
    DocQuery::Filter f;
    f.from = dateFrom();
    f.to = dateTo();
    f.search = AdvEdit1->text();
    f.type = AdvComboBox1->currentIndex();
    if (AdvComboBox2->currentIndex() > 0) f.warehouse = AdvComboBox2->currentText();
    if (AdvComboBox4->currentIndex() > 0) f.handler = AdvComboBox4->currentText();
    f.partner = partnerText();
    f.classes = m_classes;
    return f;
}

void TDocQueryForm::Query()
{
    const DocQuery::Filter f = filter();
    const DocQuery::Side s = side();
    switch (activePage()) {
    case Documents:
        readDocuments(f);
        break;
    case Summary: {
        m_goodsFilter = f;
        m_goodsLines->reset();
        DBGridEh3->model()->loadPaged(
            [s, f](TMyADOQuery &q, const QVariant &after, int limit) { DocQuery::OpenSummaryPage(q, s, f, after, limit); },
            QStringLiteral("kv_key"), PageSize);
        const DocQuery::Totals t = DocQuery::SummaryTotals(s, f);
        DBGridEh3->setFooterTotals(t.count, t.sums);
        firstRow(DBGridEh3);
        m_goodsLines->refresh();
        break;
    }
    case Lines: {
        DBGridEh5->model()->loadPaged([s, f](TMyADOQuery &q, const QVariant &after, int limit) { DocQuery::OpenLines(q, s, f, after, limit); },
                                      QStringLiteral("kv_key"), PageSize);
        const DocQuery::Totals t = DocQuery::LineTotals(s, f);
        DBGridEh5->setFooterTotals(t.count, t.sums);
        firstRow(DBGridEh5);
        break;
    }
    case Classes:
        DBGridEh6->model()->setRows(DocQuery::Classes(s, f));
        firstRow(DBGridEh6);
        break;
    default:
        break;
    }
}

void TDocQueryForm::readDocuments(const DocQuery::Filter &f)
{
    const DocQuery::Side s = side();
    m_docFilter = f;
    m_docLines->reset();
    grid()->model()->loadPaged([s, f](TMyADOQuery &q, const QVariant &after, int limit) { DocQuery::OpenDocuments(q, s, f, after, limit); },
                               QStringLiteral("kv_key"), PageSize);
    const DocQuery::Totals t = DocQuery::DocumentTotals(s, f);
    grid()->setFooterTotals(t.count, t.sums);
    firstRow(grid());
    m_docLines->refresh();
}



void TDocQueryForm::tabChanged(int tab)
{
    AdvEditBtn1->setEnabled(m_design.classOnDocuments || tab != Documents);
    SpeedButton2->setEnabled(AdvEditBtn1->isEnabled());
    SpeedButton5->setEnabled(tab == Documents);
    SpeedButton6->setEnabled(tab == Documents);
    N_Unsettle->setEnabled(tab == Documents);
    if (!AdvEditBtn1->isEnabled()) Panel_Class->hide();
}

QString TDocQueryForm::printTitle() const { return m_design.printTitles.value(activePage(), windowTitle()); }

void TDocQueryForm::OpenDocument()
{
    TKvGrid *g = activeGrid();
    int kind = 0;
    if (activePage() == Documents) {
        kind = g->currentValue(QStringLiteral("Dj_zt")).toInt();
    } else if (activePage() == Lines) {
        const int zt = g->currentValue(QStringLiteral("Zt")).toInt();
        const int out = side() == DocQuery::Side::Sales ? 4 : 2;
        kind = zt == out ? 1 : zt == out + 1 ? 2 : 0;
    }
    if (kind != 1 && kind != 2) return;
    FormGuard::run(this, [&] {
        DocumentPrinter(this).Print(kind == 1 ? m_design.printOut : m_design.printBack, g->currentValue(QStringLiteral("id")).toString());
    });
}

void TDocQueryForm::queryLinesFor(const QString &text)
{
    AdvEdit1->setText(text);
    setActivePage(Lines);
    BitBtn1Click();
}

void TDocQueryForm::ShowDocumentLines()
{
    if (grid()->rowCount() == 0 || grid()->currentRow() < 0) return;
    queryLinesFor(grid()->currentValue(QStringLiteral("id")).toString());
}

void TDocQueryForm::ShowGoodsLines()
{
    if (DBGridEh3->rowCount() == 0 || DBGridEh3->currentRow() < 0) return;
    queryLinesFor(DBGridEh3->currentValue(QStringLiteral("P_ID")).toString());
}

void TDocQueryForm::linesDoubleClicked()
{
    if (DBGridEh5->rowCount() == 0 || DBGridEh5->currentRow() < 0) return;
    AdvEdit1->setText(DBGridEh5->currentValue(QStringLiteral("P_ID")).toString());
    BitBtn1Click();
}

void TDocQueryForm::ClassButtonClick()
{
    if (!AdvEditBtn1->isEnabled()) return;
    const QRect area = resultArea()->rect();
    Panel_Class->setGeometry(area.left() + 8, area.top() + 24, qMin(320, area.width() - 16), qMax(160, area.height() - 48));
    Panel_Class->show();
    Panel_Class->raise();
    RzTreeView1->setFocus();
}

void TDocQueryForm::ClassOkClick()
{
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    if (!node) return;
    AdvEditBtn1->setText(node->text(0));
    m_classes = CategoryCodes(node);
    Panel_Class->hide();
    BitBtn1Click();
    AdvEdit1->setFocus();
}

void TDocQueryForm::ClassCancelClick() { Panel_Class->hide(); }

bool TDocQueryForm::currentDocument(PostedActions::PostedDocument *doc) const
{
    if (grid()->rowCount() == 0 || grid()->currentRow() < 0) return false;
    const bool sales = side() == DocQuery::Side::Sales;
    doc->id = grid()->currentValue(QStringLiteral("id")).toString();
    doc->partnerId = grid()->currentValue(QLatin1String(sales ? "C_id" : "Provide_id")).toString();
    doc->partner = grid()->currentValue(QLatin1String(sales ? "C_Name" : "Provide_Name")).toString();
    doc->dateTime = grid()->currentValue(QStringLiteral("Date_Time")).toString();
    doc->warehouse = grid()->currentValue(QStringLiteral("W_Name")).toString();
    doc->djZt = grid()->currentValue(QStringLiteral("Dj_zt")).toInt();
    doc->amount = Currency::fromVariant(grid()->currentValue(QLatin1String(sales ? "YS_je" : "YF_je")));
    return true;
}

void TDocQueryForm::runAction(PostedActions::Operation op)
{
    if (activePage() != Documents) return;
    const PostedActions::Side s = side() == DocQuery::Side::Sales ? PostedActions::Side::Sales : PostedActions::Side::Purchase;
    if (!Rights::Check(PostedActions::rightModule(s), PostedActions::rightPosition(s, op), this)) return;
    PostedActions::PostedDocument doc;
    if (!currentDocument(&doc)) return;
    const PostedActions::Action &action = PostedActions::action(s, op);
    if (!action) {
        Msg::information(QStringLiteral("该功能暂不可用！"), QStringLiteral("系统信息"));
        return;
    }
    if (!action(this, doc)) return;
    FormGuard::run(this, [&] {
        WaitCursor wait;
        readDocuments(m_docFilter);
    });
}

void TDocQueryForm::SpeedButton5Click() { runAction(PostedActions::Operation::Unsettle); }
void TDocQueryForm::SpeedButton6Click() { runAction(PostedActions::Operation::Delete); }

void TDocQueryForm::showEvent(QShowEvent *e)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        DBGridEh2->restoreLayout(objectName());
        DBGridEh4->restoreLayout(objectName());
    }
    TKvQueryForm::showEvent(e);
}

void TDocQueryForm::FormClose()
{
    if (m_shownOnce) {
        DBGridEh2->saveLayout(objectName());
        DBGridEh4->saveLayout(objectName());
    }
    TKvQueryForm::FormClose();
}
