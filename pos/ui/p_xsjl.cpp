#include "pos/ui/p_xsjl.h"
#include "core/base/msg.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/kvgridio.h"
#include "core/formkit/p_settitle.h"
#include "core/formkit/waitcursor.h"
#include "pos/engine/pos_dm.h"
#include "pos/ui/formpos.h"
#include "pos/ui/shiftui.h"
#include "pos/ui/uploadrun.h"
#include <QAction>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Pos {
namespace {
KvGridColumn money(const char *field, const char *title) { return KvGridColumn(QLatin1String(field), QString::fromUtf8(title), KvGridColumn::Money, 80).withSum(); }
KvGridColumn text(const char *field, const char *title, int width = 100)
{
    return KvGridColumn(QLatin1String(field), QString::fromUtf8(title), KvGridColumn::Text, width);
}
} // namespace

TF_xsjl::TF_xsjl(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_xsjl"));
    setWindowTitle(QStringLiteral("当班销售记录"));
    resize(960, 600);
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询时间："), this));
    Label1 = new QLabel(this);
    // not "Label1": the sale screen's style sheet sizes its own title by that name
    Label1->setObjectName(QStringLiteral("LabelPeriod"));
    top->addWidget(Label1);
    Button5 = new QPushButton(QStringLiteral("选择查询时间(F3)"), this);
    top->addWidget(Button5);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("商品类型："), this));
    Edit1 = new QLineEdit(QStringLiteral("商品类型"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    top->addWidget(Edit1);
    Button6 = new QPushButton(QStringLiteral(">(F2)"), this);
    top->addWidget(Button6);
    top->addStretch();
    v->addLayout(top);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("单据号/商品/会员："), this));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setToolTip(QStringLiteral("也可以输入其它的相关信息进行查询"));
    search->addWidget(Edit2, 1);
    Button1 = new QPushButton(QStringLiteral("查询(F5)"), this);
    Button2 = new QPushButton(QStringLiteral("导出(F6)"), this);
    Button3 = new QPushButton(QStringLiteral("打印(F7)"), this);
    Button4 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button7 = new QPushButton(QStringLiteral("全部上传(F8)"), this);
    Button7->setObjectName(QStringLiteral("Button7"));
    Button7->setToolTip(QStringLiteral("把本机所有未上传的销售单上传到服务器"));
    Button7->setEnabled(!DM()->online());
    for (QPushButton *b : {Button1, Button2, Button3, Button4, Button5, Button6, Button7}) b->setAutoDefault(false);
    for (QPushButton *b : {Button1, Button2, Button3, Button7, Button4}) search->addWidget(b);
    QWidget::setTabOrder(Button3, Button7);
    QWidget::setTabOrder(Button7, Button4);
    v->addLayout(search);

    // the window of one's own and the class tree, shown on demand above the tabs
    PanelCustom = new QWidget(this);
    auto *pc = new QHBoxLayout(PanelCustom);
    DateTimePicker1 = ShiftUi::DateTimePicker(PanelCustom, QStringLiteral("DateTimePicker1"));
    DateTimePicker2 = ShiftUi::DateTimePicker(PanelCustom, QStringLiteral("DateTimePicker2"));
    pc->addWidget(DateTimePicker1);
    pc->addWidget(new QLabel(QStringLiteral("至"), PanelCustom));
    pc->addWidget(DateTimePicker2);
    auto *customOk = new QPushButton(QStringLiteral("确定"), PanelCustom);
    auto *customNo = new QPushButton(QStringLiteral("取消"), PanelCustom);
    pc->addWidget(customOk);
    pc->addWidget(customNo);
    pc->addStretch();
    PanelCustom->hide();
    v->addWidget(PanelCustom);
    PanelTree = new QWidget(this);
    auto *pt = new QVBoxLayout(PanelTree);
    RzTreeView1 = new TKvClassTree(CategoryTree::Table::PartClass, PanelTree);
    RzTreeView1->setMinimumHeight(160);
    pt->addWidget(RzTreeView1);
    auto *ptb = new QHBoxLayout;
    auto *treeOk = new QPushButton(QStringLiteral("确定"), PanelTree);
    auto *treeNo = new QPushButton(QStringLiteral("取消"), PanelTree);
    ptb->addStretch();
    ptb->addWidget(treeOk);
    ptb->addWidget(treeNo);
    pt->addLayout(ptb);
    PanelTree->hide();
    v->addWidget(PanelTree);

    PageControl1 = new QTabWidget(this);
    DBGridEh1 = new TKvGrid(PageControl1, QStringLiteral("DBGridEh1"));
    DBGridEh1->setColumns({text("id", "单据号", 150), text("Date_Time", "销售日期", 140), text("C_id", "会员编号"),
                           text("C_Name", "会员姓名"), text("W_Name", "仓库名称"), text("Personnel_Name", "经办人"),
                           money("YS_je", "应收金额"), money("SS_je", "实收金额"), money("YH_je", "优惠金额"), money("FK_Xj", "现金"),
                           money("FK_Czk", "储值卡"), money("FK_Xyk", "信用卡"), money("FK_Djq", "代金券"), money("fk_jf", "积分消费"),
                           text("bz", "备注")});
    DBGridEh2 = new TKvGrid(PageControl1, QStringLiteral("DBGridEh2"));
    DBGridEh2->setColumns({text("P_ID", "商品编码"), text("P_Name", "商品名称", 160), text("T_P_Unit", "单位", 50),
                           text("P_Type", "规格"), text("P_Brand", "型号"), text("NoteName", "商品类型"),
                           KvGridColumn(QStringLiteral("xssl"), QStringLiteral("销售数量"), KvGridColumn::Quantity, 80).withSum(),
                           money("xsje", "销售总额")});
    DBGridEh3 = new TKvGrid(PageControl1, QStringLiteral("DBGridEh3"));
    DBGridEh3->setColumns({text("id", "单据号", 150), text("Date_Time", "日期", 140), text("DW_ID", "会员编号"),
                           text("DW_Name", "会员姓名"), text("W_Name", "仓库名称"), text("P_ID", "商品编码"),
                           text("P_Name", "商品名称", 160), text("T_P_Unit", "单位", 50),
                           KvGridColumn(QStringLiteral("dj"), QStringLiteral("原价"), KvGridColumn::Money, 70),
                           KvGridColumn(QStringLiteral("dzl"), QStringLiteral("折扣率"), KvGridColumn::Money, 60),
                           KvGridColumn(QStringLiteral("zhj"), QStringLiteral("售价"), KvGridColumn::Money, 70),
                           KvGridColumn(QStringLiteral("sl"), QStringLiteral("销售数量"), KvGridColumn::Quantity, 80).withSum(),
                           money("zje", "总金额")});
    PageControl1->addTab(DBGridEh1, QStringLiteral("销售单查询"));
    PageControl1->addTab(DBGridEh2, QStringLiteral("销售商品汇总"));
    PageControl1->addTab(DBGridEh3, QStringLiteral("销售商品流水表"));
    v->addWidget(PageControl1, 1);

    // the grids' popups
    for (int tab = 0; tab < 3; ++tab) {
        TKvGrid *g = grid(tab);
        g->setFilterRowVisible(true);
        g->setFooterVisible(true);
        auto *menu = new QMenu(this);
        menu->addAction(QStringLiteral("设置显示列"), this, [this, g] { GridServices::SeTtitle(g, this); });
        menu->addAction(QStringLiteral("导    出"), this, &TF_xsjl::ExportClick);
        menu->addAction(QStringLiteral("打    印"), this, &TF_xsjl::PrintClick);
        if (tab == 0) {
            menu->addAction(QStringLiteral("查看本单明细"), this, &TF_xsjl::DocumentDetailClick);
            N_Upload = menu->addAction(QStringLiteral("上传本条记录"), this, &TF_xsjl::UploadClick);
            N_Upload->setEnabled(!DM()->online());
            N_UploadAll = menu->addAction(QStringLiteral("上传全部未上传记录"), this, &TF_xsjl::UploadAllClick);
            N_UploadAll->setEnabled(!DM()->online());
        } else if (tab == 1) {
            menu->addAction(QStringLiteral("查看该商品明细"), this, &TF_xsjl::GoodsDetailClick);
        }
        g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(g->view(), &QWidget::customContextMenuRequested, this,
                [g, menu](const QPoint &p) { menu->popup(g->view()->viewport()->mapToGlobal(p)); });
    }

    auto *picks = ShiftUi::PickMenu(this, [this](Shift::Pick p) {
        setWindow(Shift::ShiftPick(p, QDateTime::currentDateTime()));
        Button1Click();
    });
    picks->addAction(QStringLiteral("自定义"), this, [this] {
        ShiftUi::SetPicker(DateTimePicker1, m_window.from);
        ShiftUi::SetPicker(DateTimePicker2, m_window.to);
        PanelCustom->show();
        DateTimePicker1->setFocus();
    });
    Button5->setMenu(picks);
    connect(customOk, &QPushButton::clicked, this, &TF_xsjl::CustomOkClick);
    connect(customNo, &QPushButton::clicked, PanelCustom, &QWidget::hide);
    connect(Button6, &QPushButton::clicked, this, [this] {
        PanelTree->show();
        RzTreeView1->setFocus();
    });
    connect(treeOk, &QPushButton::clicked, this, &TF_xsjl::TreeOkClick);
    connect(treeNo, &QPushButton::clicked, PanelTree, &QWidget::hide);
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, &TF_xsjl::TreeOkClick);
    connect(Button1, &QPushButton::clicked, this, &TF_xsjl::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_xsjl::ExportClick);
    connect(Button3, &QPushButton::clicked, this, &TF_xsjl::PrintClick);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button7, &QPushButton::clicked, this, &TF_xsjl::UploadAllClick);
    connect(Edit2, &QLineEdit::returnPressed, this, &TF_xsjl::Button1Click);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TF_xsjl::tabChanged);

    ShiftUi::TabKeys(this, PageControl1);
    LoadFormPos(this);
    PageControl1->setCurrentIndex(0);
    tabChanged();
    const QDateTime now = QDateTime::currentDateTime();
    setWindow({Shift::ShiftStart(now), Shift::DateTimeText(now)});
    Button1Click();
    for (int tab = 0; tab < 3; ++tab) grid(tab)->restoreLayout(objectName());
    Edit2->setFocus();
}

