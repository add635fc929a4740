#include "backoffice/documents/p_selectprice.h"
#include "core/formkit/modal.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TF_SelectPrice::TF_SelectPrice(const QList<DocLines::NamedPrice> &prices, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_SelectPrice"));
    setWindowTitle(QStringLiteral("选择价格"));
    auto *lay = new QVBoxLayout(this);
    AdvStringGrid1 = new QTableWidget(int(prices.size()), 2, this);
    AdvStringGrid1->setObjectName(QStringLiteral("AdvStringGrid1"));
    AdvStringGrid1->setHorizontalHeaderLabels({QStringLiteral("价格类型"), QStringLiteral("价格")});
    AdvStringGrid1->verticalHeader()->hide();
    AdvStringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvStringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    AdvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvStringGrid1->setColumnWidth(0, 118);
    AdvStringGrid1->setColumnWidth(1, 105);
    for (int r = 0; r < prices.size(); ++r) {
        AdvStringGrid1->setItem(r, 0, new QTableWidgetItem(prices[r].name));
        auto *p = new QTableWidgetItem(prices[r].price.format(2));
        p->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AdvStringGrid1->setItem(r, 1, p);
    }
    if (!prices.isEmpty()) AdvStringGrid1->setCurrentCell(0, 0);
    lay->addWidget(AdvStringGrid1);
    auto *buttons = new QHBoxLayout;
    SpeedButton1 = new QPushButton(QStringLiteral("确定"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QPushButton(QStringLiteral("取消"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(SpeedButton2);
    lay->addLayout(buttons);
    resize(260, 220);
    connect(SpeedButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(SpeedButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvStringGrid1, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    connect(AdvStringGrid1->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &QDialog::accept);
}

int TF_SelectPrice::chosen() const { return AdvStringGrid1->currentRow(); }

std::optional<int> TF_SelectPrice::choose(const QList<DocLines::NamedPrice> &prices, QWidget *parent)
{
    TF_SelectPrice d(prices, parent);
    if (Modal::exec(&d) != QDialog::Accepted || d.chosen() < 0) return std::nullopt;
    return d.chosen();
}

void TF_SelectPrice::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
