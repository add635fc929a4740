#include "backoffice/masterdata/p_setprice.h"
#include "core/formkit/formguard.h"
#include "backoffice/masterdata/engine/goodsprices.h"
#include "core/base/msg.h"
#include "core/db/dberror.h"
#include "core/formkit/waitcursor.h"
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TF_SetPrice::TF_SetPrice(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_SetPrice"));
    setWindowTitle(QStringLiteral("批量调价"));
    auto *v = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("本功能可以把查询出的商品按百分比调整"), this);
    auto *g = new QGridLayout(box);
    for (int i = 0; i < 9; ++i) {
        g->addWidget(new QLabel(GoodsPrices::PriceCaptions[size_t(i)] + QStringLiteral("："), box), i, 0);
        g->addWidget(new QLabel(QStringLiteral("="), box), i, 1);
        Source[i] = new QComboBox(box);
        Source[i]->setObjectName(QStringLiteral("ComboBox%1").arg(i + 1));
        Source[i]->addItem(QString());
        for (const QString &c : GoodsPrices::PriceCaptions) Source[i]->addItem(c);
        g->addWidget(Source[i], i, 2);
        g->addWidget(new QLabel(QStringLiteral("X"), box), i, 3);
        Percent[i] = new QSpinBox(box);
        Percent[i]->setObjectName(QStringLiteral("SpinEdit%1").arg(i + 1));
        Percent[i]->setRange(0, 100000);
        Percent[i]->setValue(100);
        g->addWidget(Percent[i], i, 4);
        g->addWidget(new QLabel(QStringLiteral("%"), box), i, 5);
    }
    v->addWidget(box);
    auto *h = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button2 = new QPushButton(QStringLiteral("退出"), this);
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, &TF_SetPrice::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_SetPrice::Button1Click()
{
    if (!Msg::question(QStringLiteral("您确定要对当前选中的%1个商品进行调价吗？").arg(Codes.size()))) return;
    std::array<GoodsPrices::Rule, 9> rules{};
    for (int i = 0; i < 9; ++i) rules[size_t(i)] = {Source[i]->currentIndex(), Percent[i]->value()};
    if (!FormGuard::run(this, [&] {
        WaitCursor wait;
        GoodsPrices::ApplyRules(Codes, rules);
    }, {.errorCaption = QStringLiteral("调价失败")})) return;
    accept();
}
