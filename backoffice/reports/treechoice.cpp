#include "backoffice/reports/treechoice.h"
#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TTreeChoice::TTreeChoice(CategoryTree::Table table, QLineEdit *edit, QWidget *area)
    : QFrame(area), m_edit(edit), m_area(area)
{
    setObjectName(table == CategoryTree::Table::PartClass ? QStringLiteral("Panel3") : QStringLiteral("Panel4"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *v = new QVBoxLayout(this);
    m_tree = new TKvClassTree(table, this);
    v->addWidget(m_tree, 1);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn6"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    v->addLayout(buttons);
    m_edit->setText(table == CategoryTree::Table::PartClass ? QStringLiteral("所有类型") : QStringLiteral("所有客户"));
    m_edit->setReadOnly(true);
    QAction *open = m_edit->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(open, &QAction::triggered, this, &TTreeChoice::showPanel);
    connect(BitBtn1, &QPushButton::clicked, this, &TTreeChoice::choose);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_tree, &QTreeWidget::itemActivated, this, &TTreeChoice::choose); // Enter or a double click
    hide();
}

void TTreeChoice::showPanel()
{
    const QPoint at = m_area->mapFromGlobal(m_edit->mapToGlobal(QPoint(0, m_edit->height())));
    const int w = 260, h = qMin(360, qMax(200, m_area->height() - qMax(0, at.y()) - 4));
    setGeometry(qBound(0, at.x(), qMax(0, m_area->width() - w)), qMax(0, at.y()), w, h);
    show();
    raise();
    m_tree->setFocus();
}

void TTreeChoice::choose()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node) return;
    m_codes = CategoryCodes(node);
    m_edit->setText(node->text(0));
    hide();
    emit chosen();
}
