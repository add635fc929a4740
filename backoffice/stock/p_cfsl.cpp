#include "backoffice/stock/p_cfsl.h"
#include "core/admin/sysparams.h"
#include "core/base/msg.h"
#include "core/formkit/moneyedit.h"
#include "backoffice/stock/engine/stockviews.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_cfsl::TF_cfsl(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_cfsl"));
    setWindowTitle(QStringLiteral("输入拆分数量"));
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    Label_ID = new QLabel(this);
    Label_Name = new QLabel(this);
    Label_Spec = new QLabel(this);
    Label_Model = new QLabel(this);
    g->addWidget(new QLabel(QStringLiteral("商品编码："), this), 0, 0);
    g->addWidget(Label_ID, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("商品名称："), this), 1, 0);
    g->addWidget(Label_Name, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("规    格："), this), 2, 0);
    g->addWidget(Label_Spec, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("型    号："), this), 3, 0);
    g->addWidget(Label_Model, 3, 1);
    Label_Edit = new QLabel(QStringLiteral("拆分系数："), this);
    AdvEdit1 = new TDecimalEdit(3, this);
    AdvEdit1->setObjectName(QStringLiteral("AdvEdit1"));
    AdvEdit1->setValue(Currency());
    g->addWidget(Label_Edit, 4, 0);
    g->addWidget(AdvEdit1, 4, 1);
    v->addLayout(g);
    Label_Hint = new QLabel(QStringLiteral("一个被拆商品可以拆成多少个该商品"), this);
    v->addWidget(Label_Hint);
    auto *b = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("保存(F5)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *p : {Button1, Button2}) {
        p->setAutoDefault(false);
        b->addWidget(p);
    }
    v->addLayout(b);
    connect(Button1, &QPushButton::clicked, this, &TF_cfsl::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    AdvEdit1->setFocus();
}

void TF_cfsl::setBundleMode(Currency stock)
{
    m_bundle = true;
    m_stock = stock;
    setWindowTitle(QStringLiteral("输入捆绑数量"));
    Label_Edit->setText(QStringLiteral("捆绑系数："));
    Label_Hint->setText(QStringLiteral("多少个该商品捆绑成一个被捆商品"));
}

void TF_cfsl::setGoods(const QString &code, const QString &name, const QString &spec, const QString &model)
{
    Label_ID->setText(code);
    Label_Name->setText(name);
    Label_Spec->setText(spec);
    Label_Model->setText(model);
}

Currency TF_cfsl::coefficient() const { return AdvEdit1->value(); }

void TF_cfsl::setCoefficient(Currency v)
{
    AdvEdit1->setValue(v);
    AdvEdit1->selectAll();
}

void TF_cfsl::Button1Click()
{
    const Currency c = AdvEdit1->value();
    auto refuse = [this](const QString &text) {
        Msg::information(text);
        AdvEdit1->setFocus();
        AdvEdit1->selectAll();
    };
    if (c == Currency()) return refuse(m_bundle ? QStringLiteral("捆绑系数不能为0！") : QStringLiteral("拆分系数不能为0！"));
    if (c < Currency()) return refuse(m_bundle ? QStringLiteral("捆绑系数不能小于0！") : QStringLiteral("拆分系数不能小于0！"));
    if (m_bundle && !Globals::SysFkc && c > m_stock)
        return refuse(QStringLiteral("该商品的库存数量为：") + StockViews::PlainText(m_stock)
                      + QStringLiteral("，捆绑系数大于库存数量不能捆绑！"));
    accept();
}

void TF_cfsl::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        if (e->key() == Qt::Key_F5 || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            Button1Click();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}
