#include "pos/ui/p_pos_th.h"
#include "core/base/msg.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/waitcursor.h"
#include "pos/ui/counterguard.h"
#include "pos/engine/pos_dm.h"
#include "pos/ui/formpos.h"
#include "pos/ui/p_pos_th_xg.h"
#include "pos/ui/shiftui.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace Pos {
namespace {
enum Page { ListPage, GoodsPage, DocumentPage };

// A result panel: its grid with "选中" and "取消" under it.
QWidget *panel(QWidget *parent, TKvGrid *grid, const std::function<void()> &choose, const std::function<void()> &cancel)
{
    auto *w = new QWidget(parent);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    grid->setParent(w);
    v->addWidget(grid, 1);
    auto *h = new QHBoxLayout;
    h->addStretch();
    auto *ok = new QPushButton(QStringLiteral("选中"), w);
    auto *no = new QPushButton(QStringLiteral("取消"), w);
    for (QPushButton *b : {ok, no}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        h->addWidget(b);
    }
    QObject::connect(ok, &QPushButton::clicked, w, choose);
    QObject::connect(no, &QPushButton::clicked, w, cancel);
    v->addLayout(h);
    return w;
}
} // namespace

TF_POS_th::TF_POS_th(const QString &warehouse, const QString &sheetNo, std::function<void(const QString &)> loadMember,
                     QWidget *parent)
    : QDialog(parent), m_warehouse(warehouse), m_sheetNo(sheetNo), m_loadMember(std::move(loadMember)),
      m_list(new ReturnList(this))
{
    setObjectName(QStringLiteral("F_POS_th"));
    setWindowTitle(QStringLiteral("选择退货商品"));
    resize(820, 520);
    auto *v = new QVBoxLayout(this);
    auto *modes = new QHBoxLayout;
    RadioButton1 = new QRadioButton(QStringLiteral("选择商品退货(F1)"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("选择整单退货(F2)"), this);
    for (QRadioButton *r : {RadioButton1, RadioButton2}) {
        r->setFocusPolicy(Qt::NoFocus);
        modes->addWidget(r);
    }
    modes->addStretch();
    v->addLayout(modes);
    auto *search = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("编号\\名称\\条码\\简码："), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label2 = new QLabel(QStringLiteral("输入销售单据号："), this);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    search->addWidget(Label1);
    search->addWidget(Edit1, 1);
    search->addWidget(Label2);
    search->addWidget(Edit2, 1);
    v->addLayout(search);

    Stack = new QStackedWidget(this);
    auto *listPage = new QWidget(Stack);
    auto *lv = new QVBoxLayout(listPage);
    lv->setContentsMargins(0, 0, 0, 0);
    DBGridEh1 = new QTableView(listPage);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(m_list);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->horizontalHeader()->setSectionResizeMode(ReturnList::Name, QHeaderView::Stretch);
    DBGridEh1->setColumnWidth(ReturnList::No, 40);
    lv->addWidget(DBGridEh1, 1);
    LabelTotals = new QLabel(listPage);
    LabelTotals->setAlignment(Qt::AlignRight);
    lv->addWidget(LabelTotals);
    Stack->addWidget(listPage);

    DBGridEh2 = new TKvGrid(this, QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns({{QStringLiteral("P_ID"), QStringLiteral("商品编码")},
                           {QStringLiteral("P_Name"), QStringLiteral("商品名称"), KvGridColumn::Text, 160},
                           {QStringLiteral("P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 50},
                           {QStringLiteral("P_Type"), QStringLiteral("规格")},
                           {QStringLiteral("cx"), QStringLiteral("商品类型")},
                           {QStringLiteral("P_tm"), QStringLiteral("条码"), KvGridColumn::Text, 110},
                           {QStringLiteral("P_RetailPrice"), QStringLiteral("零售价"), KvGridColumn::Money, 70},
                           {QStringLiteral("Part_SL"), QStringLiteral("库存数量"), KvGridColumn::Quantity, 70}});
    DBGridEh3 = new TKvGrid(this, QStringLiteral("DBGridEh3"));
    DBGridEh3->setColumns({{QStringLiteral("id"), QStringLiteral("单据号"), KvGridColumn::Text, 150},
                           {QStringLiteral("Date_Time"), QStringLiteral("销售日期"), KvGridColumn::Text, 140},
                           {QStringLiteral("C_Name"), QStringLiteral("会员姓名")},
                           {QStringLiteral("W_Name"), QStringLiteral("仓库名称")},
                           {QStringLiteral("Personnel_Name"), QStringLiteral("经办人")},
                           KvGridColumn(QStringLiteral("YS_je"), QStringLiteral("应收金额"), KvGridColumn::Money).withSum(),
                           KvGridColumn(QStringLiteral("SS_je"), QStringLiteral("实收金额"), KvGridColumn::Money).withSum(),
                           KvGridColumn(QStringLiteral("YH_je"), QStringLiteral("优惠金额"), KvGridColumn::Money).withSum(),
                           KvGridColumn(QStringLiteral("FK_Xj"), QStringLiteral("现金"), KvGridColumn::Money).withSum(),
                           KvGridColumn(QStringLiteral("FK_Czk"), QStringLiteral("储值卡"), KvGridColumn::Money).withSum(),
                           KvGridColumn(QStringLiteral("FK_Xyk"), QStringLiteral("信用卡"), KvGridColumn::Money).withSum(),
                           KvGridColumn(QStringLiteral("FK_Djq"), QStringLiteral("代金券"), KvGridColumn::Money).withSum(),
                           KvGridColumn(QStringLiteral("fk_jf"), QStringLiteral("积分消费"), KvGridColumn::Money).withSum(),
                           {QStringLiteral("bz"), QStringLiteral("备注")}});
    Stack->addWidget(panel(Stack, DBGridEh2, [this] { chooseGoods(DBGridEh2->currentRow()); }, [this] { escape(); }));
    Stack->addWidget(panel(Stack, DBGridEh3, [this] { chooseDocument(DBGridEh3->currentRow()); }, [this] { escape(); }));
    v->addWidget(Stack, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button1 = new QPushButton(QStringLiteral("修改(F4)"), this);
    Button2 = new QPushButton(QStringLiteral("保存(F5)"), this);
    Button3 = new QPushButton(QStringLiteral("删除(Del)"), this);
    Button4 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    for (QPushButton *b : {Button1, Button2, Button3, Button4}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);

    connect(RadioButton1, &QRadioButton::clicked, this, [this] { setMode(true); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { setMode(false); });
    connect(Button1, &QPushButton::clicked, this, &TF_POS_th::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_POS_th::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TF_POS_th::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1, &QTableView::doubleClicked, this, &TF_POS_th::Button1Click);
    connect(DBGridEh2, &TKvGrid::rowDoubleClicked, this, &TF_POS_th::chooseGoods);
    connect(DBGridEh3, &TKvGrid::rowDoubleClicked, this, &TF_POS_th::chooseDocument);
    connect(m_list, &QAbstractItemModel::modelReset, this, &TF_POS_th::updateTotals);
    connect(m_list, &QAbstractItemModel::rowsInserted, this, &TF_POS_th::updateTotals);
    connect(m_list, &QAbstractItemModel::rowsRemoved, this, &TF_POS_th::updateTotals);
    connect(m_list, &QAbstractItemModel::dataChanged, this, &TF_POS_th::updateTotals);
    for (QObject *o : std::initializer_list<QObject *>{Edit1, Edit2, DBGridEh1, DBGridEh2->view(), DBGridEh3->view()})
        o->installEventFilter(this);
    LoadFormPos(this);
    setMode(true);
}

void TF_POS_th::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    Edit1->setFocus();
}

void TF_POS_th::setMode(bool byGoods)
{
    RadioButton1->setChecked(byGoods);
    RadioButton2->setChecked(!byGoods);
    Label1->setVisible(byGoods);
    Edit1->setVisible(byGoods);
    Label2->setVisible(!byGoods);
    Edit2->setVisible(!byGoods);
    Stack->setCurrentIndex(ListPage);
    m_list->clear();
    QLineEdit *box = byGoods ? Edit1 : Edit2;
    box->setFocus();
    box->selectAll();
}

void TF_POS_th::updateTotals()
{
    LabelTotals->setText(QStringLiteral("记录数：%1    退货数量：%2    总金额：%3")
                             .arg(m_list->rowCount())
                             .arg(m_list->totalQuantity().format(3), m_list->totalAmount().format(2)));
}

int TF_POS_th::currentLine() const
{
    const int r = DBGridEh1->currentIndex().row();
    return r >= 0 ? r : (m_list->isEmpty() ? -1 : 0);
}

void TF_POS_th::search(QLineEdit *box, const std::function<Shift::Rows(const QString &)> &find, Shift::Rows &rows,
                       TKvGrid *grid, int page, void (TF_POS_th::*choose)(int))
{
    const QString text = box->text().trimmed();
    if (text.isEmpty()) return;
    {
        WaitCursor wait;
        rows = find(text);
    }
    if (rows.isEmpty()) {
        box->selectAll(); // to be typed again
        return;
    }
    ShiftUi::Fill(grid, rows);
    if (rows.size() == 1) {
        (this->*choose)(0);
        return;
    }
    Stack->setCurrentIndex(page);
    grid->view()->setFocus();
}

void TF_POS_th::Edit1Enter()
{
    search(Edit1, [this](const QString &t) { return Shift::ReturnGoods(t, m_warehouse); }, m_goods, DBGridEh2, GoodsPage,
           &TF_POS_th::chooseGoods);
}

void TF_POS_th::Edit2Enter()
{
    search(Edit2, &Shift::ReturnDocuments, m_documents, DBGridEh3, DocumentPage, &TF_POS_th::chooseDocument);
}

void TF_POS_th::chooseGoods(int row)
{
    if (row < 0 || row >= m_goods.size()) return;
    ReturnLine l;
    l.spid = m_goods.text(row, QStringLiteral("P_ID"));
    l.spmc = m_goods.text(row, QStringLiteral("P_Name"));
    l.dw = m_goods.text(row, QStringLiteral("P_Unit"));
    l.dj = m_goods.money(row, QStringLiteral("P_RetailPrice"));
    l.sl = Currency(1);
    l.zje = l.dj;
    l.kcsl = m_goods.money(row, QStringLiteral("Part_SL"));
    m_list->append(l);
    DBGridEh1->selectRow(m_list->rowCount() - 1);
    Stack->setCurrentIndex(ListPage);
    Edit1->setFocus();
    Edit1->selectAll();
}

void TF_POS_th::chooseDocument(int row)
{
    if (row < 0 || row >= m_documents.size()) return;
    Shift::Rows lines;
    {
        WaitCursor wait;
        lines = Shift::ReturnDocumentLines(m_documents.text(row, QStringLiteral("id")));
    }
    QList<ReturnLine> out;
    for (int r = 0; r < lines.size(); ++r) {
        ReturnLine l;
        l.spid = lines.text(r, QStringLiteral("P_ID"));
        l.spmc = lines.text(r, QStringLiteral("P_Name"));
        l.dw = lines.text(r, QStringLiteral("T_P_Unit"));
        l.dj = lines.money(r, QStringLiteral("dj"));
        l.sl = lines.money(r, QStringLiteral("sl"));
        l.dzl = lines.money(r, QStringLiteral("dzl"));
        l.zje = ReturnList::amount(l.dj, l.dzl, l.sl);
        l.kcsl = lines.money(r, QStringLiteral("Part_SL"));
        l.hykh = lines.text(r, QStringLiteral("DW_ID")).trimmed();
        out << l;
    }
    m_list->replace(out);
    if (!out.isEmpty()) DBGridEh1->selectRow(0);
    Stack->setCurrentIndex(ListPage);
    Edit2->setFocus();
    Edit2->selectAll();
}

void TF_POS_th::Button1Click()
{
    const int row = currentLine();
    if (row < 0) return;
    TF_POS_th_xg d(m_list, row, this);
    Modal::exec(&d);
    DBGridEh1->selectRow(row);
}

void TF_POS_th::Button3Click()
{
    const int row = currentLine();
    if (row < 0) return;
    if (!Msg::question(QStringLiteral("是否要删除该商品?"))) return;
    m_list->removeAt(row);
}

void TF_POS_th::Button2Click()
{
    if (m_list->isEmpty()) {
        accept();
        return;
    }
    // the member of the earlier sale first: its password question waits for nobody's transaction
    const QString member = m_list->lines().first().hykh;
    if (!member.isEmpty() && m_loadMember) m_loadMember(member);
    if (!FormGuard::run(this, [&] {
        WaitCursor wait;
        m_list->Save(m_sheetNo, DM()->state().CurrentUserName);
    }, CounterGuard::failure(QStringLiteral("保存失败")))) return;
    accept();
}

bool TF_POS_th::escape()
{
    if (Stack->currentIndex() == ListPage) return false;
    const bool goods = Stack->currentIndex() == GoodsPage;
    Stack->setCurrentIndex(ListPage);
    QLineEdit *box = goods ? Edit1 : Edit2;
    box->setFocus();
    box->selectAll();
    return true;
}

void TF_POS_th::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) {
        QDialog::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_F1: setMode(true); return;
    case Qt::Key_F2: setMode(false); return;
    case Qt::Key_F4: Button1Click(); return;
    case Qt::Key_F5: Button2Click(); return;
    case Qt::Key_Delete: Button3Click(); return;
    case Qt::Key_Escape:
        if (!escape()) reject();
        return;
    default: QDialog::keyPressEvent(e);
    }
}

bool TF_POS_th::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool plain = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    // the form's keys come first, wherever the focus is
    if (plain && (k->key() == Qt::Key_F1 || k->key() == Qt::Key_F2 || k->key() == Qt::Key_F4 || k->key() == Qt::Key_F5
                  || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Delete)) {
        keyPressEvent(k);
        return true;
    }
    if (enter) {
        if (o == Edit1) Edit1Enter();
        else if (o == Edit2) Edit2Enter();
        else if (o == DBGridEh2->view()) chooseGoods(DBGridEh2->currentRow());
        else if (o == DBGridEh3->view()) chooseDocument(DBGridEh3->currentRow());
        else if (o == DBGridEh1) Button1Click();
        return true;
    }
    if ((o == Edit1 || o == Edit2) && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
        if (Stack->currentIndex() == GoodsPage) return ShiftUi::MoveRow(DBGridEh2, k);
        if (Stack->currentIndex() == DocumentPage) return ShiftUi::MoveRow(DBGridEh3, k);
        const int n = m_list->rowCount();
        if (n > 0) DBGridEh1->selectRow(std::clamp(currentLine() + (k->key() == Qt::Key_Down ? 1 : -1), 0, n - 1));
        return true;
    }
    return QDialog::eventFilter(o, e);
}
}
