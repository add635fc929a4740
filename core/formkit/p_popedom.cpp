#include "core/formkit/p_popedom.h"
#include "core/admin/rights.h"
#include "core/formkit/modal.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TF_Popedom::TF_Popedom(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Popedom"));
    setWindowTitle(QStringLiteral("提示"));
    auto *v = new QVBoxLayout(this);
    auto *h = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Label1 = new QLabel(QStringLiteral("您没有权限操作该功能！"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    h->addWidget(Image1);
    h->addWidget(Label1, 1);
    v->addLayout(h);
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    v->addWidget(BitBtn1, 0, Qt::AlignCenter);
    connect(BitBtn1, &QPushButton::clicked, this, &TF_Popedom::BitBtn1Click);
    setFixedSize(sizeHint().expandedTo(QSize(260, 110)));
}

void TF_Popedom::BitBtn1Click() { accept(); }

namespace Rights {
bool Check(int k, int n, QWidget *parent)
{
    if (Granted(k, n)) return true;
    TF_Popedom box(parent);
    Modal::exec(&box);
    return false;
}
}
