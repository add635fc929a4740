#include "pos/ui/p_xgdj.h"
#include "core/base/msg.h"
#include "core/formkit/moneyedit.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace Pos {
TF_xgdj::TF_xgdj(QWidget *parent)
    : LineDialog(QStringLiteral("F_xgdj"), QStringLiteral("修改单价"), QStringLiteral("原始单价："), QStringLiteral("请输入修改后的单价："),
                 2, parent)
{
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("…"));
    SpeedButton1->setToolTip(QStringLiteral("选择其它价格"));
    PopupMenu1 = new QMenu(this);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    entryRow()->addWidget(SpeedButton1);
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { PopupMenu1->popup(SpeedButton1->mapToGlobal(QPoint(0, SpeedButton1->height()))); });
    connect(PopupMenu1, &QMenu::triggered, this, [this](QAction *a) {
        AdvEdit1->setValue(Currency::fromString(a->toolTip()));
        AdvEdit1->setFocus();
    });
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (value() < Currency()) {
            Msg::information(QStringLiteral("单价不能小于0！"));
            AdvEdit1->setFocus();
            return;
        }
        accept();
    });
}

void TF_xgdj::setPrices(Currency trade1, Currency trade2, Currency trade3, Currency retail, Currency member)
{
    PopupMenu1->clear();
    const std::pair<QString, Currency> prices[] = {{QStringLiteral("批发价格1："), trade1},
                                                   {QStringLiteral("批发价格2："), trade2},
                                                   {QStringLiteral("批发价格3："), trade3},
                                                   {QStringLiteral("零售价格："), retail},
                                                   {QStringLiteral("会员价格："), member}};
    for (const auto &p : prices) {
        QAction *a = PopupMenu1->addAction(p.first + p.second.format(2));
        a->setToolTip(p.second.format(2));
    }
}
}
