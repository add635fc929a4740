#include "backoffice/main/p_set_barcode.h"
#include "backoffice/main/p_tm_setreport.h"
#include "backoffice/main/p_tm_sl.h"
#include "backoffice/masterdata/engine/labelgoods.h"
#include "core/admin/sysparams.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/db/exesql.h"
#include "core/db/myadoquery.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/report/labels.h"
#include "core/reportui/labelprint.h"
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_Set_BarCode)

namespace {
const QString kAllClasses = QStringLiteral("所有类型");
QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
}

TF_Set_BarCode::TF_Set_BarCode(QWidget *parent) : TKvForm(parent)
{
    setObjectName(QStringLiteral("F_Set_BarCode"));
    setCaption(QStringLiteral("条码打印"));
    auto *v = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    Button1 = button(this, "Button1", "查询");
    Button2 = button(this, "Button2", "设置数量");
    Button3 = button(this, "Button3", "清除数量");
    Button4 = button(this, "Button4", "打印条码");
    Button7 = button(this, "Button7", "条码设置");
    Button8 = button(this, "Button8", "退出(Esc)");
    for (QPushButton *b : {Button2, Button3, Button4, Button7, Button8}) tools->addWidget(b);
    tools->addStretch();
    v->addLayout(tools);

    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("商品类型："), this));
    AdvEdit2 = new QLineEdit(kAllClasses, this);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setReadOnly(true);
    filter->addWidget(AdvEdit2);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("…"));
    filter->addWidget(SpeedButton1);
    filter->addWidget(new QLabel(QStringLiteral("请输入商品编码或名称："), this));
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    filter->addWidget(AdvEdit1, 1);
    filter->addWidget(Button1);
    CheckBox1 = new QCheckBox(QStringLiteral("只显示有数量的记录"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    filter->addWidget(CheckBox1);
    v->addLayout(filter);

    RzPanel1 = new QFrame(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setFrameShape(QFrame::StyledPanel);
    auto *pv = new QVBoxLayout(RzPanel1);
    RzTreeView1 = new QTreeWidget(RzPanel1);
    RzTreeView1->setObjectName(QStringLiteral("RzTreeView1"));
    RzTreeView1->setHeaderHidden(true);
    pv->addWidget(RzTreeView1);
    auto *ph = new QHBoxLayout;
    Button5 = button(RzPanel1, "Button5", "确定");
    Button6 = button(RzPanel1, "Button6", "取消");
    ph->addStretch();
    ph->addWidget(Button5);
    ph->addWidget(Button6);
    pv->addLayout(ph);
    RzPanel1->hide();
    v->addWidget(RzPanel1);

    DBGridEh1 = new TKvGrid(this);
    DBGridEh1->setColumns({
        {QStringLiteral("P_ID"), QStringLiteral("商品编码"), KvGridColumn::Text, 100},
        {QStringLiteral("P_Name"), QStringLiteral("商品名称"), KvGridColumn::Text, 160},
        {QStringLiteral("NoteName"), QStringLiteral("商品类型"), KvGridColumn::Text, 90},
        {QStringLiteral("P_RetailPrice"), QStringLiteral("零售价"), KvGridColumn::Money, 70},
        {QStringLiteral("P_Member_Price"), QStringLiteral("会员价"), KvGridColumn::Money, 70},
        {QStringLiteral("P_Tm"), QStringLiteral("条码"), KvGridColumn::Text, 110},
        {QStringLiteral("P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 50},
        {QStringLiteral("P_Brand"), QStringLiteral("型号"), KvGridColumn::Text, 80},
        {QStringLiteral("P_Type"), QStringLiteral("规格"), KvGridColumn::Text, 80},
        KvGridColumn(QStringLiteral("TM_SL"), QStringLiteral("打印数量"), KvGridColumn::Integer, 70).withSum(),
        KvGridColumn(QStringLiteral("P_Address"), QStringLiteral("产地"), KvGridColumn::Text, 80).hidden(),
    });
    DBGridEh1->setFrozenColumns(2);
    v->addWidget(DBGridEh1, 1);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->addAction(QStringLiteral("清除当前打印数量"), this, &TF_Set_BarCode::ClearCurrent);
    PopupMenu2->addAction(QStringLiteral("清除所有打印数量"), this, &TF_Set_BarCode::ClearAll);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("设置数量"), this, &TF_Set_BarCode::SetCount);
    PopupMenu1->addAction(QStringLiteral("清除当前打印数量"), this, &TF_Set_BarCode::ClearCurrent);
    PopupMenu1->addAction(QStringLiteral("清除所有打印数量"), this, &TF_Set_BarCode::ClearAll);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("条码打印"), this, &TF_Set_BarCode::PrintLabels);
    PopupMenu1->addAction(QStringLiteral("条码设置"), this, &TF_Set_BarCode::Settings);
    DBGridEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridEh1->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupMenu1->popup(DBGridEh1->view()->viewport()->mapToGlobal(p)); });

    connect(Button1, &QPushButton::clicked, this, &TF_Set_BarCode::Button1Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_Set_BarCode::Button1Click);
    connect(CheckBox1, &QCheckBox::toggled, this, &TF_Set_BarCode::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_Set_BarCode::SetCount);
    connect(Button3, &QPushButton::clicked, this,
            [this] { PopupMenu2->popup(Button3->mapToGlobal(QPoint(0, Button3->height()))); });
    connect(Button4, &QPushButton::clicked, this, &TF_Set_BarCode::PrintLabels);
    connect(Button7, &QPushButton::clicked, this, &TF_Set_BarCode::Settings);
    connect(Button8, &QPushButton::clicked, this, &TF_Set_BarCode::closeForm);
    connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, &TF_Set_BarCode::SetCount);
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_Set_BarCode::ClassPanel);
    connect(Button5, &QPushButton::clicked, this, &TF_Set_BarCode::ChooseClass);
    connect(Button6, &QPushButton::clicked, RzPanel1, &QWidget::hide);
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, &TF_Set_BarCode::ChooseClass);

    try {
        LoadCategoryTree(QStringLiteral("0"), nullptr, CategoryTree::LoadRows(CategoryTree::Table::PartClass), RzTreeView1);
    } catch (const DbError &) {
        // an account set without classes shows an empty tree
    }
    if (RzTreeView1->topLevelItemCount() > 0) RzTreeView1->expandItem(RzTreeView1->topLevelItem(0));
    resize(900, 560);
}

