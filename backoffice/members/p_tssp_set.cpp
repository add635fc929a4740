#include "backoffice/members/p_tssp_set.h"
#include "core/formkit/formguard.h"
#include "backoffice/members/engine/memberstore.h"
#include "backoffice/members/inforows.h"
#include "core/base/msg.h"
#include "core/db/myadoquery.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/saveexitrow.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_tssp_set::TF_tssp_set(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_tssp_set"));
    setWindowTitle(QStringLiteral("特殊积分设置"));
    auto *v = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    const QList<QLabel *> info = addInfoRows(f, this, {"商品编号：", "商品名称：", "零 售 价：", "会 员 价："});
    Label5 = info[0];
    Label6 = info[1];
    Label7 = info[2];
    Label8 = info[3];
    v->addLayout(f);
    CheckBox1 = new QCheckBox(QStringLiteral("启用特殊积分"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    v->addWidget(CheckBox1);
    auto *h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("消费一件积 "), this));
    AdvEdit1 = new QLineEdit(QStringLiteral("0"), this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setValidator(new QIntValidator(0, 999999, AdvEdit1));
    h->addWidget(AdvEdit1);
    h->addWidget(new QLabel(QStringLiteral("分"), this));
    v->addLayout(h);
    const SaveExitRow row = SaveExitRow::add(this, v, [this] { Button1Click(); }, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"));
    Button1 = row.save;
    Button2 = row.exit;
    connect(CheckBox1, &QCheckBox::toggled, AdvEdit1, &QWidget::setEnabled);
    EnterMovesOn::install(this)->setAction(AdvEdit1, [this] { Button1Click(); });
    AdvEdit1->setEnabled(false);
}

bool TF_tssp_set::LoadGoods(const QString &goods)
{
    TMyADOQuery q;
    q.SQL.Add(QStringLiteral("select P_Name,P_RetailPrice,P_Member_Price,p_jf_zt,p_jf from PartBasic where P_ID=:v0"));
    q.setParam(0, goods);
    q.OpenQuery();
    if (q.IsEmpty()) return false;
    m_goods = goods;
    Label5->setText(goods);
    Label6->setText(q.Fields(0).AsString());
    Label7->setText(q.Fields(1).AsCurrency().format(2));
    Label8->setText(q.Fields(2).AsCurrency().format(2));
    const bool on = q.Fields(3).AsInteger() != 0;
    CheckBox1->setChecked(on);
    AdvEdit1->setEnabled(on);
    AdvEdit1->setText(QString::number(on ? q.Fields(4).AsInteger() : 0));
    CheckBox1->setFocus();
    return true;
}


void TF_tssp_set::Button1Click()
{
    if (!FormGuard::run(this, [&] {
        Members::Store().SetSpecialGoods(m_goods, CheckBox1->isChecked(), AdvEdit1->text().toInt());
    }, {.errorCaption = QStringLiteral("保存失败")})) return;
    accept();
}
