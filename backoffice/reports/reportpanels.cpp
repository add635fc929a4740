#include "backoffice/reports/reportpanels.h"
#include "core/formkit/categorytreeview.h"
#include "core/formkit/formkeys.h"
#include "core/formkit/partnerpanel.h"
#include "core/formkit/reportchart.h"
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TKvClassPanel::TKvClassPanel(QWidget *area) : QWidget(area), m_area(area)
{
    setObjectName(QStringLiteral("Panel2"));
    setAutoFillBackground(true);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    RzTreeView1 = new TKvClassTree(CategoryTree::Table::PartClass, this);
    v->addWidget(RzTreeView1, 1);
    auto *buttons = new QHBoxLayout;
    SpeedButton4 = new QPushButton(QStringLiteral("确定"), this);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton2 = new QPushButton(QStringLiteral("取消"), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    buttons->addWidget(SpeedButton4);
    buttons->addWidget(SpeedButton2);
    v->addLayout(buttons);
    connect(SpeedButton4, &QPushButton::clicked, this, &TKvClassPanel::choose);
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { FormKeys::closePanel(this); });
    connect(RzTreeView1, &QTreeWidget::itemDoubleClicked, this, &TKvClassPanel::choose);
    RzTreeView1->installEventFilter(this);
    m_text = QStringLiteral("所有类型");
    FormKeys::escCloses(this);
    hide();
}

void TKvClassPanel::open()
{
    const int w = std::min(280, m_area->width());
    setGeometry(0, 0, w, m_area->height());
    // closed, the panel gives the focus back to where it opened from (the class edit)
    if (QWidget *from = window()->focusWidget(); from && !isAncestorOf(from)) FormKeys::escCloses(this, from);
    show();
    raise();
    RzTreeView1->setFocus();
}

void TKvClassPanel::choose()
{
    QTreeWidgetItem *node = RzTreeView1->currentItem();
    if (!node) return;
    m_text = node->text(0);
    m_codes = m_text == QStringLiteral("所有类型") ? QStringList() : CategoryCodes(node);
    hide();
    emit chosen();
}

bool TKvClassPanel::eventFilter(QObject *o, QEvent *e)
{
    if (o == RzTreeView1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
        if (key == Qt::Key_Escape) {
            FormKeys::closePanel(this);
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

namespace ReportPanels {
TKvPartnerPanel *partnerPanel(QLineEdit *edit, QWidget *area, PartnerList::Kind kind, bool trimText)
{
    PartnerList::Config config;
    config.kinds = kind;
    config.trimText = trimText;
    auto *panel = new TKvPartnerPanel(config, edit, area);
    const bool suppliers = kind == PartnerList::Suppliers;
    panel->setColumns({KvGridColumn(QStringLiteral("bh"), suppliers ? QStringLiteral("供货商编号") : QStringLiteral("客户编号"),
                                    KvGridColumn::Text, 100),
                       KvGridColumn(QStringLiteral("mc"), suppliers ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"),
                                    KvGridColumn::Text, 200),
                       KvGridColumn(QStringLiteral("lxr"), QStringLiteral("联系人"), KvGridColumn::Text, 90),
                       KvGridColumn(QStringLiteral("dh"), QStringLiteral("联系电话"), KvGridColumn::Text, 120),
                       KvGridColumn(QStringLiteral("dz"), QStringLiteral("联系地址"), KvGridColumn::Text, 220)});
    return panel;
}

QList<KvGridColumn> detailColumns(const QString &partnerTitle, const QString &priceTitle, const QString &quantityTitle)
{
    return {KvGridColumn(QStringLiteral("id"), QStringLiteral("单据号"), KvGridColumn::Text, 170)
                .withFooter(KvGridColumn::FooterText, QStringLiteral("记录数：")),
            KvGridColumn(QStringLiteral("Date_Time"), QStringLiteral("日期"), KvGridColumn::Text, 140).withFooter(KvGridColumn::FooterCount),
            KvGridColumn(QStringLiteral("DW_Name"), partnerTitle, KvGridColumn::Text, 150),
            KvGridColumn(QStringLiteral("W_Name"), QStringLiteral("仓库名称"), KvGridColumn::Text, 90),
            KvGridColumn(QStringLiteral("P_ID"), QStringLiteral("商品编码"), KvGridColumn::Text, 100),
            KvGridColumn(QStringLiteral("P_Name"), QStringLiteral("商品名称"), KvGridColumn::Text, 150),
            KvGridColumn(QStringLiteral("T_P_Unit"), QStringLiteral("单位"), KvGridColumn::Text, 50),
            KvGridColumn(QStringLiteral("dj"), priceTitle, KvGridColumn::Money, 80),
            KvGridColumn(QStringLiteral("sl"), quantityTitle, KvGridColumn::Quantity, 80).withFooter(KvGridColumn::FooterSum),
            KvGridColumn(QStringLiteral("zje"), QStringLiteral("总金额"), KvGridColumn::Money, 100).withFooter(KvGridColumn::FooterSum)};
}

DetailPage detailPage(QWidget *upper, const QString &caption, const QString &note, const QString &gridName,
                      const QList<KvGridColumn> &columns)
{
    DetailPage d;
    d.page = new QWidget;
    auto *split = new QSplitter(Qt::Vertical, d.page);
    split->setObjectName(QStringLiteral("Splitter_") + gridName);
    auto *lower = new QWidget;
    auto *lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    auto *band = new QHBoxLayout;
    band->addWidget(new QLabel(caption, lower));
    d.value = new QLabel(lower);
    d.value->setObjectName(QStringLiteral("Label_") + gridName);
    d.value->setStyleSheet(QStringLiteral("color: blue"));
    band->addWidget(d.value);
    if (!note.isEmpty()) {
        band->addSpacing(20);
        band->addWidget(new QLabel(note, lower));
    }
    band->addStretch();
    lv->addLayout(band);
    d.detail = new TKvGrid(lower, gridName);
    d.detail->setColumns(columns);
    lv->addWidget(d.detail, 1);
    split->addWidget(upper);
    split->addWidget(lower);
    // a grid taken from a hidden page keeps that page's hiding
    upper->show();
    split->setChildrenCollapsible(false);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    split->setSizes({1000, 1000});
    auto *pv = new QVBoxLayout(d.page);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->addWidget(split);
    return d;
}

DisplaySwitch displaySwitch()
{
    DisplaySwitch d;
    d.grids = new QRadioButton(QStringLiteral("表格显示"));
    d.grids->setObjectName(QStringLiteral("RadioButton1"));
    d.grids->setChecked(true);
    d.charts = new QRadioButton(QStringLiteral("图表显示"));
    d.charts->setObjectName(QStringLiteral("RadioButton2"));
    return d;
}

ChartPage chartPage(const QString &firstName, const QString &firstText, const QString &secondName, const QString &secondText)
{
    ChartPage c;
    c.page = new QWidget;
    auto *cv = new QVBoxLayout(c.page);
    cv->setContentsMargins(0, 0, 0, 0);
    auto *radios = new QHBoxLayout;
    c.first = new QRadioButton(firstText, c.page);
    c.first->setObjectName(firstName);
    c.first->setChecked(true);
    c.second = new QRadioButton(secondText, c.page);
    c.second->setObjectName(secondName);
    auto *group = new QButtonGroup(c.page);
    group->addButton(c.first);
    group->addButton(c.second);
    radios->addWidget(c.first);
    radios->addWidget(c.second);
    radios->addStretch();
    cv->addLayout(radios);
    c.chart = new ReportChart(c.page);
    cv->addWidget(c.chart, 1);
    return c;
}
}
