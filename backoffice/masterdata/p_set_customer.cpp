#include "backoffice/masterdata/p_set_customer.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/goodsclasstree.h"
#include "backoffice/masterdata/p_set_customeradd.h"
#include "backoffice/masterdata/partnerforms.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_Set_Customer)

TF_Set_Customer::TF_Set_Customer(QWidget *parent) : TKvListForm(parent)
{
    setObjectName(QStringLiteral("F_Set_Customer"));
    setCaption(QStringLiteral("客户信息"));
    setShowDisabledText(QStringLiteral("显示禁用客户"));
    setKeyField(QStringLiteral("C_ID"));
    PartnerForms::setUpPartnerList(this, QStringLiteral("客户"));
    SpeedButton6 = PartnerForms::addToolButton(this, "SpeedButton6", QStringLiteral("查询"));
    connect(SpeedButton6, &QPushButton::clicked, this, &TF_Set_Customer::SpeedButton6Click);
    ImportButton = PartnerForms::addToolButton(this, "SpeedButton9", QStringLiteral("导入"));
    connect(ImportButton, &QPushButton::clicked, this, &TF_Set_Customer::ImportClick);
    ImportButton->setEnabled(FunctionRegistry::has(QStringLiteral("TF_InputCustomer")));
    connect(searchBox(), &QLineEdit::textEdited, this, [this] { m_byType = false; });
    grid()->setColumns({{QStringLiteral("C_ID"), QStringLiteral("客户编号"), KvGridColumn::Text, 80},
                        {QStringLiteral("C_Name"), QStringLiteral("客户名称"), KvGridColumn::Text, 150},
                        {QStringLiteral("NoteName"), QStringLiteral("客户类型"), KvGridColumn::Text, 80},
                        {QStringLiteral("C_Linkman"), QStringLiteral("联系人"), KvGridColumn::Text, 70},
                        KvGridColumn(QStringLiteral("xszk"), QStringLiteral("销售折扣"), KvGridColumn::Money, 70).withDecimals(3),
                        {QStringLiteral("C_Tel"), QStringLiteral("联系电话"), KvGridColumn::Text, 100},
                        {QStringLiteral("C_Personnel_Name"), QStringLiteral("业务员"), KvGridColumn::Text, 70},
                        {QStringLiteral("C_Address"), QStringLiteral("联系地址"), KvGridColumn::Text, 150},
                        {QStringLiteral("mrsjbz"), QStringLiteral("默认售价"), KvGridColumn::Text, 80},
                        {QStringLiteral("mr"), QStringLiteral("默认客户"), KvGridColumn::Check, 60},
                        {QStringLiteral("C_Stop"), QStringLiteral("是否禁用"), KvGridColumn::Check, 60},
                        {QStringLiteral("C_BZ"), QStringLiteral("备注"), KvGridColumn::Text, 120}});
    grid()->setFrozenColumns(2);

    // the type tree with its buttons and menu, left of the grid
    auto *left = new QWidget(this);
    auto *lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    RzTreeView1 = new QTreeWidget(left);
    RzTreeView1->setObjectName(QStringLiteral("RzTreeView1"));
    m_types = new GoodsClassTree(RzTreeView1, GoodsClassTree::customerTypes());
    for (auto [name, text, slot] : {std::tuple{"SpeedButton1", "增加", &GoodsClassTree::AddChild},
                                    std::tuple{"SpeedButton2", "修改", &GoodsClassTree::Rename},
                                    std::tuple{"SpeedButton3", "删除", &GoodsClassTree::Delete}}) {
        auto *b = new QPushButton(QString::fromUtf8(text), left);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, m_types, slot);
        buttons->addWidget(b);
    }
    lv->addLayout(buttons);
    lv->addWidget(RzTreeView1, 1);
    QMenu *menu = m_types->createMenu(this);
    RzTreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RzTreeView1, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint &p) {
        // the node under the pointer is chosen before the menu opens
        if (QTreeWidgetItem *it = RzTreeView1->itemAt(p)) RzTreeView1->setCurrentItem(it);
        menu->popup(RzTreeView1->viewport()->mapToGlobal(p));
    });
    connect(RzTreeView1, &QTreeWidget::itemClicked, this, [this] { RzTreeView1Click(); });
    PartnerForms::putBesideGrid(this, left);
    // creating the form loads the tree but lists nothing until a search or a type is chosen
}

void TF_Set_Customer::SpeedButton6Click()
{
    m_byType = false;
    Refresh();
}

void TF_Set_Customer::RzTreeView1Click()
{
    if (!RzTreeView1->currentItem()) return;
    m_byType = true;
    Refresh();
}

void TF_Set_Customer::Refresh()
{
    FormGuard::run(this, [&] {
        const PartnerStore store = PartnerStore::customers();
        if (m_byType)
            PartnerForms::showPartners(grid(), store.Search({}, showDisabled(), PartnerForms::typeCodesOf(RzTreeView1->currentItem())));
        else // the text as typed, blanks included
            PartnerForms::showPartners(grid(), store.Search(searchText().isEmpty() ? QString() : searchBox()->text(), showDisabled()));
    });
}

void TF_Set_Customer::Add()
{
    TF_Set_CustomerAdd d(this);
    PartnerForms::runEditor(this, d, [&d] { return d.savedCode(); });
    m_types->reload(); // types added in the editor's chooser
}

void TF_Set_Customer::Edit()
{
    const auto row = PartnerStore::customers().Find(grid()->currentValue(QStringLiteral("C_ID")).toString());
    if (!row) return;
    TF_Set_CustomerAdd d(this);
    d.LoadRow(*row);
    PartnerForms::runEditor(this, d, [&d] { return d.savedCode(); });
    m_types->reload();
}

void TF_Set_Customer::Delete()
{
    const QString code = grid()->currentValue(QStringLiteral("C_ID")).toString();
    const PartnerStore store = PartnerStore::customers();
    deleteCurrent(QStringLiteral("是否要删除该客户信息吗?"), [&] { store.CheckDeletable(code); }, [&] { store.Delete(code); });
}

void TF_Set_Customer::ImportClick()
{
    QWidget *w = FunctionRegistry::create(QStringLiteral("TF_InputCustomer"), this);
    auto *d = qobject_cast<QDialog *>(w);
    if (!d) {
        delete w;
        return;
    }
    Modal::exec(d);
    delete d;
    Refresh();
}

void TF_Set_Customer::FormClose()
{
    m_types->copyToMainWindow();
    TKvListForm::FormClose();
}
