#include "backoffice/members/p_tssp.h"
#include "backoffice/members/engine/memberstore.h"
#include "backoffice/members/p_tssp_set.h"
#include "core/db/exesql.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/waitcursor.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

TF_tssp::TF_tssp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_tssp"));
    setWindowTitle(QStringLiteral("特殊商品积分"));
    resize(900, 560);
    auto *v = new QVBoxLayout(this);
    auto *note = new QLabel(QStringLiteral("设置某个商品按消费的数量积分，不再参与按金额积分。"), this);
    note->setObjectName(QStringLiteral("Label1"));
    v->addWidget(note);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("请输入商品编码或名称："), this));
    AdvEdit1 = new QLineEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    h->addWidget(AdvEdit1);
    Button1 = new QPushButton(QStringLiteral("查询"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("设置"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("退出"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    for (QPushButton *b : {Button1, Button2, Button3}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    h->addStretch();
    v->addLayout(h);
    auto *split = new QSplitter(this);
    RzTreeView1 = new QTreeWidget(split);
    RzTreeView1->setObjectName(QStringLiteral("RzTreeView1"));
    RzTreeView1->setHeaderHidden(true);
    LoadCategoryTree(QStringLiteral("0"), nullptr, CategoryTree::LoadRows(CategoryTree::Table::PartClass), RzTreeView1);
    if (RzTreeView1->topLevelItemCount() > 0) RzTreeView1->expandItem(RzTreeView1->topLevelItem(0));
    DBGridEh1 = new TKvGrid(split, QStringLiteral("DBGridEh1"));
    using C = KvGridColumn;
    DBGridEh1->setColumns({C(QStringLiteral("P_ID"), QStringLiteral("商品编码"), C::Text, 90),
                           C(QStringLiteral("P_Name"), QStringLiteral("商品名称"), C::Text, 140),
                           C(QStringLiteral("P_Unit"), QStringLiteral("单位"), C::Text, 40),
                           C(QStringLiteral("cx"), QStringLiteral("商品类型"), C::Text, 80),
                           C(QStringLiteral("P_Tm"), QStringLiteral("条码"), C::Text, 110),
                           C(QStringLiteral("P_RetailPrice"), QStringLiteral("零售价格"), C::Money, 70),
                           C(QStringLiteral("P_MinimumPrice"), QStringLiteral("最低售价"), C::Money, 70),
                           C(QStringLiteral("P_Member_Price"), QStringLiteral("会员售价"), C::Money, 70),
                           C(QStringLiteral("p_jf_zt"), QStringLiteral("启用特殊积分"), C::Check, 80),
                           C(QStringLiteral("p_jf"), QStringLiteral("消费一件积多少分"), C::Integer, 100)});
    split->setStretchFactor(1, 3);
    v->addWidget(split, 1);
    connect(Button1, &QPushButton::clicked, this, &TF_tssp::Button1Click);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_tssp::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF_tssp::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1, &TKvGrid::rowDoubleClicked, this, &TF_tssp::Button2Click);
    connect(RzTreeView1, &QTreeWidget::itemClicked, this, &TF_tssp::RzTreeView1Click);
    load({}, true);
    AdvEdit1->setFocus();
}

void TF_tssp::load(const QStringList &classes, bool withBarcode, const QString &goods)
{
    WaitCursor wait;
    const QString text = AdvEdit1->text();
    DBGridEh1->model()->loadPaged([=](TMyADOQuery &q, const QVariant &after, int limit) {
        Members::Store().OpenGoodsPage(q, text, withBarcode, classes, after, limit);
    }, QStringLiteral("P_ID"));
    if (!goods.isEmpty())
        while (!DBGridEh1->locate(QStringLiteral("P_ID"), goods) && DBGridEh1->model()->canFetchMore())
            DBGridEh1->model()->fetchMore();
}

void TF_tssp::Button1Click()
{
    m_byClass = false;
    load({}, true);
}

void TF_tssp::RzTreeView1Click(QTreeWidgetItem *node)
{
    if (!node) return;
    const QString code = nodeData(node).Child_Num;
    if (code == QLatin1String("00000001")) {
        AdvEdit1->clear();
        m_byClass = false;
        load({}, true);
        return;
    }
    m_byClass = true;
    m_classes = DMx::ClassCodes(QStringLiteral("'") + code + QStringLiteral("'") + GetString(node));
    load(m_classes, false);
}

void TF_tssp::Button2Click()
{
    if (DBGridEh1->currentRow() < 0) return;
    const QString goods = DBGridEh1->currentValue(QStringLiteral("P_ID")).toString();
    TF_tssp_set d(this);
    if (!d.LoadGoods(goods)) return;
    if (Modal::exec(&d) != QDialog::Accepted) return;
    if (m_byClass) load(m_classes, false, goods);
    else load({}, true, goods);
}
