#include "core/formkit/p_settitle.h"
#include "core/admin/rights.h"
#include "core/formkit/kvgrid.h"
#include "core/formkit/modal.h"
#include "core/formkit/p_popedom.h"
#include "core/formkit/waitcursor.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TF_SeTtitle::TF_SeTtitle(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_SeTtitle"));
    setWindowTitle(QStringLiteral("设置显示列"));
    auto *v = new QVBoxLayout(this);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    Label1 = new QLabel(QStringLiteral("注：未勾选的列在以后打开该窗口时也不再显示。"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setStyleSheet(QStringLiteral("color:#a04000;"));
    auto *h = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("保存"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("退出"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    h->addStretch();
    h->addWidget(Button1);
    h->addWidget(Button2);
    v->addWidget(CheckListBox1, 1);
    v->addWidget(Label1);
    v->addLayout(h);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    resize(300, 420);
}

namespace GridServices {
void SeTtitle(TKvGrid *grid, QWidget *parent)
{
    if (!Rights::Check(Rights::Other, 9, parent)) return;
    TF_SeTtitle dlg(parent);
    QList<int> order;
    {
        WaitCursor wait;
        auto *h = grid->view()->horizontalHeader();
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            order << c;
            auto *item = new QListWidgetItem(grid->model()->column(c).title, dlg.CheckListBox1);
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setCheckState(grid->isColumnVisible(c) ? Qt::Checked : Qt::Unchecked);
        }
    }
    if (Modal::exec(&dlg) != QDialog::Accepted) return;
    for (int i = 0; i < order.size(); ++i)
        grid->setColumnVisible(order[i], dlg.CheckListBox1->item(i)->checkState() == Qt::Checked);
}
}
