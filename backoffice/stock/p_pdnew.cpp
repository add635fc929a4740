#include "backoffice/stock/p_pdnew.h"
#include "backoffice/stock/stockviewkit.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/formkit/formguard.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/waitcursor.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_PdNew::TF_PdNew(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PdNew"));
    setWindowTitle(QStringLiteral("新增盘点单"));
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    AdvComboBox1 = new QComboBox(this);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvComboBox1->addItems(Globals::UserWareList);
    AdvComboBox1->setCurrentIndex(AdvComboBox1->count() > 0 ? 0 : -1);
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setToolTip(QStringLiteral("可以输入商品编号、名称、名称简码"));
    AdvComboBox2 = new QComboBox(this);
    AdvComboBox2->setObjectName(QStringLiteral("AdvComboBox2"));
    for (const auto &c : StockCount::GoodsClasses()) AdvComboBox2->addItem(c.first, c.second);
    AdvComboBox2->setCurrentIndex(AdvComboBox2->count() > 0 ? 0 : -1);
    CheckBox1 = new QCheckBox(QStringLiteral("库存数量"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(QStringLiteral("库存金额"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    AdvComboBox3 = new QComboBox(this);
    AdvComboBox3->setObjectName(QStringLiteral("AdvComboBox3"));
    AdvComboBox3->addItems(StockCount::Operators);
    AdvComboBox4 = new QComboBox(this);
    AdvComboBox4->setObjectName(QStringLiteral("AdvComboBox4"));
    AdvComboBox4->addItems(StockCount::Operators);
    AdvEdit2 = new TMoneyEdit(this);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setValue(Currency());
    AdvEdit3 = new TMoneyEdit(this);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    AdvEdit3->setValue(Currency());
    for (QWidget *w : {static_cast<QWidget *>(AdvComboBox3), static_cast<QWidget *>(AdvEdit2)}) w->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(AdvComboBox4), static_cast<QWidget *>(AdvEdit3)}) w->setEnabled(false);
    connect(CheckBox1, &QCheckBox::toggled, AdvComboBox3, &QWidget::setEnabled);
    connect(CheckBox1, &QCheckBox::toggled, AdvEdit2, &QWidget::setEnabled);
    connect(CheckBox2, &QCheckBox::toggled, AdvComboBox4, &QWidget::setEnabled);
    connect(CheckBox2, &QCheckBox::toggled, AdvEdit3, &QWidget::setEnabled);
    g->addWidget(new QLabel(QStringLiteral("仓库名称："), this), 0, 0);
    g->addWidget(AdvComboBox1, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("商品编号："), this), 1, 0);
    g->addWidget(AdvEdit1, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("商品类型："), this), 2, 0);
    g->addWidget(AdvComboBox2, 2, 1, 1, 2);
    g->addWidget(CheckBox1, 3, 0);
    g->addWidget(AdvComboBox3, 3, 1);
    g->addWidget(AdvEdit2, 3, 2);
    g->addWidget(CheckBox2, 4, 0);
    g->addWidget(AdvComboBox4, 4, 1);
    g->addWidget(AdvEdit3, 4, 2);
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    QList<QPushButton *> b;
    v->addLayout(StockViewKit::buttonRow(this, {{"Button1", "确定"}, {"Button2", "取消"}}, b));
    Button1 = b[0];
    Button2 = b[1];
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TF_PdNew::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    AdvComboBox1->installEventFilter(this);
    AdvEdit1->installEventFilter(this);
    AdvComboBox1->setFocus();
}

void TF_PdNew::Button1Click()
{
    if (AdvComboBox1->currentIndex() < 0 || AdvComboBox1->currentText().isEmpty()) {
        Msg::information(QStringLiteral("请先选择盘点仓库！"));
        AdvComboBox1->setFocus();
        return;
    }
    StockCount::Filter f;
    f.text = AdvEdit1->text();
    f.className = AdvComboBox2->currentText();
    f.classCode = AdvComboBox2->currentData().toString();
    f.byQuantity = CheckBox1->isChecked();
    f.quantityOp = AdvComboBox3->currentText();
    f.quantity = AdvEdit2->value();
    f.byCost = CheckBox2->isChecked();
    f.costOp = AdvComboBox4->currentText();
    f.cost = AdvEdit3->value();
    Sheet.warehouse = AdvComboBox1->currentText();
    Sheet.date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    Sheet.number = StockCount::NewNumber();
    Sheet.scope = StockCount::ScopeText(f);
    Sheet.operatorName = Globals::CurrentUserName;
    Sheet.chainId = Globals::CurrentChainId.isNull() ? QStringLiteral("") : Globals::CurrentChainId;
    if (!FormGuard::run(this, [&] {
        WaitCursor wait;
        StockCount::PreFill(Sheet, f);
    }, {.errorCaption = QStringLiteral("保存失败"), .refusalCaption = QStringLiteral("保存失败"), .refusalIcon = Msg::Icon::Error})) return;
    accept();
}

bool TF_PdNew::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == AdvComboBox1) {
                AdvEdit1->setFocus();
                return true;
            }
            if (o == AdvEdit1) {
                if (CheckBox2->isChecked()) AdvEdit3->setFocus();
                else Button1->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(o, e);
}