void TF_Set_BarCode::showEvent(QShowEvent *e)
{
    TKvForm::showEvent(e);
    if (!m_layoutRestored) {
        m_layoutRestored = true;
        DBGridEh1->restoreLayout(objectName());
        AdvEdit1->setFocus();
    }
}

void TF_Set_BarCode::FormClose() { DBGridEh1->saveLayout(objectName()); }

void TF_Set_BarCode::Button1Click()
{
    LabelGoods::Filter f;
    f.classCodes = m_classCodes;
    f.text = AdvEdit1->text();
    f.onlyWithCount = CheckBox1->isChecked();
    TMyADOQuery q;
    LabelGoods::Open(q, f);
    DBGridEh1->model()->load(q);
}

void TF_Set_BarCode::reopenAt(const QString &code)
{
    Button1Click();
    DBGridEh1->locate(QStringLiteral("P_ID"), code);
}

void TF_Set_BarCode::SetCount()
{
    const int row = DBGridEh1->currentRow();
    if (DBGridEh1->rowCount() == 0 || row < 0) return;
    TKvGridModel *m = DBGridEh1->model();
    const QString code = m->value(row, QStringLiteral("P_ID")).toString();
    TF_TM_SL d(this);
    d.Label6->setText(code);
    d.Label2->setText(m->value(row, QStringLiteral("P_Name")).toString());
    d.Label4->setText(m->value(row, QStringLiteral("P_Unit")).toString());
    d.Label8->setText(m->value(row, QStringLiteral("P_Type")).toString());
    d.Label10->setText(m->value(row, QStringLiteral("P_Brand")).toString());
    d.AdvEdit1->setText(QString::number(m->value(row, QStringLiteral("TM_SL")).toInt()));
    d.AdvEdit1->selectAll();
    if (Modal::exec(&d) == QDialog::Accepted) reopenAt(code);
}

void TF_Set_BarCode::ClearCurrent()
{
    const int row = DBGridEh1->currentRow();
    if (DBGridEh1->rowCount() == 0 || row < 0) return;
    const QString code = DBGridEh1->model()->value(row, QStringLiteral("P_ID")).toString();
    LabelGoods::SetCount(code, 0);
    reopenAt(code);
}

void TF_Set_BarCode::ClearAll()
{
    if (DBGridEh1->rowCount() == 0) return;
    LabelGoods::ClearAll();
    Button1Click();
}

void TF_Set_BarCode::PrintLabels()
{
    const int rows = DBGridEh1->rowCount();
    if (rows == 0) return;
    const int countColumn = DBGridEh1->model()->columnOf(QStringLiteral("TM_SL"));
    const qint64 sum = DBGridEh1->columnSum(countColumn).raw() / Currency::Scale;
    if (!Msg::question(QStringLiteral("是否要打印条码？共%1个商品，%2个条码。").arg(rows).arg(sum))) return;
    TKvGridModel *m = DBGridEh1->model();
    QList<Labels::Item> items;
    for (int r = 0; r < rows; ++r) {
        const int src = DBGridEh1->sourceRow(r);
        auto field = [&](const char *name) { return m->value(src, QLatin1String(name)).toString(); };
        auto amount = [&](const char *name) {
            return Currency::fromVariant(m->value(src, QLatin1String(name))).format(2);
        };
        QString barcode;
        if (!Labels::barcodeFor(Globals::SysTm_lx, field("P_Tm"), field("P_ID"), &barcode)) continue;
        const int count = m->value(src, QStringLiteral("TM_SL")).toInt();
        if (count <= 0) continue;
        items << Labels::Item{{field("P_ID"), field("P_Name"), barcode, amount("P_RetailPrice"), amount("P_Member_Price"),
                               field("P_Unit"), field("P_Type"), field("P_Brand"), field("P_Address"), field("NoteName")},
                              count};
    }
    QString why;
    const int filled = Labels::fill(items, &why);
    if (filled < 0) {
        Msg::warning(why);
        return;
    }
    LabelPrint::showLabels(filled, this);
}

void TF_Set_BarCode::Settings()
{
    TF_TM_SetReport d(this);
    Modal::exec(&d);
}

void TF_Set_BarCode::ClassPanel()
{
    RzPanel1->setVisible(!RzPanel1->isVisible());
    if (RzPanel1->isVisible()) RzTreeView1->setFocus();
}

void TF_Set_BarCode::ChooseClass()
{
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    if (!node) return;
    const TTree_NodeDate d = nodeData(node);
    if (d.Child_Num == u"00000001" || !node->parent()) {
        AdvEdit2->setText(kAllClasses);
        m_classCodes.clear();
    } else {
        AdvEdit2->setText(d.NoteName);
        m_classCodes = DMx::ClassCodes(GetString(node));
        m_classCodes << d.Child_Num;
    }
    RzPanel1->hide();
    Button1Click();
    AdvEdit1->setFocus();
}