TF_xsjl::~TF_xsjl()
{
    for (int tab = 0; tab < 3; ++tab) grid(tab)->saveLayout(objectName());
}

TKvGrid *TF_xsjl::grid(int tab) const { return tab == 0 ? DBGridEh1 : tab == 1 ? DBGridEh2 : DBGridEh3; }

QString TF_xsjl::printTitle(int tab)
{
    return tab == 0 ? QStringLiteral("销售单据表") : tab == 1 ? QStringLiteral("销售汇总表") : QStringLiteral("销售流水表");
}

void TF_xsjl::keyPressEvent(QKeyEvent *e)
{
    // no button is a default one: Enter on the one that has the focus presses it
    if (ShiftUi::PressFocusedButton(this, e)) return;
    if (ShiftUi::PressKeyButton({{Qt::Key_F2, Button6},
                                 {Qt::Key_F3, Button5},
                                 {Qt::Key_F5, Button1},
                                 {Qt::Key_F6, Button2},
                                 {Qt::Key_F7, Button3},
                                 {Qt::Key_F8, Button7}},
                                e))
        return;
    QDialog::keyPressEvent(e); // Esc closes
}

void TF_xsjl::setWindow(const Shift::Window &w)
{
    m_window = w;
    Label1->setText(w.from + QStringLiteral(" 至 ") + w.to);
}

