#include "backoffice/stock/p_kcpd.h"
#include "core/lines/docline.h"
#include "backoffice/documents/engine/settlement.h"
#include "core/formkit/doclinesgrid.h"
#include "backoffice/documents/p_selectsp1.h"
#include "backoffice/stock/p_kcpd_in.h"
#include "backoffice/stock/p_kcpd_kpdd.h"
#include "backoffice/stock/p_openpd.h"
#include "backoffice/stock/p_pdnew.h"
#include "backoffice/stock/stockviewkit.h"
#include "core/admin/rights.h"
#include "core/base/engineerror.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/formkit/formguard.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/queryform.h"
#include "core/formkit/waitcursor.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_KcPd)

namespace {
const QString kAllWares = QStringLiteral("所有仓库");
const QString kAllUsers = QStringLiteral("所有操作员");

// The cells that take a typed count: red on light yellow.
class CountedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        o->backgroundBrush = QColor(0xFF, 0xFF, 0xE1);
        o->palette.setColor(QPalette::Text, Qt::red);
        o->palette.setColor(QPalette::HighlightedText, Qt::red);
    }
};

QList<KvGridColumn> lineColumns(bool history)
{
    using C = KvGridColumn;
    QList<C> c;
    if (history)
        c << C(QStringLiteral("pd_id"), QStringLiteral("盘点单号"), C::Text, 130)
          << C(QStringLiteral("Date_Time"), QStringLiteral("盘点日期"), C::Text, 80)
          << C(QStringLiteral("W_Name"), QStringLiteral("盘点仓库"), C::Text, 80);
    c << C(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 90)
      << C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 140)
      << C(QStringLiteral("T_P_Unit"), QStringLiteral("单位"), C::Text, 40);
    if (!history) c << C(QStringLiteral("P_Type"), QStringLiteral("规格"), C::Text, 70);
    c << C(QStringLiteral("P_Brand"), QStringLiteral("型号"), C::Text, 70);
    if (!history)
        c << C(QStringLiteral("P_A_Unit"), QStringLiteral("辅助单位"), C::Text, 50).hidden()
          << C(QStringLiteral("Unit_Connec_BZ"), QStringLiteral("单位关系"), C::Text, 70).hidden();
    c << C(QStringLiteral("Part_SL"), QStringLiteral("库存数量"), C::Quantity, 70).withSum()
      << C(QStringLiteral("Part_CB"), QStringLiteral("单价"), C::Money, 70)
      << C(QStringLiteral("Part_zje"), QStringLiteral("库存总额"), C::Money, 80).withSum()
      << C(QStringLiteral("PD_SL"), QStringLiteral("盘点数量"), C::Quantity, 70).withSum().withEditable(!history)
      << C(QStringLiteral("yk_sl"), QStringLiteral("盈亏数量"), C::Quantity, 70).withSum()
      << C(QStringLiteral("yk_je"), QStringLiteral("盈亏金额"), C::Money, 80).withSum();
    if (history) c << C(QStringLiteral("U_Name"), QStringLiteral("操作员"), C::Text, 60);
    c << C(QStringLiteral("id"), QStringLiteral("id"), C::Integer, 30).hidden();
    return c;
}

// A read of count lines as the lines grid keeps them: keyed by id, with the stock,
// counted and difference values beside each line.
DocLinesModel::Read countLine(const DMx::KeptRead &read)
{
    return {read, QStringLiteral("id"),
            {QStringLiteral("id"), QStringLiteral("Unit_Connec_BZ"), QStringLiteral("Part_SL"), QStringLiteral("Part_CB"),
             QStringLiteral("Part_zje"), QStringLiteral("PD_SL"), QStringLiteral("yk_sl"), QStringLiteral("yk_je")}};
}

QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setMinimumWidth(110);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}
} // namespace

