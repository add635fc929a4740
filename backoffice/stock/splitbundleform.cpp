#include "backoffice/stock/splitbundleform.h"
#include "backoffice/documents/p_cbj.h"
#include "backoffice/stock/engine/stockviews.h"
#include "backoffice/stock/p_cfsl.h"
#include "core/admin/sysparams.h"
#include "core/base/globals.h"
#include "core/base/msg.h"
#include "core/base/refusal.h"
#include "core/db/myadoquery.h"
#include "core/formkit/formguard.h"
#include "core/formkit/formsettings.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include "core/formkit/waitcursor.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using SplitBundle::Kind;

namespace {
using C = KvGridColumn;
QToolButton *tool(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A picker panel: its grid with "选中" and "取消".
QWidget *pickerPanel(QWidget *parent, const char *name, TKvGrid **grid, QPushButton **pick, QPushButton **cancel)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    *grid = new TKvGrid(panel, QStringLiteral("DBGridEh_%1").arg(QLatin1String(name)));
    (*grid)->setColumns({C(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 90),
                         C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 150),
                         C(QStringLiteral("P_Unit"), QStringLiteral("单位"), C::Text, 40),
                         C(QStringLiteral("P_Type"), QStringLiteral("规格"), C::Text, 70),
                         C(QStringLiteral("P_Brand"), QStringLiteral("型号"), C::Text, 70),
                         C(QStringLiteral("P_RetailPrice"), QStringLiteral("销售价格"), C::Money, 70),
                         C(QStringLiteral("Part_SL"), QStringLiteral("库存数量"), C::Quantity, 70),
                         C(QStringLiteral("Part_CB"), QStringLiteral("Part_CB"), C::Money, 60).hidden(),
                         C(QStringLiteral("P_Costing"), QStringLiteral("P_Costing"), C::Text, 60).hidden()});
    v->addWidget(*grid, 1);
    auto *row = new QHBoxLayout;
    *pick = new QPushButton(QStringLiteral("选中"), panel);
    *cancel = new QPushButton(QStringLiteral("取消"), panel);
    for (QPushButton *b : {*pick, *cancel}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch();
    v->addLayout(row);
    panel->hide();
    return panel;
}
} // namespace

