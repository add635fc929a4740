#include "backoffice/stock/p_partbeginadd.h"
#include "backoffice/masterdata/p_yxq.h"
#include "backoffice/stock/stockviewkit.h"
#include "core/admin/sysparams.h"
#include "core/base/msg.h"
#include "core/formkit/formguard.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_PartBeginAdd::TF_PartBeginAdd(const QString &warehouse, const OpeningEntry::Goods &goods, QWidget *parent)
    : QDialog(parent), m_warehouse(warehouse), m_goods(goods)
{
    setObjectName(QStringLiteral("F_PartBeginAdd"));
    setWindowTitle(QStringLiteral("期初库存录入"));
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    Label2 = new QLabel(goods.code, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label4 = new QLabel(goods.name, this);
    Label4->setObjectName(QStringLiteral("Label4"));
    AdvEdit1 = new TDecimalEdit(3, this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit2 = new TDecimalEdit(SysParams::moneyDecimals(), this);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit3 = new TDecimalEdit(2, this);
    AdvEdit3->setObjectName(QStringLiteral("AdvEdit3"));
    g->addWidget(new QLabel(QStringLiteral("商品编码："), this), 0, 0);
    g->addWidget(Label2, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("商品名称："), this), 1, 0);
    g->addWidget(Label4, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("期初数量："), this), 2, 0);
    g->addWidget(AdvEdit1, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("成本价格："), this), 3, 0);
    g->addWidget(AdvEdit2, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("库存总值："), this), 4, 0);
    g->addWidget(AdvEdit3, 4, 1);
    v->addLayout(g);
    QList<QPushButton *> b;
    v->addLayout(StockViewKit::buttonRow(this, {{"Button1", "保存"}, {"Button2", "退出"}}, b));
    Button1 = b[0];
    Button2 = b[1];
    connect(Button1, &QPushButton::clicked, this, &TF_PartBeginAdd::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvEdit2, &QLineEdit::editingFinished, this, &TF_PartBeginAdd::CostExit);
    connect(AdvEdit3, &QLineEdit::editingFinished, this, &TF_PartBeginAdd::TotalExit);
    for (QWidget *w : {static_cast<QWidget *>(AdvEdit1), static_cast<QWidget *>(AdvEdit2), static_cast<QWidget *>(AdvEdit3),
                       static_cast<QWidget *>(Button1)})
        w->installEventFilter(this);
    AdvEdit1->setFocus();
}

void TF_PartBeginAdd::CostExit() { AdvEdit3->setValue(OpeningEntry::Total(AdvEdit1->value(), AdvEdit2->value())); }

void TF_PartBeginAdd::TotalExit()
{
    AdvEdit2->setValue(OpeningEntry::CostOf(AdvEdit3->value(), AdvEdit1->value(), AdvEdit2->decimals()));
}

void TF_PartBeginAdd::Button1Click()
{
    QString expiry;
    if (m_goods.lifeDays != 0) {
        TF_Yxq d(this);
        d.setGoods(m_goods.code, m_goods.name, QString::number(m_goods.lifeDays) + QStringLiteral("天"),
                   m_goods.model + QStringLiteral(" ") + m_goods.brand, m_goods.lifeDays);
        if (Modal::exec(&d) != QDialog::Accepted) return;
        expiry = d.expiryText();
    }
    if (!FormGuard::run(this, [&] {
        OpeningEntry::Enter(m_warehouse, m_goods, AdvEdit1->value(), AdvEdit2->value(), expiry);
    }, {.errorCaption = QStringLiteral("保存失败"), .refusalCaption = QStringLiteral("保存失败"), .refusalIcon = Msg::Icon::Error})) return;
    accept();
}

bool TF_PartBeginAdd::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (o == AdvEdit1) AdvEdit2->setFocus();
            else if (o == AdvEdit2) CostExit(), AdvEdit3->setFocus();
            else if (o == AdvEdit3) TotalExit(), Button1->setFocus();
            else if (o == Button1) Button1Click();
            else return QDialog::eventFilter(o, e);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
