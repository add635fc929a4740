#include "backoffice/masterdata/p_set_customeradd.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/goodsclasstree.h"
#include "backoffice/masterdata/p_set_personneladd.h"
#include "backoffice/masterdata/partnerforms.h"
#include "backoffice/masterdata/engine/staff.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/functionregistry.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KORVEX_REGISTER_FORM(TF_Set_CustomerAdd)

namespace {
// Enter on the chooser's tree takes the selected type (not the Enter that ends the
// naming of a new type, which reaches the tree from its editor).
class EnterFilter : public QObject {
public:
    EnterFilter(QObject *parent, std::function<void()> onEnter) : QObject(parent), m_onEnter(std::move(onEnter)) {}
protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && !editing(static_cast<QWidget *>(o))) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                m_onEnter();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }
private:
    static bool editing(const QWidget *tree)
    {
        const QWidget *f = QApplication::focusWidget();
        return f && f != tree && tree->isAncestorOf(f);
    }
    std::function<void()> m_onEnter;
};
}

TF_Set_CustomerAdd::TF_Set_CustomerAdd(QWidget *parent) : TPartnerEditor(PartnerStore::customers(), parent)
{
    setFormName(QStringLiteral("F_Set_CustomerAdd"));
    setWindowTitle(QStringLiteral("添加客户"));

    auto *typeRow = new QWidget(body());
    auto *th = new QHBoxLayout(typeRow);
    th->setContentsMargins(0, 0, 0, 0);
    AdvEditBtn1 = lineEdit("AdvEditBtn1", 100);
    TypeButton = new QToolButton(typeRow);
    TypeButton->setObjectName(QStringLiteral("TypeButton"));
    TypeButton->setText(QStringLiteral(">"));
    TypeButton->setFocusPolicy(Qt::StrongFocus);
    th->addWidget(AdvEditBtn1, 1);
    th->addWidget(TypeButton);
    connect(TypeButton, &QToolButton::clicked, this, &TF_Set_CustomerAdd::TypeButtonClick);

    AdvEdit8 = new TDecimalEdit(3, body());
    AdvEdit8->setObjectName(QStringLiteral("AdvEdit8"));
    AdvEdit8->setValue(Currency(1));

    auto *salesRow = new QWidget(body());
    auto *sh = new QHBoxLayout(salesRow);
    sh->setContentsMargins(0, 0, 0, 0);
    AdvComboBox1 = new QComboBox(salesRow);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    SpeedButton1 = new QToolButton(salesRow);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("…"));
    SpeedButton1->setToolTip(QStringLiteral("编辑单位"));
    SpeedButton1->setFocusPolicy(Qt::StrongFocus);
    sh->addWidget(AdvComboBox1, 1);
    sh->addWidget(SpeedButton1);
    connect(SpeedButton1, &QToolButton::clicked, this, &TF_Set_CustomerAdd::SpeedButton1Click);
    AdvComboBox1->addItem(QString());
    FormGuard::run(this, [&] {
        AdvComboBox1->addItems(Staff::ActiveNames());
    });

    AdvComboBox2 = new QComboBox(body());
    AdvComboBox2->setObjectName(QStringLiteral("AdvComboBox2"));
    AdvComboBox2->addItems(PriceLevelNames());

    addField(QStringLiteral("客户编号："), AdvEdit1);
    addField(QStringLiteral("客户名称："), AdvEdit2);
    addField(QStringLiteral("客户类型："), typeRow);
    addField(QStringLiteral("联系人："), AdvEdit3);
    addField(QStringLiteral("联系电话："), AdvEdit4);
    addField(QStringLiteral("销售折扣："), AdvEdit8);
    addField(QStringLiteral("业务员："), salesRow);
    addField(QStringLiteral("默认售价："), AdvComboBox2);
    addField(QStringLiteral("期初建账："), AdvEdit6);
    addField(QStringLiteral("联系地址："), AdvEdit5);
    addField(QStringLiteral("备    注："), AdvEdit7);
    addCheckRow();
    // Enter: the salesman leads to the price level, the price level to the opening
    // balance when it may change (a disabled field is skipped), else to the address.
    // Tab also reaches the two buttons beside their fields; Enter passes them by.
    chainFocus({AdvEdit1, AdvEdit2, AdvEditBtn1, TypeButton, AdvEdit3, AdvEdit4, AdvEdit8, AdvComboBox1, SpeedButton1,
                AdvComboBox2, AdvEdit6, AdvEdit5, AdvEdit7});

    // The type chooser: the type tree, where "增加" adds a type under the selected one.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    auto *pv = new QVBoxLayout(Panel2);
    RzTreeView1 = new QTreeWidget(Panel2);
    RzTreeView1->setObjectName(QStringLiteral("RzTreeView1"));
    RzTreeView1->setHeaderHidden(true);
    RzTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pv->addWidget(RzTreeView1, 1);
    auto *ph = new QHBoxLayout;
    TypeAddButton = new QPushButton(QStringLiteral("增加"), Panel2);
    TypeAddButton->setObjectName(QStringLiteral("Button5"));
    TypeAddButton->setAutoDefault(false);
    ph->addWidget(TypeAddButton);
    auto *ok = new QPushButton(QStringLiteral("确定"), Panel2);
    ok->setObjectName(QStringLiteral("Button3"));
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("取消"), Panel2);
    cancel->setObjectName(QStringLiteral("Button4"));
    cancel->setAutoDefault(false);
    ph->addStretch();
    ph->addWidget(ok);
    ph->addWidget(cancel);
    pv->addLayout(ph);
    connect(ok, &QPushButton::clicked, this, &TF_Set_CustomerAdd::TypePanelOk);
    connect(cancel, &QPushButton::clicked, this, &TF_Set_CustomerAdd::TypePanelCancel);
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, [this] { TypePanelOk(); });
    RzTreeView1->installEventFilter(new EnterFilter(this, [this] { TypePanelOk(); }));
    Panel2->hide();
    m_types = new GoodsClassTree(RzTreeView1, GoodsClassTree::customerTypes());
    connect(TypeAddButton, &QPushButton::clicked, m_types, &GoodsClassTree::AddChild);

    addCheck(AdvEditBtn1, QStringLiteral("客户类型不能为空，请重新输入！"), [this] { return !AdvEditBtn1->text().trimmed().isEmpty(); });
    resize(460, 470);
}