TSplitBundleForm::TSplitBundleForm(Kind kind, QWidget *parent) : TKvForm(parent), m_kind(kind)
{
    const bool s = kind == Kind::Split;
    setObjectName(s ? QStringLiteral("F_KC_Cf") : QStringLiteral("F_KC_Kb"));
    setCaption(s ? QStringLiteral("商品拆分") : QStringLiteral("捆绑商品"));
    auto *v = new QVBoxLayout(this);

    // upper group
    auto *upper = new QGroupBox(s ? QStringLiteral("选择要拆分的商品") : QStringLiteral("选择捆绑成的商品"), this);
    auto *ug = new QGridLayout(upper);
    AdvComboBox1 = new QComboBox(upper);
    AdvComboBox1->setObjectName(QStringLiteral("AdvComboBox1"));
    AdvEdit1 = new QLineEdit(upper);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    const QString hint = QStringLiteral("可以输入商品编号、名称、名称简码、条码查询");
    AdvEdit1->setToolTip(hint);
    SpeedButton1 = tool(upper, "SpeedButton1", QStringLiteral("查找商品"));
    AdvEdit2 = new TDecimalEdit(s ? 3 : 0, upper);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setValue(Currency(1));
    AdvEdit2->setMaximumWidth(120);
    AdvEdit1->setMaximumWidth(240);
    AdvEdit2->setToolTip(s ? QStringLiteral("拆分数量是要用多少商品来拆分") : QStringLiteral("捆绑数量是打算捆绑成多少个商品"));
    ug->addWidget(new QLabel(s ? QStringLiteral("拆分仓库：") : QStringLiteral("存放仓库："), upper), 0, 0);
    ug->addWidget(AdvComboBox1, 0, 1);
    ug->addWidget(new QLabel(QStringLiteral("查找商品："), upper), 0, 2);
    ug->addWidget(AdvEdit1, 0, 3);
    ug->addWidget(SpeedButton1, 0, 4);
    ug->addWidget(new QLabel(s ? QStringLiteral("拆分数量：") : QStringLiteral("捆绑数量："), upper), 0, 5);
    ug->addWidget(AdvEdit2, 0, 6);
    Label_Name = new QLabel(upper);
    Label_Unit = new QLabel(upper);
    Label_Type = new QLabel(upper);
    Label_Stock = new QLabel(upper);
    Label_Price = new QLabel(upper);
    auto *info = new QHBoxLayout;
    const QList<QPair<QString, QLabel *>> labels = {{QStringLiteral("商品名称："), Label_Name},
                                                    {QStringLiteral("单位："), Label_Unit},
                                                    {QStringLiteral("规格型号："), Label_Type},
                                                    {QStringLiteral("库存数量："), Label_Stock},
                                                    {QStringLiteral("销售单价："), Label_Price}};
    for (const auto &l : labels) {
        info->addWidget(new QLabel(l.first, upper));
        info->addWidget(l.second);
        info->addSpacing(12);
    }
    info->addStretch();
    ug->addLayout(info, 1, 0, 1, 7);
    ug->setColumnStretch(7, 1);
    QPushButton *pick1, *cancel1;
    Panel_Pick1 = pickerPanel(upper, "Panel_Pick1", &DBGridEh2, &pick1, &cancel1);
    ug->addWidget(Panel_Pick1, 2, 0, 1, 7);
    v->addWidget(upper);

    // lower group
    auto *lower = new QGroupBox(s ? QStringLiteral("选择拆分成的商品") : QStringLiteral("选择要捆绑的商品"), this);
    auto *lg = new QVBoxLayout(lower);
    auto *lrow = new QHBoxLayout;
    AdvComboBox2 = new QComboBox(lower);
    AdvComboBox2->setObjectName(QStringLiteral("AdvComboBox2"));
    AdvEdit3 = new QLineEdit(lower);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    AdvEdit3->setToolTip(hint);
    AdvEdit3->setMaximumWidth(240);
    SpeedButton5 = tool(lower, "SpeedButton5", QStringLiteral("查找商品"));
    SpeedButton3 = tool(lower, "SpeedButton3", QStringLiteral("修改商品"));
    SpeedButton4 = tool(lower, "SpeedButton4", QStringLiteral("删除商品"));
    lrow->addWidget(new QLabel(s ? QStringLiteral("存放仓库：") : QStringLiteral("捆绑仓库："), lower));
    lrow->addWidget(AdvComboBox2);
    lrow->addWidget(new QLabel(QStringLiteral("查找商品："), lower));
    lrow->addWidget(AdvEdit3);
    for (QToolButton *b : {SpeedButton5, SpeedButton3, SpeedButton4}) lrow->addWidget(b);
    lrow->addStretch();
    lg->addLayout(lrow);
    QPushButton *pick2, *cancel2;
    Panel_Pick2 = pickerPanel(lower, "Panel_Pick2", &DBGridEh3, &pick2, &cancel2);
    lg->addWidget(Panel_Pick2);
    DBGridEh1 = new TKvGrid(lower);
    DBGridEh1->setColumns({C(QStringLiteral("Auto_ID"), QStringLiteral("序号"), C::Integer, 40).hidden(),
                           C(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 90),
                           C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 150),
                           C(QStringLiteral("P_tm"), QStringLiteral("条码"), C::Text, 110),
                           C(QStringLiteral("P_Unit"), QStringLiteral("单位"), C::Text, 40),
                           C(QStringLiteral("P_Type"), QStringLiteral("规格"), C::Text, 70),
                           C(QStringLiteral("P_Brand"), QStringLiteral("型号"), C::Text, 70),
                           C(QStringLiteral("sl"), s ? QStringLiteral("拆分系数") : QStringLiteral("捆绑系数"), C::Quantity, 80),
                           C(QStringLiteral("zsl"), s ? QStringLiteral("拆分总数") : QStringLiteral("所需数量"), C::Quantity, 80).withSum(),
                           C(QStringLiteral("Part_SL"), QStringLiteral("Part_SL"), C::Quantity, 60).hidden()});
    lg->addWidget(DBGridEh1, 1);
    v->addWidget(lower, 1);

    auto *bottom = new QHBoxLayout;
    CheckBox2 = new QCheckBox(s ? QStringLiteral("自动保存拆分关系和拆分系数") : QStringLiteral("自动保存捆绑关系和捆绑系数"), this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    Button1 = new QPushButton(s ? QStringLiteral("拆分(F5)") : QStringLiteral("捆绑(F5)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    bottom->addWidget(CheckBox2);
    bottom->addStretch();
    for (QPushButton *b : {Button1, Button2}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    v->addLayout(bottom);

    AdvComboBox1->addItems(Globals::UserWareList);
    AdvComboBox2->addItems(Globals::UserWareList);
    FormSettings::remember(CheckBox2, true);

    connect(SpeedButton1, &QToolButton::clicked, this, &TSplitBundleForm::SpeedButton1Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TSplitBundleForm::SpeedButton5Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TSplitBundleForm::SpeedButton1Click);
    connect(AdvEdit3, &QLineEdit::returnPressed, this, &TSplitBundleForm::SpeedButton5Click);
    connect(AdvEdit1, &QLineEdit::textEdited, this, [this] { if (Panel_Pick1->isVisible()) search(true); });
    connect(AdvEdit3, &QLineEdit::textEdited, this, [this] { if (Panel_Pick2->isVisible()) search(false); });
    connect(pick1, &QPushButton::clicked, this, &TSplitBundleForm::PickUpper);
    connect(pick2, &QPushButton::clicked, this, &TSplitBundleForm::PickLower);
    connect(cancel1, &QPushButton::clicked, Panel_Pick1, &QWidget::hide);
    connect(cancel2, &QPushButton::clicked, Panel_Pick2, &QWidget::hide);
    connect(DBGridEh2, &TKvGrid::rowDoubleClicked, this, [this](int) { PickUpper(); });
    connect(DBGridEh3, &TKvGrid::rowDoubleClicked, this, [this](int) { PickLower(); });
    connect(SpeedButton3, &QToolButton::clicked, this, &TSplitBundleForm::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TSplitBundleForm::SpeedButton4Click);
    if (s) connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, [this](int) { SpeedButton3Click(); });
    connect(AdvEdit2, &QLineEdit::editingFinished, this, &TSplitBundleForm::QuantityLeft);
    connect(AdvEdit2, &QLineEdit::returnPressed, this, [this] { AdvEdit3->setFocus(); });
    connect(Button1, &QPushButton::clicked, this, &TSplitBundleForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TKvForm::closeForm);
    for (TKvGrid *g : {DBGridEh2, DBGridEh3}) g->view()->installEventFilter(this);

    m_lastQuantity = AdvEdit2->value();
    FormGuard::run(this, [&] {
        m_number = SplitBundle::NextNumber(m_kind, QDate::currentDate(), Globals::CurrentUserName, Globals::CurrentUserId);
        reloadLines();
    });
    QTimer::singleShot(0, AdvEdit1, [this] { AdvEdit1->setFocus(); });
}

void TSplitBundleForm::SpeedButton1Click() { search(true); }
void TSplitBundleForm::SpeedButton5Click() { search(false); }

void TSplitBundleForm::search(bool upper)
{
    QWidget *panel = upper ? Panel_Pick1 : Panel_Pick2;
    TKvGrid *grid = upper ? DBGridEh2 : DBGridEh3;
    QLineEdit *edit = upper ? AdvEdit1 : AdvEdit3;
    QComboBox *ware = upper ? AdvComboBox1 : AdvComboBox2;
    panel->show();
    if (!FormGuard::run(this, [&] {
        TMyADOQuery q;
        SplitBundle::Pick(q, ware->currentText(), edit->text().trimmed());
        grid->model()->load(q);
    })) return;
    if (!edit->hasFocus() && !grid->view()->hasFocus() && grid->rowCount() > 1) return;
    if (grid->rowCount() == 0) {
        edit->setFocus();
    } else if (grid->rowCount() == 1) {
        grid->setCurrentRow(grid->sourceRow(0));
        upper ? PickUpper() : PickLower();
    } else if (!edit->hasFocus() || sender() != edit) {
        grid->setCurrentRow(grid->sourceRow(0));
        grid->view()->setFocus();
    }
}

void TSplitBundleForm::PickUpper()
{
    if (DBGridEh2->rowCount() == 0 || DBGridEh2->currentRow() < 0) return;
    auto val = [this](const char *f) { return DBGridEh2->currentValue(QLatin1String(f)); };
    const Currency stock = val("Part_SL").value<Currency>();
    if (split() && !Globals::SysFkc && stock <= Currency()) {
        Msg::information(QStringLiteral("要拆分商品的库存数量为0或小于0，不能拆分！"));
        DBGridEh2->view()->setFocus();
        return;
    }
    Panel_Pick1->hide();
    m_goods = val("P_ID").toString();
    m_name = val("P_Name").toString();
    m_unit = val("P_Unit").toString();
    m_costing = val("P_Costing").toString();
    m_stock = stock;
    m_cost = val("Part_CB").value<Currency>();
    Label_Name->setText(m_name);
    Label_Unit->setText(m_unit);
    Label_Type->setText(val("P_Brand").toString() + u' ' + val("P_Type").toString());
    Label_Stock->setText(StockViews::PlainText(stock));
    Label_Price->setText(val("P_RetailPrice").value<Currency>().format(2));
    FormGuard::run(this, [&] {
        SplitBundle::LoadRecipe(m_kind, m_goods, m_number, Globals::CurrentUserName);
        reloadLines();
    });
    AdvEdit2->setFocus();
    AdvEdit2->selectAll();
}

bool TSplitBundleForm::askCoefficient(const QString &goods, const QString &name, const QString &spec,
                                      const QString &model, Currency stock, Currency *value)
{
    TF_cfsl d(this);
    d.setGoods(goods, name, spec, model);
    if (!split()) d.setBundleMode(stock);
    if (*value != Currency()) d.setCoefficient(*value);
    if (Modal::exec(&d) != QDialog::Accepted) return false;
    *value = d.coefficient();
    return true;
}

void TSplitBundleForm::PickLower()
{
    if (DBGridEh3->rowCount() == 0 || DBGridEh3->currentRow() < 0) return;
    auto val = [this](const char *f) { return DBGridEh3->currentValue(QLatin1String(f)); };
    const QString goods = val("P_ID").toString();
    if (goods == m_goods) {
        Msg::information(split() ? QStringLiteral("拆分商品与被拆商品不能相同！") : QStringLiteral("要捆绑的商品与捆绑成的商品不能相同！"));
        return;
    }
    const Currency stock = val("Part_SL").value<Currency>();
    Currency coefficient;
    if (!askCoefficient(goods, val("P_Name").toString(), val("P_Brand").toString(), val("P_Type").toString(), stock,
                        &coefficient))
        return;
    FormGuard::run(this, [&] {
        SplitBundle::AddLine(m_number, goods, coefficient,
                             split() ? val("P_RetailPrice").value<Currency>() : val("Part_CB").value<Currency>(),
                             Globals::CurrentUserName);
        reloadLines();
    });
    Panel_Pick2->hide();
    AdvEdit3->setFocus();
    AdvEdit3->selectAll();
}

void TSplitBundleForm::SpeedButton3Click()
{
    if (DBGridEh1->rowCount() == 0 || DBGridEh1->currentRow() < 0) return;
    auto val = [this](const char *f) { return DBGridEh1->currentValue(QLatin1String(f)); };
    Currency coefficient = val("sl").value<Currency>();
    Currency stock;
    if (!FormGuard::run(this, [&] {
        // the component's stock now (a line from a recipe carries none)
        if (!split()) stock = StockViews::StockQuantity(val("P_ID").toString(), AdvComboBox2->currentText());
    })) return;
    if (!askCoefficient(val("P_ID").toString(), val("P_Name").toString(), val("P_Brand").toString(),
                        val("P_Type").toString(), stock, &coefficient))
        return;
    FormGuard::run(this, [&] {
        SplitBundle::SetCoefficient(m_number, val("Auto_ID").toInt(), coefficient);
        reloadLines();
    });
}

void TSplitBundleForm::SpeedButton4Click()
{
    if (DBGridEh1->rowCount() == 0 || DBGridEh1->currentRow() < 0) return;
    if (!Msg::question(QStringLiteral("是否要删除该商品信息?"))) return;
    FormGuard::run(this, [&] {
        SplitBundle::DeleteLine(DBGridEh1->currentValue(QStringLiteral("Auto_ID")).toInt());
        reloadLines();
    });
}

void TSplitBundleForm::QuantityLeft()
{
    const Currency q = AdvEdit2->value();
    if (split() && !Globals::SysFkc && !m_goods.isEmpty() && q > m_stock) {
        Msg::information(QStringLiteral("该商品的库存数量为：") + StockViews::PlainText(m_stock)
                         + QStringLiteral("，拆分数量大于库存数量不能拆分！"));
        AdvEdit2->setValue(m_lastQuantity);
        FormGuard::focusField(AdvEdit2);
        return;
    }
    m_lastQuantity = q;
    if (DBGridEh1->rowCount() > 0) {
        FormGuard::run(this, [&] {
            reloadLines();
        });
    }
}

void TSplitBundleForm::reloadLines()
{
    const int current = DBGridEh1->currentRow() >= 0 ? DBGridEh1->currentValue(QStringLiteral("Auto_ID")).toInt() : 0;
    TMyADOQuery q;
    SplitBundle::OpenLines(q, m_number, AdvEdit2->value());
    DBGridEh1->model()->load(q);
    if (current) DBGridEh1->locate(QStringLiteral("Auto_ID"), current);
}

bool TSplitBundleForm::Button1Click()
{
    auto refuse = [](const QString &text, QWidget *field) {
        Msg::information(text);
        FormGuard::focusField(field);
        return false;
    };
    const bool s = split();
    if (AdvComboBox1->currentText().isEmpty())
        return refuse(s ? QStringLiteral("请选择拆分仓库！") : QStringLiteral("请选择存放仓库！"), AdvComboBox1);
    if (AdvComboBox2->currentText().isEmpty())
        return refuse(s ? QStringLiteral("请选择存放仓库！") : QStringLiteral("请选择捆绑仓库！"), AdvComboBox2);
    if (m_goods.isEmpty())
        return refuse(s ? QStringLiteral("请选择要拆分的商品！") : QStringLiteral("请选择捆绑成的商品！"), AdvEdit1);
    if (DBGridEh1->rowCount() == 0)
        return refuse(s ? QStringLiteral("请选择拆分成的商品！") : QStringLiteral("请选择要捆绑的商品！"), AdvEdit3);
    const Currency qty = AdvEdit2->value();
    if (qty <= Currency()) return refuse(EngineError::text(EngineError::Code::QuantityNotPositive), AdvEdit2);
    SplitBundle::Document d;
    d.kind = m_kind;
    d.number = m_number;
    d.outWarehouse = s ? AdvComboBox1->currentText() : AdvComboBox2->currentText();
    d.inWarehouse = s ? AdvComboBox2->currentText() : AdvComboBox1->currentText();
    d.goods = m_goods;
    d.quantity = qty;
    d.operatorName = Globals::CurrentUserName;
    d.operatorCode = Globals::CurrentUserId;
    d.chainId = Globals::CurrentChainId;
    d.allowNegative = Globals::SysFkc;
    d.saveRecipe = CheckBox2->isChecked();
    bool posted = false;
    FormGuard::run(this, [&] {
        // the totals and the stock test from what stands now
        reloadLines();
        if (!Globals::SysFkc) {
            if (s) {
                const Currency stock = StockViews::StockQuantity(m_goods, d.outWarehouse);
                if (qty > stock)
                    throw Refusal(EngineError::text(EngineError::Code::SplitShortage, StockViews::PlainText(stock)),
                                  AdvEdit2->objectName());
            } else {
                const QString list = SplitBundle::BundleShortage(m_number, d.outWarehouse, qty);
                if (!list.isEmpty()) throw Refusal(EngineError::text(EngineError::Code::BundleShortageList, list));
            }
        }
        // the costs of goods new to the receiving warehouse, asked before posting
        for (const QString &g : SplitBundle::GoodsWithoutStock(d)) {
            TMyADOQuery p;
            p.SQL.Add(QStringLiteral("select P_Name, P_Unit, P_Brand, P_Type from PartBasic where P_ID = :v0"));
            p.setParam(0, g);
            p.OpenQuery();
            const std::optional<Currency> cost =
                TF_Cbj::ask({g, p.Fields(0).AsString(), p.Fields(1).AsString(),
                             p.Fields(2).AsString() + u' ' + p.Fields(3).AsString(), Currency()},
                            this);
            if (!cost) return;
            d.typedCosts.insert(g, *cost);
        }
        WaitCursor wait;
        SplitBundle::post(d);
        posted = true;
    }, {.errorCaption = QStringLiteral("保存失败")});
    if (!posted) return false;
    resetDocument();
    // the form is empty again for the next document: say that this one was posted
    Msg::information(split() ? QStringLiteral("拆分成功！") : QStringLiteral("捆绑成功！"));
    return true;
}

void TSplitBundleForm::resetDocument()
{
    m_goods.clear();
    m_name.clear();
    m_unit.clear();
    m_costing.clear();
    m_stock = m_cost = Currency();
    for (QLabel *l : {Label_Name, Label_Unit, Label_Type, Label_Stock, Label_Price}) l->clear();
    AdvEdit2->setValue(Currency(1));
    m_lastQuantity = Currency(1);
    AdvEdit1->clear();
    AdvEdit3->clear();
    FormGuard::run(this, [&] {
        SplitBundle::DeleteLines(m_number);
        m_number = SplitBundle::NextNumber(m_kind, QDate::currentDate(), Globals::CurrentUserName, Globals::CurrentUserId);
        reloadLines();
    });
    AdvEdit1->setFocus();
}

void TSplitBundleForm::FormKeyDown(QKeyEvent *e)
{
    if ((e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) && e->key() == Qt::Key_F5) {
        Button1Click();
        e->accept();
        return;
    }
    TKvForm::FormKeyDown(e);
}

bool TSplitBundleForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == DBGridEh2->view()) {
                PickUpper();
                return true;
            }
            if (o == DBGridEh3->view()) {
                PickLower();
                return true;
            }
        }
    }
    return TKvForm::eventFilter(o, e);
}

void TSplitBundleForm::FormClose() {}
