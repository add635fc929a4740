#include "backoffice/members/p_splxjf.h"
#include "backoffice/members/engine/memberstore.h"
#include "core/base/msg.h"
#include "core/formkit/entermoveson.h"
#include "core/formkit/formguard.h"
#include "core/formkit/saveexitrow.h"
#include "core/formkit/moneyedit.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_splxjf::TF_splxjf(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_splxjf"));
    setWindowTitle(QStringLiteral("按商品类型积分"));
    auto *v = new QVBoxLayout(this);
    auto *h1 = new QHBoxLayout;
    h1->addWidget(new QLabel(QStringLiteral("商品类型："), this));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    h1->addWidget(Label2, 1);
    v->addLayout(h1);
    auto *h2 = new QHBoxLayout;
    h2->addWidget(new QLabel(QStringLiteral("会员消费该类商品时消费"), this));
    AdvEdit1 = new TMoneyEdit(this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    h2->addWidget(AdvEdit1);
    h2->addWidget(new QLabel(QStringLiteral("元积一分"), this));
    v->addLayout(h2);
    CheckBox1 = new QCheckBox(QStringLiteral("该商品类型下的类型都按此设置"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    v->addWidget(CheckBox1);
    const SaveExitRow row = SaveExitRow::add(this, v, [this] { Button1Click(); }, QStringLiteral("保存(F5)"), QStringLiteral("退出(Esc)"));
    Button1 = row.save;
    Button2 = row.exit;
    EnterMovesOn::install(this)->setAction(AdvEdit1, [this] { Button1Click(); });
    AdvEdit1->setFocus();
}

void TF_splxjf::setClass(const QString &code, const QString &name, int amount)
{
    m_code = code;
    Label2->setText(name);
    AdvEdit1->setValue(Currency::fromInt(amount));
    AdvEdit1->selectAll();
}

bool TF_splxjf::withChildren() const { return CheckBox1->isChecked(); }


void TF_splxjf::Button1Click()
{
    if (!FormGuard::run(this, [&] { m_saved = Members::Store().SetClassPoints(m_code, AdvEdit1->value(), CheckBox1->isChecked()); },
                        {.errorCaption = QStringLiteral("保存失败")}))
        return;
    accept();
}