void TF_Set_CustomerAdd::LoadRow(const PartnerRow &row)
{
    TPartnerEditor::LoadRow(row);
    AdvEditBtn1->setText(row.typeName);
    TypeChildNum = row.type;
    AdvEdit8->setValue(row.discount);
    const int s = AdvComboBox1->findText(row.salesman);
    AdvComboBox1->setCurrentIndex(s >= 0 ? s : 0);
    AdvComboBox2->setCurrentIndex(row.priceLevel >= 0 && row.priceLevel < AdvComboBox2->count() ? row.priceLevel : 0);
}

PartnerRecord TF_Set_CustomerAdd::record() const
{
    PartnerRecord r = TPartnerEditor::record();
    r.type = TypeChildNum;
    r.discount = AdvEdit8->value();
    r.salesman = AdvComboBox1->currentText();
    r.priceLevel = AdvComboBox2->currentIndex();
    return r;
}

void TF_Set_CustomerAdd::ClearForNext()
{
    // type, discount, salesman and price level stay for the next customer
    TPartnerEditor::ClearForNext();
}

void TF_Set_CustomerAdd::TypeButtonClick()
{
    const QString text = AdvEditBtn1->text().trimmed();
    QTreeWidgetItem *hit = nullptr;
    if (!text.isEmpty()) {
        const auto found = RzTreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty()) hit = found.first();
    }
    if (hit) {
        RzTreeView1->setCurrentItem(hit);
    } else if (RzTreeView1->topLevelItemCount() > 0) {
        RzTreeView1->expandItem(RzTreeView1->topLevelItem(0));
        RzTreeView1->setCurrentItem(RzTreeView1->topLevelItem(0));
    }
    Panel2->setGeometry(body()->geometry().adjusted(40, 40, -10, -10));
    Panel2->show();
    Panel2->raise();
    RzTreeView1->setFocus();
}

void TF_Set_CustomerAdd::TypePanelOk()
{
    QTreeWidgetItem *item = RzTreeView1->currentItem();
    if (!item || GoodsClassTree::isRoot(item)) {
        // the root stands for every customer: a customer needs a type of its own
        const QTreeWidgetItem *root = RzTreeView1->topLevelItem(0);
        Msg::information(root && root->childCount() > 0 ? QStringLiteral("请选择客户类型！") : QStringLiteral("请先增加客户类型"));
        RzTreeView1->setFocus();
        return;
    }
    AdvEditBtn1->setText(item->text(0));
    TypeChildNum = nodeData(item).Child_Num;
    Panel2->hide();
    AdvEditBtn1->setFocus();
}

void TF_Set_CustomerAdd::TypePanelCancel()
{
    Panel2->hide();
    AdvEditBtn1->setFocus();
}

void TF_Set_CustomerAdd::done(int r)
{
    // types added in the chooser reach the main window's copy of the tree
    m_types->copyToMainWindow();
    TPartnerEditor::done(r);
}

void TF_Set_CustomerAdd::SpeedButton1Click()
{
    TF_Set_PersonnelAdd d(this);
    d.setContinueBoxAvailable(false);
    d.CheckBox3->setChecked(false);
    if (Modal::exec(&d) != QDialog::Accepted) return;
    const QString name = d.AdvEdit2->text().trimmed();
    if (AdvComboBox1->findText(name) < 0) AdvComboBox1->addItem(name);
    AdvComboBox1->setCurrentIndex(AdvComboBox1->findText(name));
}