TF_KcPd::TF_KcPd(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_KcPd"));
    setCaption(QStringLiteral("库存盘点"));
    resize(980, 600);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(PageControl1);

    // ---- page 商品盘点
    auto *page1 = new QWidget;
    page1->setObjectName(QStringLiteral("TabSheet1"));
    auto *v1 = new QVBoxLayout(page1);
    auto *tools = StockViewKit::toolRow(this, {{"SpeedButton1", "新建(F2)", [this] {
                                                    auto *b = findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
                                                    NewMenu->popup(b->mapToGlobal(QPoint(0, b->height())));
                                                }},
                                               {"SpeedButton2", "打开(F3)", [this] { OpenClick(); }},
                                               {"SpeedButton3", "导入商品(F4)", [this] { ImportClick(); }},
                                               {"SpeedButton4", "添加商品(F5)", [this] { AddGoodsClick(); }},
                                               {"SpeedButton5", "保存(F6)", [this] { SaveClick(); }},
                                               {"SpeedButton6", "修正库存(F7)", [this] { PostClick(); }},
                                               {"SpeedButton7", "作废(F8)", [this] { VoidClick(); }},
                                               {"SpeedButton8", "打印(F9)", [this] { PrintClick(); }},
                                               {"SpeedButton9", "导出", [this] { ExportClick(); }},
                                               {"SpeedButton10", "退出(Esc)", [this] { closeForm(); }}});
    v1->addLayout(tools);
    NewMenu = new QMenu(this);
    NewMenu->setObjectName(QStringLiteral("PopupMenu2"));
    QAction *empty = NewMenu->addAction(QStringLiteral("空盘点单"));
    empty->setObjectName(QStringLiteral("N_Empty"));
    connect(empty, &QAction::triggered, this, &TF_KcPd::NewEmptyClick);
    QAction *filled = NewMenu->addAction(QStringLiteral("带商品盘点单"));
    filled->setObjectName(QStringLiteral("N_Filled"));
    connect(filled, &QAction::triggered, this, &TF_KcPd::NewFilledClick);

    auto *head = new QGridLayout;
    Label2 = valueLabel(this, "Label2");
    Label4 = valueLabel(this, "Label4");
    Label6 = valueLabel(this, "Label6");
    Label6->setMinimumWidth(150);
    AdvComboBox2 = new QComboBox(this);
    AdvComboBox2->setObjectName(QStringLiteral("AdvComboBox2"));
    AdvComboBox2->addItems(Settlement::ActiveStaff());
    AdvComboBox2->setCurrentIndex(-1);
    AdvComboBox2->setMinimumWidth(110);
    AdvEdit12 = new QLineEdit(this);
    AdvEdit12->setObjectName(QStringLiteral("AdvEdit12"));
    AdvEdit12->setMaxLength(250);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setMaxLength(250);
    head->addWidget(new QLabel(QStringLiteral("盘点仓库："), this), 0, 0);
    head->addWidget(Label2, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("盘点日期："), this), 0, 2);
    head->addWidget(Label4, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("盘点单号："), this), 0, 4);
    head->addWidget(Label6, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("经办人："), this), 0, 6);
    head->addWidget(AdvComboBox2, 0, 7);
    head->addWidget(new QLabel(QStringLiteral("盘点范围："), this), 1, 0);
    head->addWidget(AdvEdit12, 1, 1, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("盘点说明："), this), 1, 4);
    head->addWidget(AdvEdit1, 1, 5, 1, 3);
    head->setColumnStretch(5, 1);
    v1->addLayout(head);

    auto *entry = new QHBoxLayout;
    AdvEdit2 = new QLineEdit(this);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setMinimumWidth(150);
    AdvEdit3 = new TDecimalEdit(3, this);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    AdvEdit3->setValue(Currency());
    AdvEdit3->setMinimumWidth(90);
    RadioButton1 = new QRadioButton(QStringLiteral("覆盖"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("累加"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    entry->addWidget(new QLabel(QStringLiteral("条码："), this));
    entry->addWidget(AdvEdit2);
    entry->addWidget(new QLabel(QStringLiteral("数量："), this));
    entry->addWidget(AdvEdit3);
    entry->addSpacing(20);
    entry->addWidget(new QLabel(QStringLiteral("盘点商品重复时，盘点数量"), this));
    entry->addWidget(RadioButton1);
    entry->addWidget(RadioButton2);
    entry->addStretch();
    v1->addLayout(entry);

    // the sheet's lines: only 盘点数量 takes typing, written to its line at once
    DocLinesGrid::Setup lines;
    lines.columns = lineColumns(false);
    lines.rule = [](DocLines::Line &, const QString &field, const QVariant &) {
        return DocLinesGrid::Edit{field == QLatin1String("PD_SL"), {}};
    };
    lines.write = [](const DocLines::Line &line, const QString &, const QVariant &typed) {
        StockCount::SetCounted(line.autoId, Currency::fromVariant(typed));
    };
    lines.lineRead = [](int id) { return countLine(StockCount::LineRead(id)); };
    lines.remove = [this] { DeleteGoodsClick(); };
    lines.layout = objectName();
    m_lines = new DocLinesGrid(lines, this);
    DBGridEh1 = m_lines->grid();
    const int counted = DBGridEh1->model()->columnOf(QStringLiteral("PD_SL"));
    DBGridEh1->view()->setItemDelegateForColumn(counted, new CountedCellDelegate(DBGridEh1));
    v1->addWidget(DBGridEh1, 1);
    PopupMenu1 = StockViewKit::gridMenu(this, DBGridEh1,
                                        {{"N2", "新建", [this] { NewEmptyClick(); }},
                                         {"N3", "打开", [this] { OpenClick(); }},
                                         {"N4", "保存", [this] { SaveClick(); }},
                                         {"N5", "作废", [this] { VoidClick(); }},
                                         {"N6", "添加商品", [this] { AddGoodsClick(); }},
                                         {"N7", "删除商品", [this] { DeleteGoodsClick(); }},
                                         {"N8", "修正库存", [this] { PostClick(); }},
                                         {"N9", "打印", [this] { PrintClick(); }}});
    // "设置显示列" comes first in this menu
    if (QAction *cols = PopupMenu1->findChild<QAction *>(QStringLiteral("N_Columns"))) {
        PopupMenu1->removeAction(cols);
        PopupMenu1->insertAction(PopupMenu1->actions().value(0), cols);
    }
    PageControl1->addTab(page1, QStringLiteral("商品盘点"));

    // ---- page 历史盘点单
    auto *page2 = new QWidget;
    page2->setObjectName(QStringLiteral("TabSheet2"));
    auto *v2 = new QVBoxLayout(page2);
    v2->addLayout(StockViewKit::toolRow(this, {{"SpeedButton11", "导出(F2)", [this] { ExportClick(); }},
                                               {"SpeedButton12", "打印(F3)", [this] { PrintClick(); }},
                                               {"SpeedButton13", "退出(Esc)", [this] { closeForm(); }}}));
    auto *filters = new QHBoxLayout;
    DateTimePicker1 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateTimePicker2 = new QDateEdit(QDate::currentDate(), this);
    DateTimePicker2->setObjectName(QStringLiteral("DateTimePicker2"));
    DateTimePicker2->setCalendarPopup(true);
    DateTimePicker2->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    AdvComboBox3 = new QComboBox(this);
    AdvComboBox3->setObjectName(QStringLiteral("AdvComboBox3"));
    AdvComboBox3->addItem(kAllWares);
    AdvComboBox3->addItems(Globals::UserWareList);
    AdvComboBox4 = new QComboBox(this);
    AdvComboBox4->setObjectName(QStringLiteral("AdvComboBox4"));
    AdvComboBox4->addItem(kAllUsers);
    AdvComboBox4->addItems(StockCount::OperatorNames());
    BitBtn1 = new QPushButton(QStringLiteral("查询"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    filters->addWidget(new QLabel(QStringLiteral("盘点日期："), this));
    filters->addWidget(DateTimePicker1);
    filters->addWidget(new QLabel(QStringLiteral("至"), this));
    filters->addWidget(DateTimePicker2);
    filters->addWidget(QuickPicks::button(this, DateTimePicker1, DateTimePicker2, QuickPicks::Days, [this] { HistoryClick(); }));
    filters->addWidget(new QLabel(QStringLiteral("盘点仓库："), this));
    filters->addWidget(AdvComboBox3);
    filters->addWidget(new QLabel(QStringLiteral("操作员："), this));
    filters->addWidget(AdvComboBox4);
    filters->addWidget(BitBtn1);
    filters->addStretch();
    v2->addLayout(filters);
    DBGridEh2 = new TKvGrid(this, QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns(lineColumns(true));
    v2->addWidget(DBGridEh2, 1);
    StockViewKit::gridMenu(this, DBGridEh2, {{"N11", "导出", [this] { ExportClick(); }}, {"N12", "打印", [this] { PrintClick(); }}});
    PageControl1->addTab(page2, QStringLiteral("历史盘点单"));
    connect(BitBtn1, &QPushButton::clicked, this, &TF_KcPd::HistoryClick);
    connect(AdvComboBox3, &QComboBox::currentIndexChanged, this, &TF_KcPd::HistoryClick);
    connect(AdvComboBox4, &QComboBox::currentIndexChanged, this, &TF_KcPd::HistoryClick);

    connect(AdvEdit2, &QLineEdit::returnPressed, this, &TF_KcPd::AdvEdit2KeyPress);
    connect(AdvEdit3, &QLineEdit::returnPressed, this, &TF_KcPd::AdvEdit3KeyPress);

    DBGridEh2->restoreLayout(objectName());
    // what this operator left unsaved last time
    StockCount::DropOperatorUnsaved(Globals::CurrentUserName);
    PageControl1->setCurrentIndex(0);
}

StockCount::Sheet TF_KcPd::sheet() const
{
    StockCount::Sheet s;
    s.warehouse = Label2->text();
    s.date = Label4->text();
    s.number = Label6->text();
    s.scope = AdvEdit12->text();
    s.note = AdvEdit1->text();
    s.handler = AdvComboBox2->currentIndex() < 0 ? QString() : AdvComboBox2->currentText();
    s.operatorName = Globals::CurrentUserName;
    s.chainId = Globals::CurrentChainId.isNull() ? QStringLiteral("") : Globals::CurrentChainId;
    return s;
}

void TF_KcPd::setHeader(const QString &warehouse, const QString &date, const QString &number, const QString &scope)
{
    Label2->setText(warehouse);
    Label4->setText(date);
    Label6->setText(number);
    AdvEdit12->setText(scope);
}

void TF_KcPd::clearHeader()
{
    setHeader({}, {}, {}, {});
    AdvEdit1->clear();
    m_lines->clear();
}

bool TF_KcPd::hasLines() const { return m_lines->rowCount() > 0; }

bool TF_KcPd::historyPage() const { return PageControl1->currentIndex() == 1; }

StockCount::Merge TF_KcPd::merge() const
{
    return RadioButton2->isChecked() ? StockCount::Merge::Add : StockCount::Merge::Overwrite;
}

bool TF_KcPd::sheetOpen()
{
    if (Label2->text().isEmpty()) {
        Msg::information(QStringLiteral("盘点仓库不能为空，请先新建盘点单！"));
        return false;
    }
    if (Label6->text().isEmpty()) {
        Msg::information(QStringLiteral("请先新建盘点单！"));
        return false;
    }
    return true;
}

bool TF_KcPd::readyToSave()
{
    if (!sheetOpen()) return false;
    if (AdvComboBox2->currentIndex() < 0 || AdvComboBox2->currentText().isEmpty()) {
        Msg::information(QStringLiteral("请选择经办人！"));
        AdvComboBox2->setFocus();
        return false;
    }
    if (!hasLines()) {
        Msg::information(QStringLiteral("请选择要盘点的商品信息！"));
        return false;
    }
    return true;
}

void TF_KcPd::OpenPDD()
{
    m_lines->load(countLine(StockCount::LinesRead(Label2->text(), Label6->text())));
}

void TF_KcPd::NewEmptyClick()
{
    if (hasLines() && !Msg::question(QStringLiteral("有商品正在盘点是否要生成新的盘点单吗？"))) return;
    TF_kcpd_kpdd d(this);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    setHeader(d.AdvComboBox1->currentText(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
              StockCount::NewNumber(), StockCount::AllTypesText);
    AdvEdit1->clear();
    OpenPDD();
    AdvEdit2->setFocus();
}

void TF_KcPd::NewFilledClick()
{
    TF_PdNew d(this);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    setHeader(d.Sheet.warehouse, d.Sheet.date, d.Sheet.number, d.Sheet.scope);
    AdvEdit1->clear();
    OpenPDD();
    DBGridEh1->view()->setFocus(); // the grid takes the keys, not its frame
}

void TF_KcPd::OpenClick()
{
    TF_OpenPD d(this);
    d.Query();
    if (Modal::exec(&d) != QDialog::Accepted) return;
    setHeader(d.Warehouse, d.Date, d.Number, AdvEdit12->text());
    AdvComboBox2->setCurrentIndex(AdvComboBox2->findText(d.Handler));
    OpenPDD();
}

void TF_KcPd::ImportClick()
{
    TF_KcPd_in d(sheet(), this);
    Modal::exec(&d);
    if (!d.Imported) return;
    if (d.Sheet.number != Label6->text()) setHeader(d.Sheet.warehouse, d.Sheet.date, d.Sheet.number, d.Sheet.scope);
    OpenPDD();
}

void TF_KcPd::AddGoodsClick()
{
    if (!sheetOpen()) return;
    TF_SelectSP1 picker(this);
    picker.setWindowTitle(QStringLiteral("选择商品 当前仓库(") + Label2->text() + QStringLiteral(")"));
    picker.SheetId = Label6->text();
    picker.WareName = Label2->text();
    picker.Tag = int(DocLines::StockKind::Count);
    picker.PageControl2->setTabVisible(1, false);
    picker.PageControl1->setTabVisible(1, false);
    picker.SpeedButton6Click();
    if (Modal::exec(&picker) != QDialog::Accepted) return;
    FormGuard::run(this, [&] {
        StockCount::TakePicked(sheet(), merge());
    }, {.errorCaption = QStringLiteral("保存失败")});
    OpenPDD();
}

void TF_KcPd::AdvEdit2KeyPress()
{
    const QString code = AdvEdit2->text().trimmed();
    if (code.isEmpty() || !sheetOpen()) return;
    const auto hit = StockCount::FindByBarcode(Label2->text(), code);
    if (!hit) {
        Msg::information(QStringLiteral("商品不存在，请重新输入！"));
        FormGuard::focusField(AdvEdit2);
        return;
    }
    AdvEdit3->setValue(hit->quantity);
    AdvEdit3->setFocus();
    AdvEdit3->selectAll();
}

void TF_KcPd::AdvEdit3KeyPress()
{
    if (!sheetOpen()) return;
    const auto hit = StockCount::FindByBarcode(Label2->text(), AdvEdit2->text().trimmed());
    if (!hit) {
        Msg::information(QStringLiteral("商品不存在，请重新输入！"));
        AdvEdit2->clear();
        AdvEdit2->setFocus();
        return;
    }
    int id = 0;
    if (!FormGuard::run(this, [&] {
        id = StockCount::Count(sheet(), hit->goods, AdvEdit3->value(), merge());
    })) {
        // the count typed again
        FormGuard::focusField(AdvEdit3);
        return;
    }
    m_lines->load(countLine(StockCount::LinesRead(Label2->text(), Label6->text())), id);
    AdvEdit2->clear();
    AdvEdit3->setValue(Currency());
    AdvEdit2->setFocus();
}

void TF_KcPd::DeleteGoodsClick()
{
    if (!hasLines() || DBGridEh1->currentRow() < 0) return;
    if (!Msg::question(QStringLiteral("是否要删除该商品信息?"))) return;
    const int row = m_lines->currentRow();
    StockCount::DeleteLine(m_lines->currentKey());
    OpenPDD();
    if (m_lines->rowCount() > 0) DBGridEh1->setCurrentRow(qMin(row, m_lines->rowCount() - 1));
}

void TF_KcPd::SaveClick()
{
    if (!readyToSave()) return;
    StockCount::Save(sheet());
    clearHeader();
}

void TF_KcPd::VoidClick()
{
    StockCount::Void(sheet());
    clearHeader();
}

void TF_KcPd::PostClick()
{
    if (!Rights::Check(Rights::Kc, 5, this)) return;
    if (!readyToSave()) return;
    if (!Msg::question(QStringLiteral("是否确认要修正库存?\r建议修正库存前先备份数据库！\r"
                                      "修正库存后系统会自动产生报损报溢单，可以到报损报溢查询中查看。")))
        return;
    if (!FormGuard::run(this, [&] {
        WaitCursor wait;
        StockCount::Post(sheet());
    }, {.errorCaption = QStringLiteral("保存失败"), .refusalCaption = QStringLiteral("保存失败"), .refusalIcon = Msg::Icon::Error})) return;
    Msg::information(QStringLiteral("修正库存完成！"));
    clearHeader();
}

void TF_KcPd::PrintClick()
{
    TKvGrid *g = historyPage() ? DBGridEh2 : DBGridEh1;
    if (g->rowCount() == 0) return;
    GridIO::PrintPreview(*g, {historyPage() ? QStringLiteral("历史盘点查询") : QStringLiteral("库存盘点单"), {}, false}, this);
}

void TF_KcPd::ExportClick()
{
    TKvGrid *g = historyPage() ? DBGridEh2 : DBGridEh1;
    if (g->rowCount() == 0) return;
    GridIO::Export(*g, this);
}

void TF_KcPd::HistoryClick()
{
    StockCount::ListFilter f;
    f.from = DateTimePicker1->date();
    f.to = DateTimePicker2->date();
    f.warehouse = AdvComboBox3->currentIndex() <= 0 ? QStringLiteral("") : AdvComboBox3->currentText();
    f.operatorName = AdvComboBox4->currentIndex() <= 0 ? QStringLiteral("") : AdvComboBox4->currentText();
    f.chainId = Globals::CurrentChainId;
    TMyADOQuery q;
    StockCount::History(q, f);
    DBGridEh2->model()->load(q);
}

void TF_KcPd::FormKeyDown(QKeyEvent *e)
{
    if (historyPage()) {
        switch (e->key()) {
        case Qt::Key_F2: ExportClick(); break;
        case Qt::Key_F3: PrintClick(); break;
        default: TKvForm::FormKeyDown(e); return;
        }
        e->accept();
        return;
    }
    switch (e->key()) {
    case Qt::Key_F2: {
        auto *b = findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
        NewMenu->popup(b->mapToGlobal(QPoint(0, b->height())));
        NewMenu->setActiveAction(NewMenu->actions().value(0));
        break;
    }
    case Qt::Key_F3: OpenClick(); break;
    case Qt::Key_F4: ImportClick(); break;
    case Qt::Key_F5: AddGoodsClick(); break;
    case Qt::Key_F6: SaveClick(); break;
    case Qt::Key_F7: PostClick(); break;
    case Qt::Key_F8: VoidClick(); break;
    case Qt::Key_F9: PrintClick(); break;
    default: TKvForm::FormKeyDown(e); return;
    }
    e->accept();
}

bool TF_KcPd::FormCloseQuery()
{
    if (!hasLines()) return true;
    const int a = Msg::questionWithCancel(QStringLiteral("有商品正在盘点是否保存数据?"));
    if (a == Msg::Cancel) return false;
    if (a == Msg::Yes) {
        if (!readyToSave()) return false;
        StockCount::SaveOnClose(sheet());
        return true;
    }
    StockCount::DropUnsaved(sheet());
    return true;
}

void TF_KcPd::FormClose()
{
    m_lines->saveLayout();
    DBGridEh2->saveLayout(objectName());
}