void TF_xsjl::tabChanged()
{
    // the class filter narrows goods, so only the goods tabs take it
    const bool goods = PageControl1->currentIndex() > 0;
    Edit1->setEnabled(goods);
    Button6->setEnabled(goods);
}

void TF_xsjl::Button1Click()
{
    WaitCursor wait;
    const QString user = DM()->state().CurrentUserName;
    const Shift::RecordFilter f{m_window, Edit2->text(), m_classes};
    ShiftUi::Fill(DBGridEh1, Shift::RecordDocuments(user, f));
    ShiftUi::Fill(DBGridEh2, Shift::RecordSummary(user, f));
    ShiftUi::Fill(DBGridEh3, Shift::RecordLines(user, f));
}

void TF_xsjl::CustomOkClick()
{
    setWindow({ShiftUi::PickerText(DateTimePicker1), ShiftUi::PickerText(DateTimePicker2)});
    PanelCustom->hide();
    Button1Click();
}

void TF_xsjl::TreeOkClick()
{
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    if (!node) return;
    m_classes = CategoryCodes(node);
    Edit1->setText(node->text(0));
    PanelTree->hide();
    Button1Click();
    Edit2->setFocus();
}

void TF_xsjl::ExportClick()
{
    const TKvGrid *g = grid(PageControl1->currentIndex());
    if (g->rowCount() == 0) return;
    GridIO::Export(*g, this);
}

void TF_xsjl::PrintClick()
{
    const int tab = PageControl1->currentIndex();
    if (grid(tab)->rowCount() == 0) return;
    GridIO::PrintPreview(*grid(tab), printTitle(tab), this);
}

void TF_xsjl::DocumentDetailClick()
{
    if (DBGridEh1->rowCount() == 0) return;
    Edit2->setText(DBGridEh1->currentValue(QStringLiteral("id")).toString());
    PageControl1->setCurrentIndex(2);
    Button1Click();
}

void TF_xsjl::GoodsDetailClick()
{
    if (DBGridEh2->rowCount() == 0) return;
    Edit2->setText(DBGridEh2->currentValue(QStringLiteral("P_ID")).toString());
    PageControl1->setCurrentIndex(2);
    Button1Click();
}

void TF_xsjl::UploadClick()
{
    if (DM()->online() || DBGridEh1->rowCount() == 0) return;
    RunUpload(this, DBGridEh1->currentValue(QStringLiteral("id")).toString());
    Button1Click(); // a renumbered receipt shows its new number
}

void TF_xsjl::UploadAllClick()
{
    if (DM()->online()) return;
    RunUpload(this, {});
    Button1Click();
}
}
