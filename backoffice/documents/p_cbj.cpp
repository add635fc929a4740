#include "backoffice/documents/p_cbj.h"
#include "core/formkit/modal.h"
#include "core/formkit/moneyedit.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Cbj::TF_Cbj(const Setup &setup, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Cbj"));
    setWindowTitle(QStringLiteral("输入成本价"));
    auto *lay = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("商品信息"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto *facts = new QFormLayout(group);
    auto label = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, group);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label2 = label("Label2", setup.code);
    Label4 = label("Label4", setup.name);
    Label6 = label("Label6", setup.unit);
    Label8 = label("Label8", setup.modelAndSpec);
    facts->addRow(QStringLiteral("商品编码："), Label2);
    facts->addRow(QStringLiteral("商品名称："), Label4);
    facts->addRow(QStringLiteral("商品单位："), Label6);
    facts->addRow(QStringLiteral("规格型号："), Label8);
    lay->addWidget(group);
    auto *form = new QFormLayout;
    AdvEdit2 = new TMoneyEdit(this);
    AdvEdit2->setObjectName(QStringLiteral("AdvEdit2"));
    AdvEdit2->setValue(setup.proposed.rounded(2));
    form->addRow(QStringLiteral("输入成本价："), AdvEdit2);
    lay->addLayout(form);
    Label9 = new QLabel(QStringLiteral("本商品采用的是“手工指定成本”，请输入成本价。如果成本价有\n改变请到“库存综合统计”中修改。"), this);
    Label9->setObjectName(QStringLiteral("Label9"));
    lay->addWidget(Label9);
    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("保存(F5)"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出(Esc)"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {Button1, Button2}) b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    lay->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvEdit2, &QLineEdit::returnPressed, this, &QDialog::accept);
    AdvEdit2->setFocus();
    AdvEdit2->selectAll();
}

Currency TF_Cbj::cost() const { return AdvEdit2->value().rounded(2); }

std::optional<Currency> TF_Cbj::ask(const Setup &setup, QWidget *parent)
{
    TF_Cbj d(setup, parent);
    if (Modal::exec(&d) != QDialog::Accepted) return std::nullopt;
    return d.cost();
}

bool TF_Cbj::askAll(const QList<WorkTables::CostNeed> &needs, bool proposeBasePrice, QMap<QString, Currency> &costs,
                    QWidget *parent)
{
    costs.clear();
    for (const auto &n : needs) {
        const auto c = ask({n.goods, n.name, n.unit, (n.model + u' ' + n.spec).trimmed(),
                            proposeBasePrice ? n.basePrice : Currency()}, parent);
        if (!c) {
            costs.clear();
            return false;
        }
        costs.insert(n.goods, *c);
    }
    return true;
}

void TF_Cbj::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
