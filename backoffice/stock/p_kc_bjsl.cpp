#include "backoffice/stock/p_kc_bjsl.h"
#include "backoffice/stock/stockviewkit.h"
#include "backoffice/stock/engine/stockalarm.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_KC_BJSL::TF_KC_BJSL(const QString &goods, const QString &name, const QString &stock, bool upper, int limit,
                       QWidget *parent)
    : QDialog(parent), m_goods(goods), m_upper(upper)
{
    setObjectName(QStringLiteral("F_KC_BJSL"));
    setWindowTitle(upper ? QStringLiteral("修改库存上限") : QStringLiteral("修改库存下限"));
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    Label2 = new QLabel(name, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4 = new QLabel(stock, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label6 = new QLabel(QString::number(limit), this);
    Label6->setObjectName(QStringLiteral("Label6"));
    AdvEdit1 = new QLineEdit(QString::number(limit), this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setValidator(new QIntValidator(0, 999999999, AdvEdit1));
    g->addWidget(new QLabel(QStringLiteral("商品名称："), this), 0, 0);
    g->addWidget(Label2, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("库存数量："), this), 1, 0);
    g->addWidget(Label4, 1, 1);
    g->addWidget(new QLabel(upper ? QStringLiteral("库存上限：") : QStringLiteral("库存下限："), this), 2, 0);
    g->addWidget(Label6, 2, 1);
    g->addWidget(new QLabel(upper ? QStringLiteral("输入库存上限：") : QStringLiteral("输入库存下限："), this), 3, 0);
    g->addWidget(AdvEdit1, 3, 1);
    v->addLayout(g);
    QList<QPushButton *> b;
    v->addLayout(StockViewKit::buttonRow(this, {{"Button1", "确定"}, {"Button2", "退出"}}, b));
    Button1 = b[0];
    Button2 = b[1];
    connect(Button1, &QPushButton::clicked, this, &TF_KC_BJSL::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvEdit1, &QLineEdit::returnPressed, this, &TF_KC_BJSL::Button1Click);
    AdvEdit1->setFocus();
    AdvEdit1->selectAll();
}

void TF_KC_BJSL::Button1Click()
{
    StockAlarm::SetLimit(m_goods, m_upper, AdvEdit1->text().toInt());
    accept();
}
